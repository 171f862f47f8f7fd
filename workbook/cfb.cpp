/*
 * Reads streams out of an OLE2 compound file held in memory, without copying the file. open()
 * checks the header, gathers the FAT sector ids from the header and the DIFAT chain, joins those
 * sectors into one FAT, and loads every 128-byte directory entry. It must succeed before has() or
 * read() are used. read() looks a stream up by lower-cased name and follows its sector chain,
 * either in regular sectors through the FAT or in 64-byte mini sectors through the mini FAT. Every
 * chain walk goes through chain(), which bounds its length, and every sector lookup goes through
 * sector(), which checks it against the file's size.
 */
#include "workbook/cfb.h"
#include "workbook/detail.h"

#include <cstring>

namespace wb::detail {

namespace {

// Marks the end of a sector chain in chain().
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
// The DIFAT walk in open() stops at any id above this one.
constexpr std::uint32_t kMaxRegular = 0xFFFFFFFA;

// Only ASCII letters are folded, which is enough because directory names are reduced to ASCII.
std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

bool CompoundFile::hasSignature(std::string_view data)
{
    return data.size() >= 8 && std::memcmp(data.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0;
}

// Returns null for ids past the sectors the file holds.
const char* CompoundFile::sector(std::uint32_t id) const
{
    if (id >= m_sectorCount)
        return nullptr;
    // The header fills the first sector-sized slot, so sector 0 starts one sector in: with
    // 512-byte sectors, id 3 starts at byte 2048.
    return m_data.data() + (static_cast<std::size_t>(id) + 1) * m_sectorSize;
}

// Walks start through fat into out and stops after limit ids with success. For example, a
// 1200-byte stream in 512-byte sectors needs limit 3.
bool CompoundFile::chain(std::uint32_t start, const std::vector<std::uint32_t>& fat, std::uint64_t limit,
                         std::vector<std::uint32_t>& out) const
{
    out.clear();
    std::uint32_t id = start;
    while (id != kEndOfChain) {
        if (out.size() >= limit)
            return true; // enough for the stream's size
        // A chain never visits more sectors than exist: this also ends cycles.
        if (id >= fat.size() || out.size() >= fat.size())
            return false;
        out.push_back(id);
        id = fat[id];
    }
    return true;
}

CompoundFile::Status CompoundFile::open(std::string_view data)
{
    if (!hasSignature(data))
        return Status::NotCompound;
    if (data.size() < 512)
        return Status::Corrupt;
    m_data = data;
    const char* h = data.data();
    m_shift = u16(h + 0x1E);
    if (m_shift != 9 && m_shift != 12)
        return Status::Corrupt;
    // The shift can only be 9 or 12 here, giving 512- or 4096-byte sectors.
    m_sectorSize = std::size_t{1} << m_shift;
    if (data.size() < m_sectorSize)
        return Status::Corrupt;
    // The header slot is not counted, and a partial sector at the end is dropped: 5200 bytes with
    // 512-byte sectors give 9 sectors.
    m_sectorCount = static_cast<std::uint32_t>((data.size() - m_sectorSize) / m_sectorSize);
    const std::uint32_t fatSectors = u32(h + 0x2C);
    const std::uint32_t firstDir = u32(h + 0x30);
    m_miniCutoff = u32(h + 0x38);
    m_firstMiniFat = u32(h + 0x3C);
    std::uint32_t difat = u32(h + 0x44);
    const std::uint32_t difatCount = u32(h + 0x48);
    if (fatSectors > m_sectorCount + 1)
        return Status::Corrupt;

    std::vector<std::uint32_t> fatIds;
    // The header holds up to 109 FAT sector ids starting at 0x4C. Further ids come from the DIFAT
    // chain.
    for (int i = 0; i < 109 && fatIds.size() < fatSectors; ++i)
        fatIds.push_back(u32(h + 0x4C + 4 * i));
    for (std::uint32_t n = 0; n < difatCount && fatIds.size() < fatSectors && difat <= kMaxRegular; ++n) {
        const char* s = sector(difat);
        if (!s)
            return Status::Corrupt;
        // Each DIFAT sector holds ids in all but its last four bytes (127 for 512-byte sectors).
        // That last slot gives the next DIFAT sector.
        const std::size_t per = m_sectorSize / 4 - 1;
        for (std::size_t i = 0; i < per && fatIds.size() < fatSectors; ++i)
            fatIds.push_back(u32(s + 4 * i));
        difat = u32(s + 4 * per);
    }
    m_fat.clear();
    m_fat.reserve(fatIds.size() * (m_sectorSize / 4));
    for (std::uint32_t id : fatIds) {
        const char* s = sector(id);
        if (!s)
            return Status::Corrupt;
        for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
            m_fat.push_back(u32(s + 4 * i));
    }

    std::vector<std::uint32_t> dirSectors;
    if (!chain(firstDir, m_fat, m_sectorCount, dirSectors) || dirSectors.empty())
        return Status::Corrupt;
    m_entries.clear();
    // Under major version 3, only the low 32 bits of an entry's size are read.
    const bool v3 = u16(h + 0x1A) == 3;
    for (std::uint32_t id : dirSectors) {
        const char* s = sector(id);
        if (!s)
            return Status::Corrupt; // the FAT names sectors that the file does not hold
        for (std::size_t off = 0; off + 128 <= m_sectorSize; off += 128) {
            const char* e = s + off;
            Entry entry;
            // The name length is in bytes and is clamped to 64, that is 32 UTF-16 units. Units
            // above 0x7F become '?'.
            const unsigned nameBytes = std::min<unsigned>(u16(e + 0x40), 64);
            for (unsigned i = 0; i + 1 < nameBytes; i += 2) {
                const std::uint16_t ch = u16(e + i);
                if (ch == 0)
                    break;
                entry.name += static_cast<char>(ch < 0x80 ? ch : '?');
            }
            entry.name = lower(entry.name);
            entry.type = static_cast<unsigned char>(e[0x42]);
            entry.start = u32(e + 0x74);
            entry.size =
                v3 ? u32(e + 0x78) : (static_cast<std::uint64_t>(u32(e + 0x7C)) << 32 | u32(e + 0x78));
            m_entries.push_back(std::move(entry));
        }
    }
    // Entry 0 must be the root (type 5), because read() takes the mini stream from its start
    // sector.
    if (m_entries.empty() || m_entries[0].type != 5)
        return Status::Corrupt;
    return Status::Ok;
}

int CompoundFile::find(std::string_view name) const
{
    const std::string want = lower(name);
    // Skips the root entry and matches only type 2, returning the first match.
    for (std::size_t i = 1; i < m_entries.size(); ++i)
        if (m_entries[i].type == 2 && m_entries[i].name == want)
            return static_cast<int>(i);
    return -1;
}

bool CompoundFile::read(std::string_view name, std::string& out) const
{
    out.clear();
    const int index = find(name);
    if (index < 0)
        return false;
    const Entry& e = m_entries[static_cast<std::size_t>(index)];
    if (e.size > m_data.size() * 2 + 4096)
        return false; // cannot be backed by the file
    std::vector<std::uint32_t> ids;
    // Streams at or above the cutoff use regular sectors. With the usual 4096 cutoff, a 4095-byte
    // stream lives in mini sectors.
    if (e.size >= m_miniCutoff) {
        if (!chain(e.start, m_fat, (e.size + m_sectorSize - 1) / m_sectorSize, ids))
            return false;
        out.reserve(ids.size() * m_sectorSize);
        for (std::uint32_t id : ids) {
            const char* s = sector(id);
            if (!s)
                return false;
            out.append(s, m_sectorSize);
        }
    } else {
        // Small streams live in 64-byte mini sectors inside the root entry's stream.
        std::vector<std::uint32_t> miniFatSectors;
        if (!chain(m_firstMiniFat, m_fat, m_sectorCount, miniFatSectors))
            return false;
        std::vector<std::uint32_t> miniFat;
        for (std::uint32_t id : miniFatSectors) {
            const char* s = sector(id);
            if (!s)
                return false;
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                miniFat.push_back(u32(s + 4 * i));
        }
        std::vector<std::uint32_t> rootIds;
        if (!chain(m_entries[0].start, m_fat, m_sectorCount, rootIds))
            return false;
        std::string ministream;
        ministream.reserve(rootIds.size() * m_sectorSize);
        for (std::uint32_t id : rootIds) {
            const char* s = sector(id);
            if (!s)
                return false;
            ministream.append(s, m_sectorSize);
        }
        // The mini chain is bounded by whole mini sectors: 100 bytes need 2.
        if (!chain(e.start, miniFat, (e.size + 63) / 64, ids))
            return false;
        for (std::uint32_t id : ids) {
            const std::size_t off = static_cast<std::size_t>(id) * 64;
            if (off + 64 > ministream.size())
                return false;
            out.append(ministream, off, 64);
        }
    }
    // Sectors are appended whole, so out is trimmed to the declared size. A 1200-byte stream gives
    // 1536 bytes cut to 1200. A shorter result means the chain ended early.
    if (out.size() < e.size)
        return false;
    out.resize(static_cast<std::size_t>(e.size));
    return true;
}

} // namespace wb::detail
