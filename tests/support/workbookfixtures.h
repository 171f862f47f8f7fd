#pragma once

// Tiny workbooks written by the tests themselves: zip packages through minizip, OLE2 compound
// files of a few streams, and the parts of a minimal .xlsx.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <minizip/zip.h>
#include <string>
#include <utility>
#include <vector>

namespace fixtures {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Entity expansion that would take gigabytes, and a document type naming a local file.
inline const char* const kBillionLaughsSheet =
    "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
    "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
    "<worksheet><sheetData><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>&lol3;</t></is></c></row>"
    "</sheetData></worksheet>";
inline const char* const kExternalDoctype = "<!DOCTYPE workbook SYSTEM \"file:///etc/passwd\">";

inline bool writeZip(const std::string& path, const Parts& parts)
{
    zipFile z = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        ok = ok && zipOpenNewFileInZip(z, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       6) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

inline bool writeBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The parts of an .xlsx whose first sheet has the given <sheetData> content.
inline Parts xlsx(const std::string& sheetData, const std::string& sharedStrings = {},
                  const std::string& styles = {}, const std::string& workbookPr = {})
{
    Parts p;
    p.emplace_back(
        "[Content_Types].xml",
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    p.emplace_back(
        "_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    p.emplace_back(
        "xl/workbook.xml",
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)" +
            workbookPr + R"(<sheets><sheet name="数据" sheetId="1" r:id="rId1"/></sheets></workbook>)");
    std::string rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    if (!sharedStrings.empty()) {
        rels +=
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
        p.emplace_back("xl/sharedStrings.xml", sharedStrings);
    }
    if (!styles.empty()) {
        rels +=
            R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)";
        p.emplace_back("xl/styles.xml", styles);
    }
    p.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    p.emplace_back(
        "xl/worksheets/sheet1.xml",
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
            sheetData + "</sheetData></worksheet>");
    return p;
}

// An OLE2 compound file (version 3, 512-byte sectors): header, the FAT sectors, one directory
// sector, then the streams. Each stream is padded to at least 4096 bytes, so that it lives in
// regular sectors and never in the mini stream. At most three streams, and no more than the
// header's 109 FAT sectors hold (some 7 MB); empty when they do not fit.
inline std::string compoundFile(const Parts& streams)
{
    constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
    if (streams.size() > 3)
        return {};
    std::string data;
    std::uint32_t dataSectors = 0;
    for (const auto& [name, stream] : streams) {
        const std::size_t padded = std::max<std::size_t>(4096, (stream.size() + 511) / 512 * 512);
        data += stream + std::string(padded - stream.size(), '\0');
        dataSectors += static_cast<std::uint32_t>(padded / 512);
    }
    std::uint32_t fatSectors = 1;
    while (fatSectors * 128 < fatSectors + 1 + dataSectors)
        ++fatSectors;
    if (fatSectors > 109)
        return {};
    auto put16 = [](std::string& s, std::size_t at, std::uint16_t v) { std::memcpy(&s[at], &v, 2); };
    auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); };

    std::string header(512, '\0');
    std::memcpy(&header[0], "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(header, 0x18, 0x3E);
    put16(header, 0x1A, 3);
    put16(header, 0x1C, 0xFFFE);
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, fatSectors);
    put32(header, 0x30, fatSectors); // the directory follows the FAT
    put32(header, 0x38, 4096);       // mini stream cutoff
    put32(header, 0x3C, kEnd);       // no mini FAT
    put32(header, 0x44, kEnd);       // no DIFAT sectors
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(header, 0x4C + 4 * i, i < fatSectors ? i : kFree);

    std::string fat(fatSectors * 512, '\xFF');
    for (std::uint32_t i = 0; i < fatSectors; ++i)
        put32(fat, 4 * i, kFatSector);
    put32(fat, 4 * fatSectors, kEnd); // directory, one sector

    // The root's child is the first stream; each stream's right sibling is the next one.
    std::string dir(512, '\0');
    auto entry = [&](std::size_t index, const std::string& name, int type, std::uint32_t start,
                     std::uint32_t size, std::uint32_t child, std::uint32_t right) {
        const std::size_t at = index * 128;
        for (std::size_t i = 0; i < name.size() && i < 31; ++i)
            put16(dir, at + 2 * i, static_cast<unsigned char>(name[i]));
        put16(dir, at + 0x40, static_cast<std::uint16_t>(2 * (std::min<std::size_t>(name.size(), 31) + 1)));
        dir[at + 0x42] = static_cast<char>(type);
        dir[at + 0x43] = 1; // black
        put32(dir, at + 0x44, kFree);
        put32(dir, at + 0x48, right);
        put32(dir, at + 0x4C, child);
        put32(dir, at + 0x74, start);
        put32(dir, at + 0x78, size);
    };
    entry(0, "Root Entry", 5, kEnd, 0, streams.empty() ? kFree : 1, kFree);
    std::uint32_t next = fatSectors + 1;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::string& stream = streams[i].second;
        const std::uint32_t size = static_cast<std::uint32_t>(std::max<std::size_t>(4096, stream.size()));
        const std::uint32_t sectors = (size + 511) / 512;
        for (std::uint32_t s = 0; s < sectors; ++s)
            put32(fat, 4 * (next + s), s + 1 < sectors ? next + s + 1 : kEnd);
        entry(i + 1, streams[i].first, 2, next, size, kFree,
              i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : kFree);
        next += sectors;
    }
    for (std::size_t i = streams.size() + 1; i < 4; ++i)
        for (std::size_t id : {0x44, 0x48, 0x4C})
            put32(dir, i * 128 + id, kFree);
    return header + fat + dir + data;
}

// A BIFF record.
inline std::string record(std::uint16_t type, const std::string& data)
{
    std::string r(4, '\0');
    std::memcpy(&r[0], &type, 2);
    const auto size = static_cast<std::uint16_t>(data.size());
    std::memcpy(&r[2], &size, 2);
    return r + data;
}

// Writes a fuzz input as the fuzz target of the format reads it (see tests/fuzz/fuzz_read.cpp):
// xlsx: the first sheet's XML, with "@@sharedStrings@@" / "@@styles@@" parts after it; ods:
// content.xml; xls: the Workbook stream; raw containers (zip, OLE2) and csv as they are.
inline bool writeFuzzInput(const std::string& format, std::string input, const std::string& path)
{
    const bool zip = input.compare(0, 2, "PK") == 0;
    if (format == "xlsx" && !zip) {
        std::string strings, styles;
        for (const char* tag : {"@@styles@@", "@@sharedStrings@@"}) {
            const std::size_t at = input.find(tag);
            if (at != std::string::npos) {
                (std::string(tag) == "@@styles@@" ? styles : strings) = input.substr(at + std::strlen(tag));
                input.resize(at);
            }
        }
        Parts parts = xlsx("", strings, styles);
        parts.back().second = input;
        return writeZip(path, parts);
    }
    if (format == "ods" && !zip)
        return writeZip(
            path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", input}});
    if (format == "xls" && input.compare(0, 4, "\xD0\xCF\x11\xE0") != 0) {
        const std::string file = compoundFile({{"Workbook", input}});
        return !file.empty() && writeBytes(path, file);
    }
    return writeBytes(path, input);
}

} // namespace fixtures
