/*
 * Finds what kind of file a path holds, hands it to the matching reader, and turns read errors
 * into messages for the user. Detection reads at most the first 64 KiB and checks signatures. A
 * zip archive is classified by the entries it holds and a compound file by its streams. A head of
 * bare BIFF records is recognised by its first record header, and anything else by whether its
 * bytes look like plain text. detectFormat only classifies. readWorkbook checks the path, applies
 * the size limit, reads the whole file for compound, BIFF and text input, and calls the xlsx, ods,
 * xls or csv reader.
 */
#include "workbook/cfb.h"
#include "workbook/detail.h"
#include "workbook/platform.h"
#include "workbook/workbook.h"
#include "workbook/zip.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace wb {

namespace {

constexpr std::size_t kSniffBytes = 64 * 1024;

// Reads up to max bytes; false on an I/O error.
bool readFile(const std::string& path, std::string& out, std::uint64_t max)
{
    out.clear();
    std::FILE* f = platform::openFile(path, "rb");
    if (!f)
        return false;
    // Straight into the result, sized from the file where it tells its size.
    std::size_t want = 1 << 16;
    // A size of -1 (pipe or device) or 0 is not used, so the read starts with 64 KiB. Otherwise it
    // starts with the file size capped at max; for example, a 10 MB file with max at 64 KiB reads
    // 64 KiB in one call.
    if (const std::int64_t fileSize = platform::regularFileSize(f); fileSize > 0)
        want = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(fileSize), max));
    out.resize(want);
    std::size_t size = std::fread(out.data(), 1, want, f);
    out.resize(size);
    // The file may have grown since, or not told its size: read on in blocks.
    char block[1 << 16];
    // Only a read that filled the buffer can have more behind it. The loop stops at max, at end of
    // file, or on a read error.
    while (size == out.size() && size < max) {
        const std::size_t n = std::fread(
            block, 1, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, max - size)), f);
        if (n == 0)
            break;
        out.append(block, n);
        size += n;
    }
    // ferror tells a failed read from a plain end of file. On failure, out still holds what was
    // read, but false is returned.
    const bool ok = !std::ferror(f);
    out.resize(size);
    std::fclose(f);
    return ok;
}

bool isBareBiff(std::string_view head)
{
    if (head.size() < 8)
        return false;
    // Reads the first record header as a little-endian type in bytes 0 and 1 and a length in bytes
    // 2 and 3. Only four type values with a length of 4 to 20 are accepted.
    const unsigned type = static_cast<unsigned char>(head[0]) | static_cast<unsigned char>(head[1]) << 8;
    const unsigned size = static_cast<unsigned char>(head[2]) | static_cast<unsigned char>(head[3]) << 8;
    return (type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809) && size >= 4 && size <= 20;
}

