/*
 * Keeps the draw's pools as arrays whose first Remaining entries are still drawable. A drawn
 * entry, given by its 1-based position, is swapped behind that boundary and the count is lowered,
 * so removal costs constant time and does not keep order. rebuildPools loads all rows and regroups
 * them by group, and the group lists shrink the same way. FindPoolRow searches every row, whether
 * drawn or not.
 */
#include "draw/drawstate.h"

#include <QHash>
#include <algorithm>
#include <utility>

void DrawState::RemoveFromPool(std::int32_t p)
{
    // Positions are 1-based, and the last live entry needs no swap. Example: with 5 remaining,
    // removing 2 swaps entries 2 and 5 and leaves 4.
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
        // A row matches when its group followed by its name spells the same text as g followed by
        // n. The length test rejects most rows before any characters are compared.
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
    // Gives each group a 1-based number in order of first appearance, so GroupIndex[k - 1] names
    // group k and GroupPool[k - 1] holds its names in row order.
    QHash<QString, int> numberOf;
    for (const Entry& row : NamePool) {
        auto it = numberOf.constFind(row.group);
        int k;
        if (it == numberOf.constEnd()) {
            GroupIndex.append(row.group);
            GroupPool.emplace_back();
            k = static_cast<int>(GroupIndex.size());
            numberOf.insert(row.group, k);
        } else {
            k = it.value();
        }
        GroupPool[k - 1].append(row.name);
    }
    // Each group starts with all of its names remaining. MaxGroupSize stays 0 when rows is empty.
    GroupRemaining.assign(GroupPool.size(), 0);
    MaxGroupSize = 0;
    for (std::size_t k = 0; k < GroupPool.size(); ++k) {
        GroupRemaining[k] = static_cast<std::int32_t>(GroupPool[k].size());
        MaxGroupSize = std::max(MaxGroupSize, GroupRemaining[k]);
    }
}
