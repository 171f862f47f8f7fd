#pragma once

#include "core/draw/drawstate.h"
#include "core/journal/journalformat.h"

#include <vector>

// After a resumed session's workbook was read again: every result that had left play leaves it
// again. A result is found by its row when that row still holds the same group and name, else
// as the first row with that group and name that is still in play (the workbook may have been
// edited in between); a result whose person is no longer in the workbook is stepped over.
void replayResults(DrawState& state, const std::vector<DrawRecord>& results);
