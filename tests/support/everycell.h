#pragma once

#include "workbook/workbook.h"

#include <string>

namespace fixtures {

// Everything a read gives, cell by cell (the error, each sheet's name, and each cell of the
// columns firstColumn to lastColumn with its place, type, shared-string index and text), so that
// two reads can be compared as text.
inline std::string everyCell(const wb::ReadResult& r, int firstColumn = 1, int lastColumn = 16384)
{
    std::string out = std::to_string(static_cast<int>(r.error)) + "\n";
    if (!r.workbook)
        return out;
    for (const wb::Sheet& sheet : r.workbook->sheets) {
        out += "[" + sheet.name + "]\n";
        for (int row = 1; row <= sheet.lastRow(); ++row)
            sheet.forEachInRow(row, [&](int column, const wb::Cell& cell) {
                if (column < firstColumn || column > lastColumn)
                    return;
                out += std::to_string(row) + "," + std::to_string(column) + "," +
                       std::to_string(static_cast<int>(cell.type)) + "," + std::to_string(cell.sharedString) +
                       ":" + wb::cellText(cell) + "\n";
            });
    }
    return out;
}

} // namespace fixtures
