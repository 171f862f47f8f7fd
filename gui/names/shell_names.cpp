#include "gui/shell.h"

#include "core/names/entrylist.h"
#include "core/settings/settingsstore.h"
#include "core/spreadsheet/automation.h"
#include "gui/desktop.h"
#include "gui/main/mainwindow.h"
#include "gui/names/loadingnotice.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/promptwindow.h"
#include "gui/names/sheetcalls.h"
#include "gui/spreadsheet/binding.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTimer>
#include <memory>
#include <utility>

// Import, reload, template and the privileged settings.

namespace {

const QString kNoData = QStringLiteral("您所选择的基础数据表没有数据，请输入数据或是核对后再试！");
const QString kNoChoice = QStringLiteral("您未选择基础数据表！");

// Freeing a whole sheet's worth of old rows and items takes as long as counting the new groups;
// it waits until the import's click has been answered.
template <class T> void releaseLater(T&& old)
{
    QTimer::singleShot(0, qApp, [held = std::make_shared<std::decay_t<T>>(std::forward<T>(old))] {});
}

void replacePools(DrawState& state, std::vector<Entry> rows)
{
    releaseLater(std::exchange(state.NamePool, {}));
    releaseLater(std::exchange(state.GroupPool, {}));
    state.rebuildPools(std::move(rows));
}

// Item k of the group selector is group k; item 0 is the whole pool. All items go in at once, as
// one list model: a sheet with a group on every row gives tens of thousands of items, which one
// by one would cost more than reading the sheet.
void fillGroupSelector(QComboBox* zb, const QStringList& groups)
{
    const QSignalBlocker quiet(zb);
    QStringList items;
    items.reserve(groups.size() + 1);
    items << QStringLiteral("全部") << groups;
    QAbstractItemModel* old = zb->model();
    if (old && old->parent() == zb)
        old->setParent(nullptr);
    zb->setModel(new QStringListModel(items, zb));
    if (old && !old->parent())
        old->deleteLater();
    zb->setCurrentIndex(0);
}

} // namespace

void Shell::showPrompt()
{
    auto* w = single<PromptWindow>(QStringLiteral("提示"), [this] { return new PromptWindow(*this); });
    w->show();
    w->raise();
    w->activateWindow();
}

void Shell::showPrivileged()
{
    auto* w =
        single<PrivilegedWindow>(QStringLiteral("特权设置"), [this] { return new PrivilegedWindow(*this); });
    w->show();
    w->raise();
    w->activateWindow();
}

void Shell::importNamePool(ImportWay way)
{
    if (way == ImportWay::Prompt) {
        if (QWidget* prompt = window(QStringLiteral("提示")))
            prompt->close();
    }
    // The menu import sees the rows below the last group too; the prompt import stops at column A.
    const NameList::Extent extent =
        way == ImportWay::Menu ? NameList::Extent::LongerColumn : NameList::Extent::ColumnA;
    // A reading that fails is tried once more on the menu's way.
    const int attempts = way == ImportWay::Menu ? 2 : 1;

    // Nothing of the draw state changes until a workbook has been read completely.
    ScopedNotice notice;
    QString path;
    SheetCalls::PoolRead read;
    for (;;) {
        path = SheetCalls::chooseWorkbook(*this, mainWindow());
        if (path.isEmpty()) {
            notice.close();
            m_desktop.message(mainWindow(), kNoChoice);
            return;
        }
        notice.showLoading(*this);
        read = SheetCalls::readNamePool(*m_spreadsheet, path, extent, attempts);
        if (read.outcome == SheetCalls::PoolRead::Outcome::NoData) {
            // The notice stays up while the dialog asks again.
            m_desktop.message(mainWindow(), kNoData);
            continue;
        }
        if (read.outcome == SheetCalls::PoolRead::Outcome::Failed) {
            notice.close();
            m_desktop.message(mainWindow(), read.message);
            return;
        }
        break;
    }

    notice.close();
    // A main window loaded here resets its counters first, so the import's values stand last.
    MainWindow* main = showMain();
    // A draw still rolling would stop on a position of the pool being replaced.
    main->abandonDraw();
    m_state.WorkbookPath = path;
    replacePools(m_state, std::move(read.rows));
    m_state.GroupDrawCount.assign(static_cast<std::size_t>(m_state.groupCount()), 0);
    if (way == ImportWay::Menu) {
        // The stored preset list is in force again; the exclusions wait for the next 确定 of the
        // privileged settings. Entries without ":" were refused when typed, so they can only
        // come from a hand-edited store: they are stepped over.
        const QString preset = m_settings.read(QStringLiteral("cxmd"));
        if (preset.isEmpty()) {
            m_state.PresetCount = 0;
        } else {
            m_state.PresetList = ParseEntryList(preset).entries;
            m_state.PresetCount = static_cast<std::int32_t>(m_state.PresetList.size());
        }
        m_state.ExcludeCount = 0;
    }
    fillGroupSelector(main->zb, m_state.GroupIndex);
    main->开始->setEnabled(true);
}

