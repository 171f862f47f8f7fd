#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class QDebug;

// One (group, name) pair: a pool row, a preset entry or an exclusion entry.
struct Entry
{
    QString group;
    QString name;
    friend bool operator==(const Entry&, const Entry&) = default;
};

struct DrawState;

// One group's names in pool row order, as DrawState::GroupPool hands them out: a view into the
// pools that lasts until they change.
class GroupNames
{
public:
    qsizetype size() const { return m_size; }
    const QString& operator[](qsizetype i) const;
    // The names from position pos (0-based) on, at most length of them (the rest when negative).
    QStringList mid(qsizetype pos, qsizetype length = -1) const;
    QStringList toList() const { return mid(0); }
    friend bool operator==(const GroupNames& a, const QStringList& b);
    friend bool operator==(const GroupNames& a, const GroupNames& b);

private:
    friend class GroupPools;
    GroupNames(const DrawState* state, const std::int32_t* rows, qsizetype size)
        : m_state(state), m_rows(rows), m_size(size)
    {
    }
    const DrawState* m_state;
    const std::int32_t* m_rows;
    qsizetype m_size;
};
QDebug operator<<(QDebug debug, const GroupNames& names);

// Every group's rows in one array, group after group, each naming its entry of the pool: a sheet
// with a group on every row would otherwise cost a list of its own per row, and a copy of every
// name, to make and to free.
class GroupPools
{
public:
    std::size_t size() const { return m_start.empty() ? 0 : m_start.size() - 1; }
    bool empty() const { return size() == 0; }
    // Group k + 1's names.
    GroupNames operator[](std::size_t k) const
    {
        const std::int32_t start = m_start[k];
        return {m_state, m_rows.data() + start, m_start[k + 1] - start};
    }
    // Equal when every group holds the same names in the same order.
    friend bool operator==(const GroupPools& a, const GroupPools& b);

private:
    friend struct DrawState;
    const DrawState* m_state = nullptr; // whose NamePool holds the names
    std::vector<std::int32_t> m_rows;
    // Group k + 1's rows are m_rows[m_start[k]] up to m_start[k + 1].
    std::vector<std::int32_t> m_start;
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
    DrawState() = default;
    // GroupPool names its rows' entries through the state it belongs to.
    DrawState(const DrawState&) = delete;
    DrawState& operator=(const DrawState&) = delete;

    QString WorkbookPath;
    std::vector<Entry> NamePool;
    std::int32_t PoolRemaining = 0;
    QStringList GroupIndex;
    // Each group's names in pool row order; a group pool holds exactly its group's names
    // (no padding up to MaxGroupSize).
    GroupPools GroupPool;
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

    // Row identity. Data row r (1..R, in sheet order) is one entry wherever the exchanges have
    // moved it: rowAt gives the row at a position of the whole pool (k = 0) or of group k, and
    // the row knows its positions in both. Under "不重复" a drawn row leaves every pool it is
    // in; it is in play while it is drawable in the whole pool and in its group.
    std::int32_t rowCount() const { return static_cast<std::int32_t>(m_poolPos.size()); }
    std::int32_t rowAt(int k, std::int32_t p) const;
    const Entry& rowEntry(std::int32_t r) const;
    int rowGroup(std::int32_t r) const { return m_groupOf[static_cast<std::size_t>(r - 1)]; }
    bool RowInPool(std::int32_t r) const;
    bool RowInGroup(std::int32_t r) const;
    bool RowInPlay(std::int32_t r) const { return RowInPool(r) && RowInGroup(r); }
    // Takes row r out of the whole pool and out of its group, from each only where it is still
    // drawable. The reverse (a row put back behind each boundary it crossed) needs nothing else.
    void TakeOutRow(std::int32_t r);
    // The reverse, for an undone result: row r becomes drawable again in the whole pool and in
    // its group, wherever it had left them; the other rows keep their places in play.
    void PutBackRow(std::int32_t r);

    // The first data row whose group and name equal g and n, each compared as its own field with
    // ASCII spaces left out on both sides. A row still in play comes before a drawn one, so two
    // rows with the same group and name are found one after the other; none when no row matches.
    std::optional<std::int32_t> FindPoolRow(const QString& g, const QString& n) const;

    // The preset list confirmed in the privileged settings (or read again by the menu import,
    // which restarts the counts anyway). A list or mode that differs from the last confirmed one
    // starts afresh: every entry in play, in its order, and the stop counts at 0. The same list
    // and mode change nothing, so the sequence goes on where it stood.
    void ConfirmPresets(std::vector<Entry> list, const QString& mode);
    // Starts the preset list afresh whatever it held before.
    void RestartPresets(std::vector<Entry> list);

    // Replaces the pools with rows, all drawable: NamePool, PoolRemaining, GroupIndex (groups in
    // order of first appearance, exact text equality), GroupPool, GroupRemaining, MaxGroupSize.
    // Counters, presets and exclusions are left alone; the callers say what else changes.
    void rebuildPools(std::vector<Entry> rows);

private:
    void swapPoolRows(std::int32_t a, std::int32_t b);
    void swapGroupRows(int k, std::int32_t a, std::int32_t b);

    // Per row: its position in NamePool, its group number and its position in that group; and
    // the row at each position of NamePool and of each group.
    std::vector<std::int32_t> m_poolPos;
    std::vector<std::int32_t> m_groupOf;
    std::vector<std::int32_t> m_groupPos;
    std::vector<std::int32_t> m_poolRow;
    // The list as last confirmed: PresetList itself is reordered by random-order stops.
    std::vector<Entry> m_confirmedPresets;
};

// Group and name of a preset or exclusion entry against a pool entry: equal when their texts
// are equal with ASCII spaces left out (the typed lists lose theirs when they are confirmed).
bool SameIgnoringSpaces(QStringView a, QStringView b);

inline const QString& GroupNames::operator[](qsizetype i) const
{
    return m_state->rowEntry(m_rows[i]).name;
}
