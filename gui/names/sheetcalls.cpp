/*
 * Gathers the connection steps around a SpreadsheetBinding that the import paths share. It holds a
 * file dialog for the workbook path, two orders of close and Quit, a teardown that does not throw,
 * and a full name-pool read. Each of the three endings releases the binding even when no
 * application is connected.
 */
#include "gui/names/sheetcalls.h"

#include "core/spreadsheet/automation.h"
#include "gui/spreadsheet/binding.h"
#include "gui/spreadsheet/filedialog.h"

namespace SheetCalls {

QString chooseWorkbook(Desktop& desktop, QWidget* parent)
{
    // Excel workbooks first; the second entry lists every format the workbook reader takes.
    return FileDialog(desktop, parent, 0, QStringLiteral("请选择文件"),
                      QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|"
                                     "所有支持的表格 (*.xls *.xlsx *.xlsm *.ods *.csv)|"
                                     "*.xls;*.xlsx;*.xlsm;*.ods;*.csv|"));
}

void closeQuitRelease(SpreadsheetBinding& binding)
{
    if (xl::Application* app = binding.SpreadsheetApp()) {
        app->workbooks().close();
        app->Quit();
    }
    binding.releaseSpreadsheetApp();
}

void quitCloseRelease(SpreadsheetBinding& binding)
{
    if (xl::Application* app = binding.SpreadsheetApp()) {
        app->Quit();
        app->workbooks().close();
    }
    binding.releaseSpreadsheetApp();
}

void abandon(SpreadsheetBinding& binding) noexcept
{
    if (xl::Application* app = binding.SpreadsheetApp())
        NameImport::abandon(*app);
    binding.releaseSpreadsheetApp();
}

NameImportResult readNamePool(SpreadsheetBinding& binding, const QString& path, NameList::Extent extent,
                              int attempts)
{
    NameImportResult out;
    try {
        xl::Application& app = binding.ConnectSpreadsheet();
        out = NameImport::read(app, path, extent, attempts);
    } catch (const std::exception& e) {
        // The assignment from read never happened, so out keeps its default fields apart from
        // outcome and message. The early return skips the plain release below, since abandon has
        // already released.
        abandon(binding);
        out.outcome = NameImportResult::Outcome::Failed;
        out.message = NameImport::readFailure(path, e);
        return out;
    }
    // Only the release is left here. Whatever outcome read reported, NoData included, is passed
    // back unchanged.
    binding.releaseSpreadsheetApp();
    return out;
}

} // namespace SheetCalls
