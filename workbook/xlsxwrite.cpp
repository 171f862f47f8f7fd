/*
 * Writes a Workbook to an .xlsx file through libxlsxwriter, one sheet at a time. For each sheet,
 * fill adds the worksheet, then its row heights, then its column records, then its cell values,
 * and stops at the first failure. Formats caches one lxw_format per combination of font size,
 * alignments and number-format kind, and shares them across every sheet of the workbook. Each
 * helper reports failure as a non-empty message string, and library error codes are mapped through
 * reasonOf. writeXlsx builds the workbook in the file named by platform::writerPaths, closes it,
 * then replaces the target, deleting that file if fill, close or replacement failed.
 */
#include "workbook/xlsxwrite.h"
#include "workbook/platform.h"

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace wb {

namespace {

// Formats are owned by the libxlsxwriter workbook; one per distinct look.
class Formats
{
public:
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    // kind: 0 plain, 1 date, 2 date and time, 3 time of day.
    lxw_format* get(const ColumnStyle* style, int kind)
    {
        // With no style and plain kind, nullptr keeps the library's default look, so unstyled
        // plain cells create no format.
        if (!style && kind == 0)
            return nullptr;
        // A missing or zero font size keys as 0 and leaves the library's default size.
        const double size = style && style->fontSize ? *style->fontSize : 0;
        const int h = style ? static_cast<int>(style->horizontal) : 0;
        const int v = style ? static_cast<int>(style->vertical) : 0;
        // Two columns with equal size and alignments share one format, while a date cell in one of
        // them keys kind 1 and gets its own format.
        const auto key = std::make_tuple(size, h, v, kind);
        if (auto it = m_formats.find(key); it != m_formats.end())
            return it->second;
        lxw_format* f = workbook_add_format(m_book);
        if (size > 0)
            format_set_font_size(f, size);
        if (style && style->horizontal == Align::Center)
            format_set_align(f, LXW_ALIGN_CENTER);
        if (style && style->vertical == Align::Center)
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        // Entry 0 is never used because kind 0 sets no number format.
        static const char* const kDateFormats[] = {"", "yyyy/m/d", "yyyy/m/d h:mm:ss", "h:mm:ss"};
        if (kind > 0)
            format_set_num_format(f, kDateFormats[kind]);
        m_formats.emplace(key, f);
        return f;
    }

private:
    lxw_workbook* m_book;
    std::map<std::tuple<double, int, int, int>, lxw_format*> m_formats;
};

// Chooses the Formats kind for a date serial: 0.5 is below 1 and is a bare time (3), 45000 is
// whole and is a date (1), and 45000.25 is a date and time (2).
int dateKind(double serial)
{
    if (serial < 1)
        return 3;
    return serial == std::floor(serial) ? 1 : 2;
}

// File and zip failures share one message, and codes not listed fall back to a message that embeds
// the text from lxw_strerror.
std::string reasonOf(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "无法写入文件";
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "内存不足";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return "单元格文字超过32767个字符";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return "单元格超出工作表范围";
    default:
        return std::string("写入失败（") + lxw_strerror(error) + "）";
    }
}

std::string writeRowHeights(lxw_worksheet* ws, const SheetStyle& style)
{
    if (style.defaultRowHeight)
        worksheet_set_default_row(ws, *style.defaultRowHeight, LXW_FALSE);
    for (const auto& [row, height] : style.rowHeights) {
        // Rows are 1-based here, so 0 and negatives are skipped and row 1 becomes library row 0.
        if (row < 1)
            continue;
        // The library drops a height equal to its built-in standard height even when the
        // sheet's default differs; a hair above it is kept and still written as the standard.
        const double h = height == LXW_DEF_ROW_HEIGHT ? std::nextafter(height, 16.0) : height;
        if (lxw_error e = worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), h, nullptr))
            return reasonOf(e);
    }
    return {};
}

std::string writeColumns(lxw_worksheet* ws, const SheetStyle& style, Formats& formats)
{
    // Neighbouring columns that look alike share one column record.
    for (auto it = style.columns.begin(); it != style.columns.end();) {
        // A run grows only while column numbers are consecutive and the ColumnStyle compares
        // equal; columns 2, 3 and 4 alike with 5 different give library ranges 1–3 and 4–4.
        const int first = it->first;
        int last = first;
        auto next = std::next(it);
        while (next != style.columns.end() && next->first == last + 1 && next->second == it->second) {
            last = next->first;
            ++next;
        }
        // A run starting below column 1 is skipped whole, including any column 1 or above merged
        // into it.
        if (first >= 1) {
            const ColumnStyle& cs = it->second;
            // A column with no width gets the library default, so its format can still be applied.
            const double width = cs.width ? *cs.width : LXW_DEF_COL_WIDTH;
            if (lxw_error e =
                    worksheet_set_column(ws, static_cast<lxw_col_t>(first - 1),
                                         static_cast<lxw_col_t>(last - 1), width, formats.get(&cs, 0)))
                return reasonOf(e);
        }
        it = next;
    }
    return {};
}

