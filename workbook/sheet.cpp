/*
 * Stores a sheet's cells as a flat list of row, column and cell slots, with a row index built on
 * demand. setCell only appends and notes whether order was kept. settle runs lazily from the
 * readers through lastRow: it sorts when needed, keeps the last store to each position, drops
 * empty cells and fills m_rowStart, so cell can binary-search within one row. endUp and dataRows
 * search upward for the last filled cell in column 1 or 2.
 */
#include "workbook/workbook.h"

#include <algorithm>

namespace wb {

namespace {
const Cell kEmpty{};
}

void Sheet::settle() const
{
    if (m_settled)
        return;
    if (!m_inOrder) {
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const Slot& a, const Slot& b) {
            return a.row != b.row ? a.row < b.row : a.column < b.column;
        });
        // Of several stores to one cell the last one counts.
        std::size_t out = 0;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            if (i + 1 < m_cells.size() && m_cells[i + 1].row == m_cells[i].row &&
                m_cells[i + 1].column == m_cells[i].column)
                continue;
            if (out != i)
                m_cells[out] = std::move(m_cells[i]);
            ++out;
        }
        m_cells.resize(out);
        const_cast<Sheet*>(this)->m_inOrder = true;
    }
    // Empty cells are removed after deduplication, so an empty store erases an earlier value at
    // its position.
    m_cells.erase(
        std::remove_if(m_cells.begin(), m_cells.end(), [](const Slot& s) { return s.cell.empty(); }),
        m_cells.end());
    const int last = m_cells.empty() ? 0 : m_cells.back().row;
    // m_rowStart[r] is the first slot of row r, and m_rowStart[last + 1] is the end; entry 0 is
    // unused. For example, slots in rows 1, 1 and 3 give {0,0,2,2,3}.
    m_rowStart.assign(static_cast<std::size_t>(last) + 2, 0);
    std::size_t i = 0;
    for (int r = 1; r <= last + 1; ++r) {
        while (i < m_cells.size() && m_cells[i].row < r)
            ++i;
        m_rowStart[static_cast<std::size_t>(r)] = static_cast<std::uint32_t>(i);
    }
    m_settled = true;
}

int Sheet::lastRow() const
{
    settle();
    // The index holds last row + 2 entries, so this recovers the last row; a sheet with no cells
    // gives 0.
    return m_rowStart.size() < 2 ? 0 : static_cast<int>(m_rowStart.size()) - 2;
}

const Cell& Sheet::cell(int row, int column) const
{
    if (row < 1 || row > lastRow())
        return kEmpty;
    const auto begin = m_cells.begin() + m_rowStart[static_cast<std::size_t>(row)];
    const auto end = m_cells.begin() + m_rowStart[static_cast<std::size_t>(row) + 1];
    // lower_bound finds the first slot in the row whose column is not less than the one asked for.
    // A miss returns the shared empty cell.
    const auto it =
        std::lower_bound(begin, end, column, [](const Slot& s, int col) { return s.column < col; });
    return (it != end && it->column == column) ? it->cell : kEmpty;
}

void Sheet::setCell(int row, int column, Cell cell)
{
    if (row < 1 || column < 1)
        return;
    // Once out of order the last slot is no longer the largest position: only a sort can tell.
    const bool after = m_inOrder && (m_cells.empty() || m_cells.back().row < row ||
                                     (m_cells.back().row == row && m_cells.back().column < column));
    // An empty cell past the last stored position cannot overwrite anything. An empty cell
    // anywhere else is kept, so settle lets it erase the old value.
    if (cell.empty() && after)
        return; // nothing stored there to remove
    if (!after)
        m_inOrder = false;
    m_cells.push_back(Slot{row, column, std::move(cell)});
    m_settled = false;
}

int Sheet::endUp(int row, int column) const
{
    for (int r = std::min(row, lastRow()); r >= 1; --r)
        if (!cell(r, column).empty())
            return r;
    // Returns 1 when nothing in the column is filled, the same as when only row 1 is.
    return 1;
}

int dataRows(const Sheet& sheet, bool bothColumns, int lastRow)
{
    const int lastA = sheet.endUp(lastRow, 1);
    const int lastB = bothColumns ? sheet.endUp(lastRow, 2) : 1;
    // Subtracts row 1. For example, last filled rows 10 in column A and 12 in column B give 11.
    return std::max(lastA, lastB) - 1;
}

} // namespace wb
