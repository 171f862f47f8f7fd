#include "sheets/workbook/zip.h"

#include <algorithm>
#include <cstring>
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
    // The declared size is only a hint for the first allocation: inflate straight into the
    // result, growing it as the data comes, and stop at the cap whatever the header said.
    std::size_t size = 0;
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(info.uncompressed_size, std::min<std::uint64_t>(cap, 64u << 20))));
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

} // namespace wb::detail
