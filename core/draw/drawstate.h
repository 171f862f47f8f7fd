#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// One (group, name) pair: a pool row, a preset entry or an exclusion entry.
struct Entry
{
    QString group;
    QString name;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Everything the draw engine remembers between window events. One instance lives for the whole
// run, outside every window. Positions are 1-based as the draw logic counts them: pool row r is
// NamePool[r - 1], group k is GroupIndex[k - 1] with its names in GroupPool[k - 1], preset entry
// e is PresetList[e - 1].
//
// Drawable prefix, drawn suffix: rows 1..PoolRemaining of NamePool are drawable and the rows
// behind them were taken out, the most recent nearest to the boundary; the same holds for each
// group pool with its GroupRemaining and for PresetList with PresetCount. Taking an entry out
// only moves it behind the boundary.
//
// Counters are 32-bit so that a whole 65,535-row sheet fits in one pool.
struct DrawState
{
    QString WorkbookPath;
    std::vector<Entry> NamePool;
    std::int32_t PoolRemaining = 0;
    QStringList GroupIndex;
    // Each group's names in pool row order; a group pool holds exactly its group's names
    // (no padding up to MaxGroupSize).
    std::vector<QStringList> GroupPool;
    std::vector<std::int32_t> GroupRemaining;
    std::int32_t MaxGroupSize = 0;
    std::int32_t RollIndex = 0;
    std::int32_t PresetRollIndex = 0;
    std::uint8_t AutoStopSeconds = 3;
    std::uint8_t StopCountdown = 0;
    std::vector<std::int32_t> GroupDrawCount;
    QString PresetMode;
    std::vector<Entry> PresetList;
    std::int32_t PresetCount = 0;
    std::vector<Entry> ExcludeList;
    std::int32_t ExcludeCount = 0;

    int groupCount() const { return static_cast<int>(GroupIndex.size()); }

    // Removal by exchange: the entry at p goes to the last drawable place, the boundary moves
    // down by one. Callers pass a position inside the drawable prefix.
    void RemoveFromPool(std::int32_t p);
    void RemoveFromGroup(int k, std::int32_t p);
    void RemovePresetEntry(std::int32_t p);

    // The first row (drawn ones included) whose group text followed by its name text equals
    // g followed by n. Joined texts are compared, so ("ab", "c") matches ("a", "bc").
    std::optional<std::int32_t> FindPoolRow(const QString& g, const QString& n) const;

    // Replaces the pools with rows, all drawable: NamePool, PoolRemaining, GroupIndex (groups in
    // order of first appearance, exact text equality), GroupPool, GroupRemaining, MaxGroupSize.
    // Counters, presets and exclusions are left alone; the callers say what else changes.
    void rebuildPools(std::vector<Entry> rows);
};
