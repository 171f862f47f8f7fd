#include "workbook/zip.h"
#include "workbook/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <libdeflate.h>
#include <memory>
#include <minizip/unzip.h>

namespace wb::detail {

namespace {

// minizip's own file functions open by the narrow name; these open through the platform layer so
// a UTF-8 name works on every system.
voidpf openPart(voidpf, const void* name, int)
{
    return platform::openFile(*static_cast<const std::string*>(name), "rb");
}

uLong readPart(voidpf, voidpf file, void* buf, uLong size)
{
    return static_cast<uLong>(std::fread(buf, 1, size, static_cast<std::FILE*>(file)));
}

uLong writePart(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

ZPOS64_T tellPart(voidpf, voidpf file)
{
    return static_cast<ZPOS64_T>(platform::tellFile(static_cast<std::FILE*>(file)));
}

long seekPart(voidpf, voidpf file, ZPOS64_T offset, int origin)
{
    const int whence = origin == ZLIB_FILEFUNC_SEEK_CUR   ? SEEK_CUR
                       : origin == ZLIB_FILEFUNC_SEEK_END ? SEEK_END
                                                          : SEEK_SET;
    return platform::seekFile(static_cast<std::FILE*>(file), static_cast<std::int64_t>(offset), whence) == 0
               ? 0
               : -1;
}

int closePart(voidpf, voidpf file)
{
    return std::fclose(static_cast<std::FILE*>(file));
}

int errorOfPart(voidpf, voidpf file)
{
    return std::ferror(static_cast<std::FILE*>(file));
}

void* openZip(const std::string& path)
{
    zlib_filefunc64_def functions{openPart, readPart,  writePart,   tellPart,
                                  seekPart, closePart, errorOfPart, nullptr};
    // minizip hands the name through to openPart untouched.
    return unzOpen2_64(&path, &functions);
}

} // namespace

ZipArchive::ZipArchive(const std::string& path) : m_zip(openZip(path)) {}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        unzClose(m_zip);
}

bool ZipArchive::has(std::string_view name) const
{
    return m_zip && unzLocateFile(m_zip, std::string(name).c_str(), 2) == UNZ_OK;
}

namespace {

// Deflate can shrink data at most about 1032 times: a declared size beyond that is a lie.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// Parts inflated in one call get their whole declared size at once; larger ones stream.
constexpr std::uint64_t kWholePartLimit = 64u << 20;

// Inflates the current part in one call with libdeflate, which takes about half the time of
// zlib's stream, and checks its size and CRC against the header. False when the part does not
// suit (stored, or sizes out of bounds) or does not match its header: the caller then streams
// it, which tells a corrupt part from one whose header only lied about its size.
bool readWhole(void* zip, const unz_file_info64& info, std::uint64_t cap, std::string& out,
               std::uint64_t wholeLimit)
{
    // Both sizes are only claims until the data is read: they must fit each other before either
    // sizes a buffer (deflate adds at most 5 bytes per 64 KB block to data it cannot shrink).
    if (info.compression_method != Z_DEFLATED || info.uncompressed_size > std::min(cap, wholeLimit) ||
        info.compressed_size == 0 || info.uncompressed_size / kMaxDeflateRatio > info.compressed_size ||
        info.compressed_size > info.uncompressed_size + info.uncompressed_size / 8 + 1024)
        return false;
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return false;
    std::string packed(static_cast<std::size_t>(info.compressed_size), '\0');
    std::size_t got = 0;
    while (got < packed.size()) {
        const int n =
            unzReadCurrentFile(zip, packed.data() + got,
                               static_cast<unsigned>(std::min<std::size_t>(packed.size() - got, 1u << 30)));
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    unzCloseCurrentFile(zip);
    if (got != packed.size())
        return false;
    const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!inflater)
        return false;
    out.resize(static_cast<std::size_t>(info.uncompressed_size));
    std::size_t size = 0;
    if (libdeflate_deflate_decompress(inflater.get(), packed.data(), packed.size(), out.data(), out.size(),
                                      &size) != LIBDEFLATE_SUCCESS ||
        size != out.size() || libdeflate_crc32(0, out.data(), size) != info.crc) {
        out.clear();
        return false;
    }
    return true;
}

// Finds the part called name and reads its header, then inflates it whole into out where
// readWhole takes it, else opens it to be streamed (streamed true). None, NotFound, Corrupt or
// Encrypted.
ReadError startPart(void* zip, std::string_view name, std::uint64_t cap, std::uint64_t wholeLimit,
                    std::string& out, unz_file_info64& info, bool& streamed)
{
    streamed = false;
    if (!zip || unzLocateFile(zip, std::string(name).c_str(), 2) != UNZ_OK)
        return ReadError::NotFound;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ReadError::Corrupt;
    if (info.flag & 1)
        return ReadError::Encrypted;
    if (readWhole(zip, info, cap, out, wholeLimit))
        return ReadError::None;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return ReadError::Corrupt;
    streamed = true;
    return ReadError::None;
}

} // namespace

ZipPart::~ZipPart()
{
    finish();
}

void ZipPart::finish()
{
    // A stream left before its end (at the last row read) has no CRC to check yet.
    if (m_zip)
        unzCloseCurrentFile(m_zip);
    m_zip = nullptr;
}

std::size_t ZipPart::read(char* buf, std::size_t size)
{
    if (!m_zip || m_error != ReadError::None)
        return 0;
    const int n =
        unzReadCurrentFile(m_zip, buf, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    if (n < 0) {
        m_error = ReadError::Corrupt;
        return 0;
    }
    if (n == 0) {
        void* zip = m_zip;
        m_zip = nullptr;
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            m_error = ReadError::Corrupt; // truncated or altered
        return 0;
    }
    m_count += static_cast<std::size_t>(n);
    if (m_count > m_cap) {
        m_error = ReadError::TooLarge;
        return 0;
    }
    return static_cast<std::size_t>(n);
}

ReadError ZipArchive::open(std::string_view name, std::uint64_t cap, std::uint64_t wholeLimit,
                           ZipPart& part) const
{
    part.finish();
    part.m_data.clear();
    part.m_count = 0;
    part.m_cap = cap;
    part.m_declared = 0;
    part.m_error = ReadError::None;
    part.m_streamed = false;
    unz_file_info64 info{};
    const ReadError result = startPart(m_zip, name, cap, wholeLimit, part.m_data, info, part.m_streamed);
    if (result == ReadError::None)
        part.m_declared = info.uncompressed_size;
    if (part.m_streamed)
        part.m_zip = m_zip;
    return result;
}

ReadError ZipArchive::read(std::string_view name, std::string& out, std::uint64_t cap) const
{
    out.clear();
    unz_file_info64 info{};
    bool streamed = false;
    if (const ReadError started = startPart(m_zip, name, cap, kWholePartLimit, out, info, streamed);
        started != ReadError::None || !streamed)
        return started;
    // The declared size is only a hint for the first allocation: inflate straight into the
    // result, growing it as the data comes, and stop at the cap whatever the header said.
    std::size_t size = 0;
    out.resize(static_cast<std::size_t>(
        std::min<std::uint64_t>(info.uncompressed_size, std::min<std::uint64_t>(cap, 64u << 20))));
    ReadError result = ReadError::None;
    for (;;) {
        int n;
        if (size < out.size()) {
            const std::size_t room = std::min<std::size_t>(out.size() - size, 1u << 30);
            n = unzReadCurrentFile(m_zip, out.data() + size, static_cast<unsigned>(room));
        } else {
            // Full as declared: anything more is read aside and makes the result grow.
            char more[1 << 16];
            n = unzReadCurrentFile(m_zip, more, sizeof more);
            if (n > 0) {
                // Never beyond the cap: doubling a full buffer would touch twice the cap
                // before the part is refused.
                if (size + static_cast<std::size_t>(n) > cap) {
                    result = ReadError::TooLarge;
                    break;
                }
                out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(
                    std::max<std::size_t>(out.size() * 2, size + static_cast<std::size_t>(n)), cap)));
                std::memcpy(out.data() + size, more, static_cast<std::size_t>(n));
            }
        }
        if (n < 0) {
            result = ReadError::Corrupt;
            break;
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
        if (size > cap) {
            result = ReadError::TooLarge;
            break;
        }
    }
    out.resize(size);
    const int closed = unzCloseCurrentFile(m_zip);
    if (result == ReadError::None && closed != UNZ_OK)
        result = ReadError::Corrupt; // CRC mismatch: truncated or altered
    if (result != ReadError::None)
        out.clear();
    return result;
}

ReadError ScannedPart::open(const ZipArchive& zip, std::string_view name, std::uint64_t cap,
                            const Streaming& streaming)
{
    m_scanner.reset();
    if (const ReadError e = zip.open(name, cap, streaming.wholeLimit, m_part); e != ReadError::None)
        return e;
    if (m_part.whole()) {
        m_scanner.emplace(m_part.data());
    } else if (streaming.pieceSize) {
        m_pieces.source = &m_part;
        m_pieces.pieceSize = streaming.pieceSize;
        m_scanner.emplace(m_pieces);
    } else {
        m_scanner.emplace(m_part);
    }
    return ReadError::None;
}

} // namespace wb::detail
