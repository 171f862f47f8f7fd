#include "gui/names/presetimport.h"

#include "core/names/namelist.h"
#include "core/spreadsheet/automation.h"
#include "gui/desktop.h"
#include "gui/main/mainwindow.h"
#include "gui/names/loadingnotice.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/rangeimportwindow.h"
#include "gui/names/sheetcalls.h"
#include "gui/shell.h"
#include "gui/spreadsheet/binding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

void hideBoth(Shell& shell)
{
    if (MainWindow* main = shell.mainWindow())
        main->hide();
    if (QWidget* privileged = shell.window(QStringLiteral("特权设置")))
        privileged->hide();
}

PrivilegedWindow* showBoth(Shell& shell)
{
    shell.showMain();
    shell.showPrivileged();
    return qobject_cast<PrivilegedWindow*>(shell.window(QStringLiteral("特权设置")));
}

} // namespace

void ImportPresetList(Shell& shell)
{
    hideBoth(shell);
    const QString path = SheetCalls::chooseWorkbook(shell, nullptr);
    if (path.isEmpty()) {
        shell.desktop().message(nullptr, QStringLiteral("您未选择基础数据表！"));
        showBoth(shell);
        return;
    }

    ScopedNotice notice;
    notice.showLoading(shell);
    SpreadsheetBinding& binding = shell.spreadsheet();
    QStringList sheets;
    try {
        xl::Application& app = binding.ConnectSpreadsheet();
        app.setVisible(true);
        xl::Workbook& book = app.workbooks().Open(path);
        for (int i = 1, n = book.SheetsCount(); i <= n; ++i)
            sheets << book.Sheets(i).Name();
    } catch (const std::exception& e) {
        SheetCalls::abandon(binding);
        notice.close();
        shell.desktop().message(nullptr, SheetCalls::readFailure(path, e));
        showBoth(shell);
        return;
    }
    // Only a workbook that opened becomes the one the reload reads.
    shell.state().WorkbookPath = path;
    notice.close();

    auto* window = shell.single<RangeImportWindow>(QStringLiteral("导入信息"),
                                                   [&] { return new RangeImportWindow(shell); });
    window->setSheetNames(sheets);
    window->show();
    window->raise();
    window->activateWindow();
}

void ImportPresetList(Shell& shell, RangeImportWindow& window)
{
    Desktop& desktop = shell.desktop();
    const QString sheetName = window.bm->currentText();
    const std::optional<int> column = NameList::parsePosition(window.lh->text());
    const std::optional<int> row = NameList::parsePosition(window.hh->text());
    if (!column || !row) {
        desktop.message(&window,
                        QStringLiteral("名单开始的列数和行数须是1到32766之间的整数，请核对后再试！"));
        return;
    }
    if (!window.sheetNames().contains(sheetName)) {
        desktop.message(&window,
                        QStringLiteral("工作簿中没有名为“%1”的工作表，请从列表中选择！").arg(sheetName));
        return;
    }
    window.unload();

    ScopedNotice notice;
    notice.showLoading(shell);
    SpreadsheetBinding& binding = shell.spreadsheet();
    const QString path = shell.state().WorkbookPath;
    std::optional<QString> text;
    try {
        xl::Application* app = binding.SpreadsheetApp();
        if (!app)
            app = &binding.ConnectSpreadsheet();
        app->Quit();
        app->workbooks().close();
        app->setVisible(false);
        xl::Workbook& book = app->workbooks().Open(path);
        const xl::Worksheet& sheet = book.Worksheets(sheetName);
        text = NameList::readEntryRange(sheet, *row, *column);
        if (!text) {
            desktop.message(nullptr,
                            QStringLiteral("您所指定的工作表区域没有数据，请正确选择或是核对后再试！"));
            SheetCalls::quitCloseRelease(binding);
        } else {
            SheetCalls::closeQuitRelease(binding);
        }
    } catch (const std::exception& e) {
        SheetCalls::abandon(binding);
        text.reset();
        notice.close();
        desktop.message(nullptr, SheetCalls::readFailure(path, e));
    }
    notice.close();
    PrivilegedWindow* privileged = showBoth(shell);
    if (text && privileged)
        privileged->cxmd->setPlainText(*text);
}

void CancelPresetImport(Shell& shell)
{
    SheetCalls::abandon(shell.spreadsheet());
    showBoth(shell);
}
