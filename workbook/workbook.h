#pragma once

#include "workbook/cell.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    int lastRow() const;

    // Visits every stored cell, for readers that complete a cell's value after storing it (an
    // empty one is dropped). Only before the sheet is settled.
    template <class F> void forEachStored(F&& f)
    {
        for (Slot& s : m_cells)
            f(s.cell);
        m_settled = false;
    }

    // Stores an empty cell at (row, column), both 1 or more, and hands it out to be filled in
    // place: setCell without moving a whole cell twice. A cell left empty is dropped when the
    // sheet is settled; the reference holds until the next cell is stored.
    Cell& addCell(int row, int column)
    {
        if (m_inOrder && !m_cells.empty() &&
            (m_cells.back().row > row || (m_cells.back().row == row && m_cells.back().column >= column)))
            m_inOrder = false;
        m_settled = false;
        return m_cells.emplace_back(Slot{row, column, Cell{}}).cell;
    }

    // Readers append cells row by row; a faster path than setCell for the common case.
    void reserveRows(int rows) { reserveCells(rows); }
    void reserveCells(std::size_t cells) { m_cells.reserve(cells); }
    // Orders what setCell stored and builds the row index. The readers call it before they hand
    // a sheet out; otherwise the first reading call does it, so a sheet that is being written
    // must not be read from two threads at once.
    void settle() const;

    // Visits the stored cells of one row in column order: f(column, cell).
    template <class F> void forEachInRow(int row, F&& f) const
    {
        if (row < 1 || row > lastRow())
            return;
        const std::uint32_t end = m_rowStart[static_cast<std::size_t>(row) + 1];
        for (std::uint32_t i = m_rowStart[static_cast<std::size_t>(row)]; i < end; ++i)
            f(m_cells[i].column, m_cells[i].cell);
    }

private:
    struct Slot
    {
        int row;
        int column;
        Cell cell;
    };
    // All cells in one array, in (row, column) order once settled: no allocation per row, and
    // storing in reading order costs one append.
    mutable std::vector<Slot> m_cells;
    // m_rowStart[r] is the index of row r's first cell (1-based rows; size lastRow + 2).
    mutable std::vector<std::uint32_t> m_rowStart;
    mutable bool m_settled = true;
    bool m_inOrder = true;
};

// The worksheets of a workbook in workbook order (chart sheets and the like are left out).
struct Workbook
{
    std::vector<Sheet> sheets;
};

enum class ReadError
{
    None,
    NotFound,     // no such file
    NotAFile,     // a folder or a device
    Unreadable,   // no permission, or an I/O error
    Empty,        // 0 bytes
    NotAWorkbook, // not a format we read, or the extension lies and the content is none of them
    Corrupt,      // a workbook format whose content is broken or truncated
    Encrypted,    // protected with a password
    TooLarge,     // parts inflate beyond the cap (a zip bomb), or absurd dimensions
    Unsupported,  // a real workbook in a format we do not read (.xlsb, BIFF2-4, ...)
    NoWorksheet,  // a workbook without any worksheet
};

struct ReadLimits
{
    // Reading stops at the first row below this one (as far as the format keeps its rows in
    // order; .xls and .csv rows are read in file order and skipped past it).
    int maxRow = 65536;
    std::uint64_t maxInflatedBytes = 256ull * 1024 * 1024; // per part of a zip container
    // The columns whose cells are kept; the others are read past. The name list wants A and B,
    // the range import two columns from where it starts, the list of sheet names none
    // (maxColumn 0). Columns beyond XFD are never kept.
    int firstColumn = 1;
    int maxColumn = 16384;
    std::uint64_t maxFileBytes = 512ull * 1024 * 1024; // whole files (.xls, .csv) read into memory
    std::uint64_t maxCells = 8ull * 1024 * 1024;       // stored cells over all sheets
    std::uint64_t maxTextBytes = 128ull * 1024 * 1024; // text of the stored cells over all sheets

    // The limits of a read that keeps columns first..last only, as the program reads a name list
    // or a range. The text budget shrinks with the window to 128 bytes for each cell it can hold
    // (16 MB for two columns over all sheets), several times what a name or a group takes, so
    // that a file of a few hundred bytes that repeats a long text (rows repeated, runs of
    // spaces) cannot make the read hold more than that.
    static ReadLimits columns(int first, int last)
    {
        ReadLimits limits;
        limits.firstColumn = first < 1 ? 1 : first;
        limits.maxColumn = last;
        const int width = last - limits.firstColumn + 1;
        const std::uint64_t perCell = 128;
        const std::uint64_t window = width > 0 ? static_cast<std::uint64_t>(width) *
                                                     static_cast<std::uint64_t>(limits.maxRow) * perCell
                                               : 0;
        if (window < limits.maxTextBytes)
            limits.maxTextBytes = window;
        return limits;
    }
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
// The same with the detail in brackets where it helps the user ("不支持此工作簿格式（.xlsb）").
std::string describe(const ReadResult& result);

// What a file holds, judged by its content alone (the extension is never looked at).
enum class FileFormat
{
    Unknown,        // no such file, unreadable, empty, or nothing we recognise
    Xlsx,           // zip with xl/workbook.xml (also .xlsm, Strict Open XML)
    Xlsb,           // zip with xl/workbook.bin
    Ods,            // zip with content.xml and a spreadsheet mimetype
    Zip,            // another zip
    Xls,            // OLE2 compound file with a Workbook (BIFF8) or Book (BIFF5) stream
    EncryptedOoxml, // OLE2 compound file with an EncryptionInfo stream
    Cfb,            // another OLE2 compound file
    OldBiff,        // bare BIFF2-4 worksheet
    Text,           // UTF-8 or GB18030 text, read as comma-separated values
};
FileFormat detectFormat(const std::string& path);

// The number of data rows under the header row as the import counts them: lastA (and lastB
// when both columns count) = End(xlUp) from row lastRow, R = the larger one minus 1; 0 or less
// when there is no data.
int dataRows(const Sheet& sheet, bool bothColumns, int lastRow = 65536);

// Whether a number format shows a date or time: built-in ids 14-22, 27-36, 45-47, 50-58, or a
// format code with y, m, d, h or s outside quoted text, escapes and bracketed sections.
// formatCode is empty for a built-in format.
bool isDateFormat(int numFmtId, std::string_view formatCode);

} // namespace wb
