#include "core/draw/drawstate.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

void DrawState::RemoveFromPool(std::int32_t p)
{
    if (p < PoolRemaining)
        std::swap(NamePool[p - 1], NamePool[PoolRemaining - 1]);
    --PoolRemaining;
}

void DrawState::RemoveFromGroup(int k, std::int32_t p)
{
    std::int32_t& remaining = GroupRemaining[k - 1];
    QStringList& pool = GroupPool[k - 1];
    if (p < remaining)
        pool.swapItemsAt(p - 1, remaining - 1);
    --remaining;
}

void DrawState::RemovePresetEntry(std::int32_t p)
{
    if (p < PresetCount)
        std::swap(PresetList[p - 1], PresetList[PresetCount - 1]);
    --PresetCount;
}

std::optional<std::int32_t> DrawState::FindPoolRow(const QString& g, const QString& n) const
{
    const QString wanted = g + n;
    const QStringView all(wanted);
    for (std::size_t i = 0; i < NamePool.size(); ++i) {
        const Entry& row = NamePool[i];
        const qsizetype split = row.group.size();
        if (split + row.name.size() != all.size())
            continue;
        if (all.first(split) == row.group && all.sliced(split) == row.name)
            return static_cast<std::int32_t>(i + 1);
    }
    return std::nullopt;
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
    for (std::size_t k = 0; k < sizes.size(); ++k)
        GroupPool[k].reserve(sizes[k]);
    for (std::size_t r = 0; r < NamePool.size(); ++r)
        GroupPool[static_cast<std::size_t>(groupOfRow[r] - 1)].append(NamePool[r].name);
    GroupRemaining.assign(GroupPool.size(), 0);
    MaxGroupSize = 0;
    for (std::size_t k = 0; k < GroupPool.size(); ++k) {
        GroupRemaining[k] = static_cast<std::int32_t>(GroupPool[k].size());
        MaxGroupSize = std::max(MaxGroupSize, GroupRemaining[k]);
    }
}
