/*
 * Keeps the name pool and each group's pool as permutations of data rows numbered 1..rowCount, so
 * a draw removes an entry by swapping it past a remaining count. In each pool the first Remaining
 * positions are in play and the rest are taken out. m_poolRow and m_poolPos map pool positions to
 * rows and back; GroupPool.m_rows holds each group's rows as one slice from m_start, and
 * m_groupPos and m_groupOf give a row's group and its place there. rebuildPools builds all of
 * these. TakeOutRow and PutBackRow move a row across the boundary of both of its pools while
 * keeping the maps inverse.
 */
#include "core/draw/drawstate.h"
#include "core/texthash.h"

#include <QDebug>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

// A group's text hashed as its bytes.
std::uint64_t groupHash(QStringView text)
{
    // Hashes the UTF-16 code units as raw bytes, so equal texts always hash equal.
    return textHash(std::string_view(reinterpret_cast<const char*>(text.data()),
                                     static_cast<std::size_t>(text.size()) * sizeof(QChar)));
}

} // namespace

void DrawState::swapPoolRows(std::int32_t a, std::int32_t b)
{
    std::swap(NamePool[a - 1], NamePool[b - 1]);
    // When the row maps do not match the pool's size, only the entries swap.
    if (m_poolRow.size() != NamePool.size())
        return;
    std::int32_t& ra = m_poolRow[static_cast<std::size_t>(a - 1)];
    std::int32_t& rb = m_poolRow[static_cast<std::size_t>(b - 1)];
    std::swap(ra, rb);
    // Keeps m_poolPos the inverse of m_poolRow after the swap.
    m_poolPos[static_cast<std::size_t>(ra - 1)] = a;
    m_poolPos[static_cast<std::size_t>(rb - 1)] = b;
}

void DrawState::swapGroupRows(int k, std::int32_t a, std::int32_t b)
{
    // Positions a and b are 1-based within group k's slice of m_rows.
    const std::int32_t start = GroupPool.m_start[static_cast<std::size_t>(k - 1)];
    std::int32_t& ra = GroupPool.m_rows[static_cast<std::size_t>(start + a - 1)];
    std::int32_t& rb = GroupPool.m_rows[static_cast<std::size_t>(start + b - 1)];
    std::swap(ra, rb);
    m_groupPos[static_cast<std::size_t>(ra - 1)] = a;
    m_groupPos[static_cast<std::size_t>(rb - 1)] = b;
}

// Moves position p to the last in-play position and shrinks the count. With PoolRemaining 5 and p
// 2, positions 2 and 5 swap and the count becomes 4; the order of the remaining entries changes.
void DrawState::RemoveFromPool(std::int32_t p)
{
    if (p < PoolRemaining)
        swapPoolRows(p, PoolRemaining);
    --PoolRemaining;
}

void DrawState::RemoveFromGroup(int k, std::int32_t p)
{
    std::int32_t& remaining = GroupRemaining[static_cast<std::size_t>(k - 1)];
    if (p < remaining)
        swapGroupRows(k, p, remaining);
    --remaining;
}

// The same swap-and-shrink applies to the preset list, so given entries collect behind
// PresetCount.
void DrawState::RemovePresetEntry(std::int32_t p)
{
    if (p < PresetCount)
        std::swap(PresetList[p - 1], PresetList[PresetCount - 1]);
    --PresetCount;
}

// Returns 0 for a position outside the full pool or group, or for no group k. The bound is the
// full size, not the remaining count.
std::int32_t DrawState::rowAt(int k, std::int32_t p) const
{
    if (k < 1) {
        if (p < 1 || static_cast<std::size_t>(p) > m_poolRow.size())
            return 0;
        return m_poolRow[static_cast<std::size_t>(p - 1)];
    }
    if (static_cast<std::size_t>(k) > GroupPool.size() || p < 1 ||
        p > GroupPool[static_cast<std::size_t>(k - 1)].size())
        return 0;
    return GroupPool
        .m_rows[static_cast<std::size_t>(GroupPool.m_start[static_cast<std::size_t>(k - 1)] + p - 1)];
}

// Not bounds-checked: r must lie in 1..rowCount.
const Entry& DrawState::rowEntry(std::int32_t r) const
{
    return NamePool[static_cast<std::size_t>(m_poolPos[static_cast<std::size_t>(r - 1)] - 1)];
}

bool DrawState::RowInPool(std::int32_t r) const
{
    return r >= 1 && r <= rowCount() && m_poolPos[static_cast<std::size_t>(r - 1)] <= PoolRemaining;
}

