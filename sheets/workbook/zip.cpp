#include "sheets/workbook/zip.h"

#include <minizip/unzip.h>

namespace wb::detail {

ZipArchive::ZipArchive(const std::string& path) : m_zip(unzOpen64(path.c_str())) {}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        unzClose(m_zip);
}

bool ZipArchive::has(std::string_view name) const
{
    return m_zip && unzLocateFile(m_zip, std::string(name).c_str(), 2) == UNZ_OK;
}

ReadError ZipArchive::read(std::string_view name, std::string& out, std::uint64_t cap) const
{
    out.clear();
    if (!m_zip || unzLocateFile(m_zip, std::string(name).c_str(), 2) != UNZ_OK)
        return ReadError::NotFound;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return ReadError::Corrupt;
    if (info.flag & 1)
        return ReadError::Encrypted;
    if (unzOpenCurrentFile(m_zip) != UNZ_OK)
        return ReadError::Corrupt;
    // The declared size is only a hint for the first allocation.
    if (info.uncompressed_size <= cap && info.uncompressed_size < (64u << 20))
        out.reserve(static_cast<std::size_t>(info.uncompressed_size) + 1);
    char buf[1 << 16];
    ReadError result = ReadError::None;
    for (;;) {
        const int n = unzReadCurrentFile(m_zip, buf, sizeof buf);
        if (n < 0) {
            result = ReadError::Corrupt;
            break;
        }
        if (n == 0)
            break;
        if (out.size() + static_cast<std::size_t>(n) > cap) {
            result = ReadError::TooLarge;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    const int closed = unzCloseCurrentFile(m_zip);
    if (result == ReadError::None && closed != UNZ_OK)
        result = ReadError::Corrupt; // CRC mismatch: truncated or altered
    if (result != ReadError::None)
        out.clear();
    return result;
}

} // namespace wb::detail