// Text is what contains no NUL and no other C0 control than TAB, CR, LF and FF, in UTF-8 or,
// failing that, in GB18030, and does not start as markup. The sniffed head may end inside a
// character.
bool looksLikeText(std::string_view head, bool truncated)
{
    for (const char c : head) {
        const auto u = static_cast<unsigned char>(c);
        // Checks the whole head, byte order mark included. Any NUL or other control byte marks the
        // data as binary.
        if (u < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f')
            return false;
    }
    std::string_view body = head;
    // Skips a UTF-8 byte order mark so that it does not hide leading markup.
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);
    // Web pages and XML saved under a workbook's name are markup, not rows of values.
    const std::size_t first = body.find_first_not_of(" \t\r\n\f");
    if (first != std::string_view::npos && body[first] == '<')
        return false;
    // When the head was cut at the sniff limit, up to 3 trailing bytes are dropped in turn, so a
    // UTF-8 character split at the cut still passes. For example, a head ending in the first 2
    // bytes of a 3-byte character passes with cut 2.
    for (int cut = 0; cut <= (truncated ? 3 : 0) && cut <= static_cast<int>(body.size()); ++cut)
        if (detail::isUtf8(body.substr(0, body.size() - static_cast<std::size_t>(cut))))
            return true;
    // GB18030: lead bytes 0x81-0xFE, then a trail 0x40-0xFE (not 0x7F) or a four-byte form.
    std::size_t i = 0;
    while (i < body.size()) {
        const auto b = static_cast<unsigned char>(body[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b == 0x80 || b == 0xFF)
            return false;
        // A lead byte at the very end passes only when the head was cut there.
        if (i + 1 >= body.size())
            return truncated;
        const auto t = static_cast<unsigned char>(body[i + 1]);
        if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
            i += 2;
        } else if (t >= 0x30 && t <= 0x39) {
            if (i + 3 >= body.size())
                return truncated;
            const auto t2 = static_cast<unsigned char>(body[i + 2]);
            const auto t3 = static_cast<unsigned char>(body[i + 3]);
            if (t2 < 0x81 || t2 > 0xFE || t3 < 0x30 || t3 > 0x39)
                return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

FileFormat zipFormat(const std::string& path)
{
    // An archive that does not open, or holds none of the known entries, is reported as a plain
    // zip.
    const detail::ZipArchive zip(path);
    if (!zip.isOpen())
        return FileFormat::Zip;
    if (zip.has("xl/workbook.xml"))
        return FileFormat::Xlsx;
    if (zip.has("xl/workbook.bin"))
        return FileFormat::Xlsb;
    if (zip.has("content.xml")) {
        std::string mime;
        // An archive is taken as ODS only when its mimetype entry, read up to 256 bytes, names an
        // OpenDocument spreadsheet.
        if (zip.read("mimetype", mime, 256) == ReadError::None &&
            mime.find("opendocument.spreadsheet") != std::string::npos)
            return FileFormat::Ods;
    }
    return FileFormat::Zip;
}

FileFormat cfbFormat(std::string_view data)
{
    detail::CompoundFile cfb;
    if (cfb.open(data) != detail::CompoundFile::Status::Ok)
        return FileFormat::Cfb;
    // Encryption streams mark an encrypted OOXML package, and a Workbook or Book stream marks
    // .xls. Any other compound file, or one whose directory fails to parse, is Cfb.
    if (cfb.has("EncryptionInfo") || cfb.has("EncryptedPackage"))
        return FileFormat::EncryptedOoxml;
    if (cfb.has("Workbook") || cfb.has("Book"))
        return FileFormat::Xls;
    return FileFormat::Cfb;
}

FileFormat formatOf(const std::string& path, std::string_view head, bool truncated)
{
    if (head.size() >= 4 && (head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "PK\x05\x06"))
        return zipFormat(path);
    if (detail::CompoundFile::hasSignature(head)) {
        // The directory may lie anywhere in the file.
        std::string data;
        // The whole file is read, up to 1 GiB, before streams can be looked up; a read error makes
        // the format Unknown.
        if (!readFile(path, data, 1ull << 30))
            return FileFormat::Unknown;
        return cfbFormat(data);
    }
    if (isBareBiff(head))
        return FileFormat::OldBiff;
    // An empty file is Unknown, not Text.
    if (!head.empty() && looksLikeText(head, truncated))
        return FileFormat::Text;
    return FileFormat::Unknown;
}

} // namespace

FileFormat detectFormat(const std::string& path)
{
    std::string head;
    if (!readFile(path, head, kSniffBytes))
        return FileFormat::Unknown;
    // A head of exactly 64 KiB is taken as cut off, so the text check accepts a character split at
    // its end.
    return formatOf(path, head, head.size() == kSniffBytes);
}

ReadResult readWorkbook(const std::string& path, const ReadLimits& limits)
{
    using detail::failure;
    platform::PathInfo info;
    // ENOENT and ENOTDIR mean the path does not exist. Any other errno is Unreadable, with the
    // system's message as detail.
    if (const int error = platform::pathInfo(path, info); error != 0)
        return failure(error == ENOENT || error == ENOTDIR ? ReadError::NotFound : ReadError::Unreadable,
                       std::strerror(error));
    if (!info.regular)
        return failure(ReadError::NotAFile);
    // A stat size of 0 is reported before opening. The head check below also catches a file that
    // turns out empty when read.
    if (info.size == 0)
        return failure(ReadError::Empty);
    std::string head;
    if (!readFile(path, head, kSniffBytes))
        return failure(ReadError::Unreadable, std::strerror(errno));
    if (head.empty())
        return failure(ReadError::Empty);

    const bool zip =
        head.size() >= 4 && (head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "PK\x05\x06");
    if (zip) {
        // Opening the archive here tells a damaged zip (Corrupt) from one that just is not a
        // workbook; zipFormat then opens it again to classify it.
        const detail::ZipArchive archive(path);
        if (!archive.isOpen())
            return failure(ReadError::Corrupt);
        switch (zipFormat(path)) {
        case FileFormat::Xlsx:
            return detail::readXlsx(path, limits);
        case FileFormat::Ods:
            return detail::readOds(path, limits);
        case FileFormat::Xlsb:
            return failure(ReadError::Unsupported, ".xlsb");
        default:
            return failure(ReadError::NotAWorkbook);
        }
    }
    if (detail::CompoundFile::hasSignature(head) || isBareBiff(head) ||
        looksLikeText(head, head.size() == kSniffBytes)) {
        // The stat size is checked against the limit before the whole file is read, and the read
        // itself is capped at the same limit.
        if (info.size > limits.maxFileBytes)
            return failure(ReadError::TooLarge);
        std::string data;
        if (!readFile(path, data, limits.maxFileBytes))
            return failure(ReadError::Unreadable, std::strerror(errno));
        // Checks the full data in this order: compound file, bare BIFF, then text. Anything that
        // passed the head check and is neither of the first two goes to the CSV reader.
        if (detail::CompoundFile::hasSignature(data))
            return detail::readXls(data, limits);
        if (isBareBiff(data))
            return failure(ReadError::Unsupported, "BIFF2-4");
        return detail::readCsv(data, limits);
    }
    return failure(ReadError::NotAWorkbook);
}

std::string describe(ReadError error)
{
    // Maps each error to a fixed Chinese message. A value outside the enum falls through to the
    // generic message at the end.
    switch (error) {
    case ReadError::None:
        return {};
    case ReadError::NotFound:
        return "文件不存在";
    case ReadError::NotAFile:
        return "不是文件";
    case ReadError::Unreadable:
        return "无法读取文件";
    case ReadError::Empty:
        return "文件是空的";
    case ReadError::NotAWorkbook:
        return "不是可以读取的工作簿文件";
    case ReadError::Corrupt:
        return "文件已损坏或不完整";
    case ReadError::Encrypted:
        return "工作簿已加密，无法读取";
    case ReadError::TooLarge:
        return "文件解压后过大，可能已损坏";
    case ReadError::Unsupported:
        return "不支持此工作簿格式";
    case ReadError::NoWorksheet:
        return "工作簿中没有工作表";
    }
    return "无法读取";
}

std::string describe(const ReadResult& result)
{
    std::string text = describe(result.error);
    // Only Unsupported shows its detail, the format name such as .xlsb or BIFF2-4, appended in
    // full-width parentheses.
    if (result.error == ReadError::Unsupported && !result.detail.empty())
        text += "（" + result.detail + "）";
    return text;
}

} // namespace wb