void Shell::reloadNamePool()
{
    MainWindow* main = mainWindow();
    if (m_state.WorkbookPath.isEmpty()) {
        m_desktop.message(main, QStringLiteral("未获得基础数据文件路径，请先导入基础数据！"));
        return;
    }

    ScopedNotice notice;
    notice.showReloading(*this);
    SheetCalls::PoolRead read =
        SheetCalls::readNamePool(*m_spreadsheet, m_state.WorkbookPath, NameList::Extent::ColumnA, 1);
    notice.close();
    // The display, the drawn list and the pools stay as they were unless the reading succeeded.
    if (read.outcome == SheetCalls::PoolRead::Outcome::NoData) {
        m_desktop.message(main, kNoData);
        return;
    }
    if (read.outcome == SheetCalls::PoolRead::Outcome::Failed) {
        m_desktop.message(main, read.message);
        return;
    }

    if (main)
        main->abandonDraw();
    const QStringList groupsBefore = m_state.GroupIndex;
    replacePools(m_state, std::move(read.rows));
    // The stop counters are kept; a group that is new since the import starts at 0, so that a
    // stop with it selected has a counter to add to.
    if (m_state.GroupDrawCount.size() < static_cast<std::size_t>(m_state.groupCount()))
        m_state.GroupDrawCount.resize(static_cast<std::size_t>(m_state.groupCount()), 0);

    // The reload is the click of 重置, so the main window is there; without it the pools are
    // all there is to renew.
    if (!main)
        return;
    main->xm->clear();
    main->xsjg->clear();
    // An item's text must name the group it selects.
    if (m_state.GroupIndex != groupsBefore)
        fillGroupSelector(main->zb, m_state.GroupIndex);
    main->开始->setEnabled(true);
    main->ksts->setVisible(true);
}

void Shell::exportTemplate(ImportWay way)
{
    if (way == ImportWay::Prompt) {
        if (QWidget* prompt = window(QStringLiteral("提示")))
            prompt->close();
    }
    try {
        xl::Application& app = m_spreadsheet->ConnectSpreadsheet();
        xl::Workbook& book = app.workbooks().Add();
        app.setVisible(true);
        xl::Worksheet& sheet = book.Sheets(1);
        sheet.setName(QStringLiteral("基础数据"));
        sheet.setCells(1, 1, QStringLiteral("组别/类别"));
        sheet.setCells(1, 2, QStringLiteral("姓名/代码"));
        sheet.formatColumns(QStringLiteral("A:B"), 30, 18, xl::xlCenter, xl::xlCenter);
        sheet.setRowHeight(QStringLiteral("1:65536"), 30);
    } catch (const std::exception& e) {
        SheetCalls::abandon(*m_spreadsheet);
        m_desktop.message(mainWindow(),
                          QStringLiteral("无法创建基础数据模板：%1").arg(SheetCalls::reasonOf(e)));
        return;
    }
    if (way == ImportWay::Prompt) {
        // The workbook goes to the user before the program ends; nothing runs after exitNow.
        if (xl::Application* app = m_spreadsheet->SpreadsheetApp())
            app->handOver();
        m_desktop.exitNow(0);
    }
}
