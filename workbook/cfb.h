#pragma once

// OLE2 compound files (the container of .xls and of encrypted OOXML packages).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb::detail {

class CompoundFile
{
public:
    enum class Status
    {
        Ok,
        NotCompound,
        Corrupt
    };

    static bool hasSignature(std::string_view data);
    // data must outlive the object.
    Status open(std::string_view data);
    // Streams are found by name anywhere in the directory, without regard to ASCII case.
    bool has(std::string_view name) const { return find(name) >= 0; }
    // False when the stream is missing or its sector chain is broken.
    bool read(std::string_view name, std::string& out) const;

private:
    struct Entry
    {
        std::string name; // lower-case, UTF-16 reduced to its low bytes
        int type = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };
    int find(std::string_view name) const;
    bool chain(std::uint32_t start, const std::vector<std::uint32_t>& fat, std::uint64_t limit,
               std::vector<std::uint32_t>& out) const;
    const char* sector(std::uint32_t id) const;

    std::string_view m_data;
    unsigned m_shift = 9;
    std::size_t m_sectorSize = 512;
    std::uint32_t m_sectorCount = 0;
    std::uint32_t m_miniCutoff = 4096;
    std::uint32_t m_firstMiniFat = 0;
    std::vector<std::uint32_t> m_fat;
    std::vector<Entry> m_entries;
};

} // namespace wb::detail