bool DrawState::RowInGroup(std::int32_t r) const
{
    if (r < 1 || r > rowCount())
        return false;
    const int k = m_groupOf[static_cast<std::size_t>(r - 1)];
    return m_groupPos[static_cast<std::size_t>(r - 1)] <= GroupRemaining[static_cast<std::size_t>(k - 1)];
}

// The row leaves each pool it is still in, and a pool it has already left is not touched.
void DrawState::TakeOutRow(std::int32_t r)
{
    if (RowInPool(r))
        RemoveFromPool(m_poolPos[static_cast<std::size_t>(r - 1)]);
    if (RowInGroup(r))
        RemoveFromGroup(m_groupOf[static_cast<std::size_t>(r - 1)],
                        m_groupPos[static_cast<std::size_t>(r - 1)]);
}

void DrawState::PutBackRow(std::int32_t r)
{
    if (r < 1 || r > rowCount())
        return;
    if (!RowInPool(r)) {
        // The row swaps onto the first position past the prefix, and the prefix then grows over
        // it. With PoolRemaining 4 and the row at position 7, positions 7 and 5 swap and the count
        // becomes 5.
        swapPoolRows(m_poolPos[static_cast<std::size_t>(r - 1)], PoolRemaining + 1);
        ++PoolRemaining;
    }
    if (!RowInGroup(r)) {
        const int k = m_groupOf[static_cast<std::size_t>(r - 1)];
        std::int32_t& remaining = GroupRemaining[static_cast<std::size_t>(k - 1)];
        swapGroupRows(k, m_groupPos[static_cast<std::size_t>(r - 1)], remaining + 1);
        ++remaining;
    }
}

// Only U+0020 is skipped, wherever it appears, so "张 三" equals "张三" while tabs and full-width
// spaces still count. Strings made only of spaces equal the empty string.
bool SameIgnoringSpaces(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        while (i < a.size() && a[i] == u' ')
            ++i;
        while (j < b.size() && b[j] == u' ')
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
}

std::optional<std::int32_t> DrawState::FindPoolRow(const QString& g, const QString& n) const
{
    std::optional<std::int32_t> drawn;
    // Rows are scanned in data-row order. The first match for which RowInPlay holds wins;
    // otherwise the first match already drawn is returned.
    for (std::int32_t r = 1; r <= rowCount(); ++r) {
        const Entry& row = rowEntry(r);
        if (!SameIgnoringSpaces(row.name, n) || !SameIgnoringSpaces(row.group, g))
            continue;
        if (RowInPlay(r))
            return r;
        if (!drawn)
            drawn = r;
    }
    return drawn;
}

void DrawState::ConfirmPresets(std::vector<Entry> list, const QString& mode)
{
    // A list put in place some other way (same size as confirmed, or not) counts as changed.
    if (list == m_confirmedPresets && mode == PresetMode && PresetList.size() == list.size())
        return;
    PresetMode = mode;
    RestartPresets(std::move(list));
}

// Puts every preset back in play and zeroes the stop counts, so list order begins at the first
// entry again.
void DrawState::RestartPresets(std::vector<Entry> list)
{
    m_confirmedPresets = list;
    PresetList = std::move(list);
    PresetCount = static_cast<std::int32_t>(PresetList.size());
    std::fill(GroupDrawCount.begin(), GroupDrawCount.end(), 0);
}

