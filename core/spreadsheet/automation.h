#pragma once

// The spreadsheet application's object model, reduced to the operations the program uses.
// Every workbook operation (import, reload, template, preset-list import) goes through it in
// the order its window gives; the embedded engine implements it on real files and tests may
// register fakes. A failing call throws AutomationError, as a late-bound call would raise.

#include "core/draw/drawstate.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace xl {

constexpr int xlUp = -4162;
constexpr int xlCenter = -4108;

// number 429: the automation name is not registered. The description is Chinese and, for a
// file that cannot be read, names the reason.
struct AutomationError : std::runtime_error
{
    AutomationError(long number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description)
    {
    }
    long number;
    QString description;
};

// A cell's value as text by the one text rule (wb::cellText); empty cells give "".
class Worksheet
{
public:
    virtual ~Worksheet() = default;
    virtual QString Name() const = 0;
    virtual void setName(const QString& name) = 0;
    // Range(address).End(xlUp).Row for a one-cell address such as "A65536".
    virtual int RangeEndUpRow(const QString& address) const = 0;
    // Cells(row, column).End(xlUp).Row: the nearest non-empty cell at or above, 1 when none.
    virtual int CellsEndUpRow(int row, int column) const = 0;
    virtual bool CellIsEmpty(int row, int column) const = 0;
    virtual QString Cells(int row, int column) const = 0;
    // Range(Cells(firstRow, 1), Cells(lastRow, columns)).Value in one call: the texts row by row,
    // columns texts per row. Equal texts may share one string.
    virtual std::vector<QString> RangeTexts(int firstRow, int lastRow, int columns) const
    {
        std::vector<QString> out;
        if (lastRow >= firstRow && columns > 0)
            out.reserve(static_cast<std::size_t>(lastRow - firstRow + 1) * static_cast<std::size_t>(columns));
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 1; c <= columns; ++c)
                out.push_back(Cells(r, c));
        return out;
    }
    // RangeTexts of columns A and B as entries, one per row: the group from A, the name from B.
    virtual std::vector<Entry> RangeEntries(int firstRow, int lastRow) const
    {
        std::vector<QString> texts = RangeTexts(firstRow, lastRow, 2);
        std::vector<Entry> out;
        out.reserve(texts.size() / 2);
        for (std::size_t i = 0; i + 1 < texts.size(); i += 2)
            out.push_back({std::move(texts[i]), std::move(texts[i + 1])});
        return out;
    }
    virtual void setCells(int row, int column, const QString& text) = 0;
    // Columns(columns): ColumnWidth, Font.Size, HorizontalAlignment, VerticalAlignment.
    virtual void formatColumns(const QString& columns, double width, double fontSize, int horizontal,
                               int vertical) = 0;
    // Rows(rows).RowHeight.
    virtual void setRowHeight(const QString& rows, double height) = 0;
};

class Workbook
{
public:
    virtual ~Workbook() = default;
    // Worksheets(1) / Worksheets("name"). Throws when there is no such sheet.
    virtual Worksheet& Worksheets(int index) = 0;
    virtual Worksheet& Worksheets(const QString& name) = 0;
    virtual Worksheet& Sheets(int index) = 0;
    virtual int SheetsCount() const = 0;
};

class Workbooks
{
public:
    virtual ~Workbooks() = default;
    virtual Workbook& Open(const QString& path) = 0;
    // Open for a caller that reads only columns firstColumn..lastColumn (none at all, for the
    // sheet names alone, when lastColumn is below firstColumn): an engine may keep only those,
    // which bounds its memory by what the caller uses. A cell outside them still reads as the
    // file has it.
    virtual Workbook& OpenColumns(const QString& path, int firstColumn, int lastColumn)
    {
        (void)firstColumn, (void)lastColumn;
        return Open(path);
    }
    virtual Workbook& Add() = 0;
    // Closes every open workbook unchanged.
    virtual void close() = 0;
};

class Application
{
public:
    virtual ~Application() = default;
    virtual void setVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    // As the application reports it; the detection converts it to a number.
    virtual QString Version() const = 0;
    virtual Workbooks& workbooks() = 0;
    virtual void Quit() = 0;
    // Hands the workbooks made visible to the user now rather than when the current handler
    // returns to the event loop. Call it before ending the program at once. False when a
    // workbook made visible did not reach the user (no place to save it, not written, or no
    // program to open it); the user has been told why.
    virtual bool handOver() { return true; }
};

using ApplicationFactory = std::function<std::unique_ptr<Application>()>;

} // namespace xl
