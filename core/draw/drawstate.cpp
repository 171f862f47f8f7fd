#include "core/draw/drawstate.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

void DrawState::swapPoolRows(std::int32_t a, std::int32_t b)
{
    std::swap(NamePool[a - 1], NamePool[b - 1]);
    if (m_poolRow.size() != NamePool.size())
        return;
    std::int32_t& ra = m_poolRow[static_cast<std::size_t>(a - 1)];
    std::int32_t& rb = m_poolRow[static_cast<std::size_t>(b - 1)];
    std::swap(ra, rb);
    m_poolPos[static_cast<std::size_t>(ra - 1)] = a;
    m_poolPos[static_cast<std::size_t>(rb - 1)] = b;
}

void DrawState::swapGroupRows(int k, std::int32_t a, std::int32_t b)
{
    QStringList& pool = GroupPool[static_cast<std::size_t>(k - 1)];
    pool.swapItemsAt(a - 1, b - 1);
    if (m_groupRows.size() != GroupPool.size())
        return;
    std::vector<std::int32_t>& rows = m_groupRows[static_cast<std::size_t>(k - 1)];
    if (rows.size() != static_cast<std::size_t>(pool.size()))
        return;
    std::int32_t& ra = rows[static_cast<std::size_t>(a - 1)];
    std::int32_t& rb = rows[static_cast<std::size_t>(b - 1)];
    std::swap(ra, rb);
    m_groupPos[static_cast<std::size_t>(ra - 1)] = a;
    m_groupPos[static_cast<std::size_t>(rb - 1)] = b;
}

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

void DrawState::RemovePresetEntry(std::int32_t p)
{
    if (p < PresetCount)
        std::swap(PresetList[p - 1], PresetList[PresetCount - 1]);
    --PresetCount;
}

std::int32_t DrawState::rowAt(int k, std::int32_t p) const
{
    const std::vector<std::int32_t>* rows = &m_poolRow;
    if (k >= 1) {
        if (static_cast<std::size_t>(k) > m_groupRows.size())
            return 0;
        rows = &m_groupRows[static_cast<std::size_t>(k - 1)];
    }
    if (p < 1 || static_cast<std::size_t>(p) > rows->size())
        return 0;
    return (*rows)[static_cast<std::size_t>(p - 1)];
}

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
    PoolRemaining = static_cast<std::int32_t>(NamePool.size());
    GroupIndex.clear();
    GroupPool.clear();
    // Groups are found through an open-addressing table of group numbers, sized for one group
    // per row so that it never fills up. QHash would hash every row's group with its per-process
    // keyed hash, which made that the largest part of reading a whole sheet; the keys come from
    // the user's own workbook, so the plain hash serves.
    std::size_t capacity = 16;
    while (capacity < 2 * NamePool.size())
        capacity *= 2;
    const std::size_t mask = capacity - 1;
    std::vector<std::int32_t> slots(capacity, 0); // 0 empty, else a group number
    std::vector<std::int32_t> groupOfRow(NamePool.size());
    std::vector<std::int32_t> sizes;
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
    for (std::size_t r = 0; r < NamePool.size(); ++r) {
        const QString& group = NamePool[r].group;
        const QChar* data = group.constData();
        Recent& hint = recent[(reinterpret_cast<std::uintptr_t>(data) >> 4) & (recent.size() - 1)];
        if (hint.data == data && hint.size == group.size() && hint.group != 0) {
            groupOfRow[r] = hint.group;
            ++sizes[static_cast<std::size_t>(hint.group - 1)];
            continue;
        }
        std::size_t i = qHash(QStringView(group), 0) & mask;
        while (slots[i] != 0 && GroupIndex[slots[i] - 1] != group)
            i = (i + 1) & mask;
        if (slots[i] == 0) {
            GroupIndex.append(group);
            sizes.push_back(0);
            slots[i] = static_cast<std::int32_t>(GroupIndex.size());
        }
        groupOfRow[r] = slots[i];
        ++sizes[static_cast<std::size_t>(slots[i] - 1)];
        if (!group.isEmpty()) // the empty string's storage is shared by unrelated strings
            hint = Recent{data, group.size(), slots[i]};
    }
    GroupPool.resize(sizes.size());
    m_groupRows.assign(sizes.size(), {});
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        GroupPool[k].reserve(sizes[k]);
        m_groupRows[k].reserve(static_cast<std::size_t>(sizes[k]));
    }
    m_poolRow.resize(NamePool.size());
    m_poolPos.resize(NamePool.size());
    m_groupPos.resize(NamePool.size());
    for (std::size_t r = 0; r < NamePool.size(); ++r) {
        const auto row = static_cast<std::int32_t>(r + 1);
        const auto k = static_cast<std::size_t>(groupOfRow[r] - 1);
        GroupPool[k].append(NamePool[r].name);
        m_groupRows[k].push_back(row);
        m_poolRow[r] = row;
        m_poolPos[r] = row;
        m_groupPos[r] = static_cast<std::int32_t>(m_groupRows[k].size());
    }
    m_groupOf = std::move(groupOfRow);
    GroupRemaining.assign(GroupPool.size(), 0);
    MaxGroupSize = 0;
    for (std::size_t k = 0; k < GroupPool.size(); ++k) {
        GroupRemaining[k] = static_cast<std::int32_t>(GroupPool[k].size());
        MaxGroupSize = std::max(MaxGroupSize, GroupRemaining[k]);
    }
}
