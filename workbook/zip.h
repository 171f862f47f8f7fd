#pragma once

#include "workbook/workbook.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wb::detail {

// A zip container read through minizip. Parts are inflated as a stream with a running count,
// so a part whose declared size lies cannot make us hold more than the cap.
class ZipArchive
{
public:
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    // Part names compare without regard to case, as the package conventions want.
    bool has(std::string_view name) const;
    // None, NotFound (no such part), Corrupt, Encrypted or TooLarge.
    ReadError read(std::string_view name, std::string& out, std::uint64_t cap) const;

private:
    void* m_zip = nullptr;
};

} // namespace wb::detail
