#include "gui/names/sheetcalls.h"

#include "core/spreadsheet/automation.h"
#include "gui/desktop.h"
#include "gui/shell.h"
#include "gui/spreadsheet/binding.h"
#include "gui/spreadsheet/filedialog.h"

#include <QDir>
#include <new>

namespace SheetCalls {

QString chooseWorkbook(Shell& shell, QWidget* parent)
{
    return FileDialog(shell.desktop(), parent, 0, QStringLiteral("请选择文件"),
                      QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|"));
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
    if (xl::Application* app = binding.SpreadsheetApp()) {
        try {
            app->workbooks().close();
        } catch (...) {
        }
        try {
            app->Quit();
        } catch (...) {
        }
    }
    binding.releaseSpreadsheetApp();
}

QString reasonOf(const std::exception& error)
{
    if (const auto* automation = dynamic_cast<const xl::AutomationError*>(&error))
        return automation->description.isEmpty() ? QStringLiteral("错误代码 %1").arg(automation->number)
                                                 : automation->description;
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("内存不足");
    return QString::fromLocal8Bit(error.what());
}

QString readFailure(const QString& path, const std::exception& error)
{
    const QString reason = reasonOf(error);
    return QStringLiteral("无法读取工作簿“%1”。\n原因：%2").arg(QDir::toNativeSeparators(path), reason);
}

PoolRead readNamePool(SpreadsheetBinding& binding, const QString& path, NameList::Extent extent, int attempts)
{
    PoolRead out;
    try {
        xl::Application& app = binding.ConnectSpreadsheet();
        app.setVisible(false);
        xl::Workbook& book = app.workbooks().Open(path);
        const xl::Worksheet& sheet = book.Worksheets(1);
        const int rows = NameList::dataRows(sheet, extent);
        if (rows < 1) {
            quitCloseRelease(binding);
            out.outcome = PoolRead::Outcome::NoData;
            return out;
        }
        for (int attempt = 1;; ++attempt) {
            try {
                out.rows = NameList::readRows(sheet, rows);
                break;
            } catch (const xl::AutomationError&) {
                if (attempt >= attempts)
                    throw;
            }
        }
        closeQuitRelease(binding);
        out.outcome = PoolRead::Outcome::Read;
    } catch (const std::exception& e) {
        abandon(binding);
        out.rows.clear();
        out.outcome = PoolRead::Outcome::Failed;
        out.message = readFailure(path, e);
    }
    return out;
}

} // namespace SheetCalls
