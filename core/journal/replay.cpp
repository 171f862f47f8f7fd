/*
 * Takes each no-repeat result of the journal out of play again, in draw order, matching it to a
 * workbook row.
 */
#include "core/journal/replay.h"

namespace {

bool holds(const DrawState& state, std::int32_t row, const DrawRecord& r)
{
    if (row < 1 || row > state.rowCount())
        return false;
    const Entry& entry = state.rowEntry(row);
    return entry.group == r.group && entry.name == r.name;
}

} // namespace

void replayResults(DrawState& state, const std::vector<DrawRecord>& results)
{
    for (const DrawRecord& r : results) {
        if (!r.noRepeat)
            continue;
        std::int32_t row = r.row;
        // A stored row of 0 or past the list fails holds and is looked up by group and name; a
        // lookup giving nothing leaves row at 0, and the result is skipped.
        if (!holds(state, row, r) || !state.RowInPlay(row))
            row = state.FindPoolRow(r.group, r.name).value_or(0);
        if (row >= 1)
            state.TakeOutRow(row);
    }
}
