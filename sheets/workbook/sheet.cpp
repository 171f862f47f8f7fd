/*
 * Stores a sheet sparsely: a vector of rows indexed from row 1, each row a list of (column, cell)
 * pairs kept sorted by column. Lookups binary-search the row, and clearing a cell removes trailing
 * empty rows. endUp and dataRows build on these lookups to find where data ends.
 */
#include "sheets/workbook/workbook.h"

#include <algorithm>

namespace wb {

namespace {
// Returned by reference for any missing cell, so it has static lifetime.
const Cell kEmpty{};
}

const Cell& Sheet::cell(int row, int column) const
{
    if (row < 1 || row > lastRow())
        return kEmpty;
    const Row& r = m_rows[static_cast<std::size_t>(row - 1)];
    auto it = std::lower_bound(r.begin(), r.end(), column,
                               [](const std::pair<int, Cell>& c, int col) { return c.first < col; });
    return (it != r.end() && it->first == column) ? it->second : kEmpty;
}

void Sheet::setCell(int row, int column, Cell cell)
{
    if (row < 1 || column < 1)
        return;
    if (cell.empty()) {
        if (row > lastRow())
            return;
        Row& r = m_rows[static_cast<std::size_t>(row - 1)];
        auto it = std::lower_bound(r.begin(), r.end(), column,
                                   [](const std::pair<int, Cell>& c, int col) { return c.first < col; });
        if (it != r.end() && it->first == column)
            r.erase(it);
        // After a clear, the row vector never ends in empty rows.
        while (!m_rows.empty() && m_rows.back().empty())
            m_rows.pop_back();
        return;
    }
    if (row > lastRow())
        m_rows.resize(static_cast<std::size_t>(row));
    Row& r = m_rows[static_cast<std::size_t>(row - 1)];
    // This fast path serves filling left to right: appending keeps the order without a search.
    if (r.empty() || r.back().first < column) {
        r.emplace_back(column, std::move(cell));
        return;
    }
    auto it = std::lower_bound(r.begin(), r.end(), column,
                               [](const std::pair<int, Cell>& c, int col) { return c.first < col; });
    if (it != r.end() && it->first == column)
        it->second = std::move(cell);
    else
        r.insert(it, {column, std::move(cell)});
}

int Sheet::endUp(int row, int column) const
{
    for (int r = std::min(row, lastRow()); r >= 1; --r)
        if (!cell(r, column).empty())
            return r;
    // Returns 1 when the column is empty up to row, which is the same result as when only row 1
    // holds data.
    return 1;
}

} // namespace wb

namespace wb {

int dataRows(const Sheet& sheet, bool bothColumns, int lastRow)
{
    const int lastA = sheet.endUp(lastRow, 1);
    const int lastB = bothColumns ? sheet.endUp(lastRow, 2) : 1;
    // Counts the rows below a header row. For example, data in A1:A5 with column B empty gives
    // max(5, 1) - 1 = 4.
    return std::max(lastA, lastB) - 1;
}

} // namespace wb
