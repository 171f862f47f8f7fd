/*
 * Runs the two workbook steps of a preset-list import through a SpreadsheetBinding. openWorkbook
 * connects, shows the application and lists the sheet names. readRange then reads the chosen range
 * of the same path with the application hidden. Each step catches any std::exception, ends the
 * connection with SheetCalls::abandon and turns the error into text with NameImport::readFailure,
 * so the caller always gets a result value rather than an exception.
 */
#include "gui/names/presetimport.h"

#include "core/names/nameimport.h"
#include "core/names/namelist.h"
#include "core/spreadsheet/automation.h"
#include "gui/names/sheetcalls.h"
#include "gui/spreadsheet/binding.h"

namespace PresetImport {

Opened openWorkbook(SpreadsheetBinding& binding, const QString& path)
{
    Opened out;
    try {
        xl::Application& app = binding.ConnectSpreadsheet();
        app.setVisible(true);
        // Only the sheet names are wanted here, no cell.
        xl::Workbook& book = app.workbooks().OpenColumns(path, 1, 0);
        for (int i = 1, n = book.SheetsCount(); i <= n; ++i)
            out.sheets << book.Sheets(i).Name();
    } catch (const std::exception& e) {
        SheetCalls::abandon(binding);
        // Names gathered before the throw are dropped, so a failure always comes with an empty
        // list.
        out.sheets.clear();
        out.failure = NameImport::readFailure(path, e);
    }
    return out;
}

Read readRange(SpreadsheetBinding& binding, const QString& path, const PresetRange& range)
{
    Read out;
    try {
        xl::Application* app = binding.SpreadsheetApp();
        // A connection left open by openWorkbook is reused; only without one is a new connection
        // made.
        if (!app)
            app = &binding.ConnectSpreadsheet();
        app->Quit();
        app->workbooks().close();
        app->setVisible(false);
        // An entry is the group in the start column and the name beside it.
        xl::Workbook& book = app->workbooks().OpenColumns(path, range.column, range.column + 1);
        const xl::Worksheet& sheet = book.Worksheets(range.sheet);
        out.entries = NameList::readEntryRange(sheet, range.row, range.column);
        // An empty optional, not an empty string, means the range held no data. That case ends
        // with quitCloseRelease, and a successful read ends with closeQuitRelease.
        if (!out.entries) {
            out.message = QStringLiteral("您所指定的工作表区域没有数据，请正确选择或是核对后再试！");
            SheetCalls::quitCloseRelease(binding);
        } else {
            SheetCalls::closeQuitRelease(binding);
        }
    } catch (const std::exception& e) {
        SheetCalls::abandon(binding);
        out.entries.reset();
        out.message = NameImport::readFailure(path, e);
    }
    return out;
}

} // namespace PresetImport