lxw_error writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell,
                    const ColumnStyle* look, Formats& formats)
{
    // Date cells store their serial as a plain number, and only the format makes it display as a
    // date.
    switch (cell.type) {
    case Cell::Type::Number:
        return worksheet_write_number(ws, row, col, cell.number, formats.get(look, 0));
    case Cell::Type::Date:
        return worksheet_write_number(ws, row, col, cell.number, formats.get(look, dateKind(cell.number)));
    case Cell::Type::Boolean:
        return worksheet_write_boolean(ws, row, col, cell.number != 0, formats.get(look, 0));
    case Cell::Type::Text:
    case Cell::Type::Error: // no way to store an error value itself: kept as its text
        return worksheet_write_string(ws, row, col, cell.text.c_str(), formats.get(look, 0));
    case Cell::Type::Empty:
        break;
    }
    // Empty cells write nothing and count as success.
    return LXW_NO_ERROR;
}

std::string writeCells(lxw_worksheet* ws, const Sheet& sheet, const SheetStyle& style, Formats& formats)
{
    for (int r = 1; r <= sheet.lastRow(); ++r) {
        std::string error;
        sheet.forEachInRow(r, [&](int column, const Cell& cell) {
            // The callback cannot stop the iteration, so after the first error the remaining cells
            // in the row are ignored and the error is returned once the row ends.
            if (!error.empty() || cell.empty())
                return;
            const auto cs = style.columns.find(column);
            // Each cell takes its column's look, so its font and alignment match the column
            // record.
            const ColumnStyle* look = cs == style.columns.end() ? nullptr : &cs->second;
            const lxw_error e = writeCell(ws, static_cast<lxw_row_t>(r - 1),
                                          static_cast<lxw_col_t>(column - 1), cell, look, formats);
            if (e != LXW_NO_ERROR)
                error = reasonOf(e);
        });
        if (!error.empty())
            return error;
    }
    return {};
}

// Builds every part; the caller closes (writes) the workbook.
std::string fill(lxw_workbook* out, const Workbook& book, const std::vector<SheetStyle>& styles)
{
    Formats formats(out);
    // An empty workbook is refused before any sheet is added.
    if (book.sheets.empty())
        return "工作簿中没有工作表";
    static const SheetStyle kNoStyle;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        const Sheet& sheet = book.sheets[i];
        // Sheets beyond the end of styles get an empty style.
        const SheetStyle& style = i < styles.size() ? styles[i] : kNoStyle;
        // The name is validated first, and a null worksheet is reported with the same message.
        if (workbook_validate_sheet_name(out, sheet.name.c_str()) != LXW_NO_ERROR)
            return "工作表名称“" + sheet.name + "”无效";
        lxw_worksheet* ws = workbook_add_worksheet(out, sheet.name.c_str());
        if (!ws)
            return "工作表名称“" + sheet.name + "”无效";
        std::string error = writeRowHeights(ws, style);
        if (error.empty())
            error = writeColumns(ws, style, formats);
        if (error.empty())
            error = writeCells(ws, sheet, style, formats);
        if (!error.empty())
            return error;
    }
    return {};
}

} // namespace

std::string writeXlsx(const std::string& path, const Workbook& book, const std::vector<SheetStyle>& styles)
{
    // Written beside the target and moved over it when complete, so a failure never leaves a
    // half-written file or destroys the one that was there.
    const platform::WriterPaths paths = platform::writerPaths(path);
    // A null tmpdir lets the library use its default temporary folder.
    lxw_workbook_options options{};
    options.tmpdir = paths.scratchFolder.empty() ? nullptr : const_cast<char*>(paths.scratchFolder.c_str());
    lxw_workbook* out = workbook_new_opt(paths.file.c_str(), &options);
    if (!out)
        return "内存不足";
    std::string error = fill(out, book, styles);
    // A close error is reported only when fill succeeded, so the first failure is the one
    // returned.
    const lxw_error closed = workbook_close(out); // also frees it
    if (error.empty() && closed != LXW_NO_ERROR)
        error = reasonOf(closed);
    // The target is replaced only after the workbook was fully built and closed without error.
    if (error.empty() && !platform::replaceFile(paths.file, path))
        error = "无法写入文件";
    if (!error.empty())
        platform::removeFile(paths.file);
    return error;
}

} // namespace wb