void DrawState::rebuildPools(std::vector<Entry> rows)
{
    NamePool = std::move(rows);
    const std::size_t count = NamePool.size();
    PoolRemaining = static_cast<std::int32_t>(count);
    GroupIndex.clear();
    // Groups are found through an open-addressing table of group numbers, kept at most half
    // full, with each group's hash beside it so that a probe compares texts only when their
    // hashes agree. It starts small, so that a few groups stay in the fastest cache.
    std::vector<std::int32_t> slots(64, 0); // 0 empty, else a group number
    // The table size is a power of two, so the mask wraps probes.
    std::size_t mask = slots.size() - 1;
    std::vector<std::int32_t> groupOfRow(count);
    std::vector<std::uint64_t> hashes;
    // Per group its size, then where its rows start.
    std::vector<std::int32_t> start;
    // Rows read from a workbook share one string per distinct group: a small table keyed by
    // the string's storage finds the group again without hashing or comparing its text. Equal
    // storage and length mean equal text; a miss only falls back to the text table.
    struct Recent
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        std::int32_t group = 0;
    };
    std::array<Recent, 256> recent{};
    for (std::size_t r = 0; r < count; ++r) {
        const QString& group = NamePool[r].group;
        const QChar* data = group.constData();
        // The slot comes from the storage address with its low 4 bits dropped.
        Recent& hint = recent[(reinterpret_cast<std::uintptr_t>(data) >> 4) & (recent.size() - 1)];
        if (hint.data == data && hint.size == group.size() && hint.group != 0) {
            groupOfRow[r] = hint.group;
            ++start[static_cast<std::size_t>(hint.group - 1)];
            continue;
        }
        const std::uint64_t hash = groupHash(group);
        std::size_t i = hash & mask;
        while (slots[i] != 0) {
            const auto g = static_cast<std::size_t>(slots[i] - 1);
            // Texts are compared only when the hashes agree.
            if (hashes[g] == hash && GroupIndex.at(static_cast<qsizetype>(g)) == group)
                break;
            i = (i + 1) & mask;
        }
        std::int32_t k = slots[i];
        if (k == 0) {
            GroupIndex.append(group);
            hashes.push_back(hash);
            start.push_back(0);
            // Groups are numbered from 1 in order of first appearance, so GroupIndex[k-1] names
            // group k.
            k = slots[i] = static_cast<std::int32_t>(hashes.size());
            // At more than half full the table doubles and every group is reinserted by its hash;
            // the 33rd group in 64 slots grows it to 128.
            if (2 * hashes.size() > slots.size()) {
                slots.assign(2 * slots.size(), 0);
                mask = slots.size() - 1;
                for (std::size_t g = 0; g < hashes.size(); ++g) {
                    std::size_t j = hashes[g] & mask;
                    while (slots[j] != 0)
                        j = (j + 1) & mask;
                    slots[j] = static_cast<std::int32_t>(g + 1);
                }
            }
        }
        groupOfRow[r] = k;
        ++start[static_cast<std::size_t>(k - 1)];
        if (!group.isEmpty()) // the empty string's storage is shared by unrelated strings
            hint = Recent{data, group.size(), k};
    }
    const std::size_t groups = start.size();
    GroupRemaining.assign(groups, 0);
    MaxGroupSize = 0;
    std::int32_t at = 0;
    for (std::size_t k = 0; k < groups; ++k) {
        GroupRemaining[k] = start[k];
        MaxGroupSize = std::max(MaxGroupSize, start[k]);
        // Turns group sizes into start offsets: sizes 3, 2, 4 give starts 0, 3, 5, and at ends at
        // 9.
        start[k] = std::exchange(at, at + start[k]);
    }
    // The end sentinel makes group k span start[k-1] up to start[k].
    start.push_back(at);
    // Each row goes behind the rows of its group placed so far: next[k] moves along group k.
    std::vector<std::int32_t> next(start);
    GroupPool.m_state = this;
    GroupPool.m_rows.resize(count);
    m_poolRow.resize(count);
    m_poolPos.resize(count);
    m_groupPos.resize(count);
    for (std::size_t r = 0; r < count; ++r) {
        const auto row = static_cast<std::int32_t>(r + 1);
        const auto k = static_cast<std::size_t>(groupOfRow[r] - 1);
        // Rows are placed in data-row order, so a group's positions keep the order of the pool.
        // Every row starts in play with the identity pool maps.
        const std::int32_t place = next[k]++;
        GroupPool.m_rows[static_cast<std::size_t>(place)] = row;
        m_poolRow[r] = row;
        m_poolPos[r] = row;
        // Its 1-based position within its group.
        m_groupPos[r] = place - start[k] + 1;
    }
    GroupPool.m_start = std::move(start);
    m_groupOf = std::move(groupOfRow);
}

QStringList GroupNames::mid(qsizetype pos, qsizetype length) const
{
    QStringList out;
    // A start outside the list gives an empty result, and a negative length runs to the end.
    if (pos < 0 || pos >= m_size)
        return out;
    const qsizetype n = length < 0 ? m_size - pos : std::min(length, m_size - pos);
    out.reserve(n);
    for (qsizetype i = pos; i < pos + n; ++i)
        out.append((*this)[i]);
    return out;
}

namespace {

// Element-by-element equality of the names, in order.
template <class Names> bool sameNames(const GroupNames& a, const Names& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

bool operator==(const GroupNames& a, const QStringList& b)
{
    return sameNames(a, b);
}

bool operator==(const GroupNames& a, const GroupNames& b)
{
    return sameNames(a, b);
}

// Pools are equal when their group counts match and each group compares equal in turn.
bool operator==(const GroupPools& a, const GroupPools& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!(a[k] == b[k]))
            return false;
    return true;
}

QDebug operator<<(QDebug debug, const GroupNames& names)
{
    return debug << names.toList();
}
