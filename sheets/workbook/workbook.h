#pragma once

#include "sheets/workbook/cell.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wb {

// One worksheet's cells, rows and columns 1-based. Rows are stored densely up to the last
// row that holds a cell, each row's cells sparsely by column.
class Sheet
{
public:
    std::string name;

    // The cell at (row, column); an empty cell when none is stored.
    const Cell& cell(int row, int column) const;
    // Stores a cell; an empty one removes what was there.
    void setCell(int row, int column, Cell cell);
    // End(xlUp).Row: the row of the nearest non-empty cell at or above (row, column); 1 when none.
    int endUp(int row, int column) const;
    // The last row that holds a non-empty cell; 0 for an empty sheet.
    int lastRow() const { return static_cast<int>(m_rows.size()); }

    // Readers append cells row by row; a faster path than setCell for the common case.
    void reserveRows(int rows) { m_rows.reserve(static_cast<std::size_t>(rows)); }

    // Visits the stored cells of one row in column order: f(column, cell).
    template <class F> void forEachInRow(int row, F&& f) const
    {
        if (row < 1 || row > lastRow())
            return;
        for (const auto& [column, c] : m_rows[static_cast<std::size_t>(row - 1)])
            f(column, c);
    }

private:
    using Row = std::vector<std::pair<int, Cell>>; // sorted by column
    std::vector<Row> m_rows;
};

// The worksheets of a workbook in workbook order (chart sheets and the like are left out).
struct Workbook
{
    std::vector<Sheet> sheets;
};

enum class ReadError {
    None,
    NotFound,      // no such file
    NotAFile,      // a folder or a device
    Unreadable,    // no permission, or an I/O error
    Empty,         // 0 bytes
    NotAWorkbook,  // not a format we read, or the extension lies and the content is none of them
    Corrupt,       // a workbook format whose content is broken or truncated
    Encrypted,     // protected with a password
    TooLarge,      // parts inflate beyond the cap (a zip bomb), or absurd dimensions
    Unsupported,   // a real workbook in a format we do not read (.xlsb, BIFF2-4, ...)
    NoWorksheet,   // a workbook without any worksheet
};

struct ReadLimits
{
    int maxRow = 65536;                                   // rows below are not read
    std::uint64_t maxInflatedBytes = 256ull * 1024 * 1024; // per part of a zip container
};

struct ReadResult
{
    std::optional<Workbook> workbook;
    ReadError error = ReadError::None;
    std::string detail; // what exactly went wrong, for the message (may be empty)
};

// Reads .xlsx/.xlsm, .xls (BIFF5/8), .ods and .csv by content, whatever the extension says.
ReadResult readWorkbook(const std::string& path, const ReadLimits& limits = {});

// The reason in the program's own Chinese, to stand after the file's name in a message.
std::string describe(ReadError error);

} // namespace wb
