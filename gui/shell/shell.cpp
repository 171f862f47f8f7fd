#include "gui/shell/shell.h"

#include "core/journal/replay.h"
#include "core/names/entrylist.h"
#include "core/names/nameimport.h"
#include "core/names/namelist.h"
#include "core/settings/settingsstore.h"
#include "core/spreadsheet/automation.h"
#include "gui/desktop.h"
#include "gui/info/aboutwindow.h"
#include "gui/info/contactwindow.h"
#include "gui/info/helpwindow.h"
#include "gui/info/noticewindow.h"
#include "gui/main/mainwindow.h"
#include "gui/names/loadingnotice.h"
#include "gui/names/presetimport.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/promptwindow.h"
#include "gui/names/rangeimportwindow.h"
#include "gui/names/sheetcalls.h"
#include "gui/settings/appearance.h"
#include "gui/settings/settingswindow.h"
#include "gui/spreadsheet/binding.h"
#include "gui/spreadsheet/startupsplash.h"
#include "gui/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

const QString kNoData = QStringLiteral("您所选择的基础数据表没有数据，请输入数据或是核对后再试！");
const QString kNoChoice = QStringLiteral("您未选择基础数据表！");

// Freeing a whole sheet's worth of old rows and their texts takes as long as counting the new
// groups; it waits until the import's click has been answered.
template <class T> void releaseLater(T&& old)
{
    QTimer::singleShot(0, qApp, [held = std::make_shared<std::decay_t<T>>(std::forward<T>(old))] {});
}

void replacePools(DrawState& state, std::vector<Entry> rows)
{
    // The group pools hold row numbers only: the rebuild writes over them in place.
    releaseLater(std::exchange(state.NamePool, {}));
    state.rebuildPools(std::move(rows));
}

// What the settings window starts from: the main window's texts, fonts and colours as it shows
// them; nothing while it is unloaded.
std::optional<SettingsWindow::MainLook> mainLook(const MainWindow* main)
{
    if (!main)
        return std::nullopt;
    const auto font = [](const QWidget* control) {
        return SettingsWindow::MainLook::Font{control->font(), Appearance::colourValue(control)};
    };
    return SettingsWindow::MainLook{main->titleLabel->text(), main->windowTitle(), font(main->titleLabel),
                                    font(main->nameDisplay), font(main->resultList)};
}

} // namespace

// Sees the shell's windows hidden or closed and has the shell check, once the handler that did
// it has returned, whether anything of the program is left.
class WindowWatch final : public QObject
{
public:
    explicit WindowWatch(Shell& shell) : m_shell(shell) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow() && !m_pending) {
            m_pending = true;
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                m_shell.endWhenNothingIsLeft();
            });
        }
        return false;
    }

private:
    Shell& m_shell;
    bool m_pending = false;
};

// Shows a notice window ("启动页面" or "重新加载") while a workbook is read, for as long as it lives.
class ScopedNotice final
{
    Q_DISABLE_COPY_MOVE(ScopedNotice)
public:
    explicit ScopedNotice(Shell& shell) : m_shell(shell) {}
    ~ScopedNotice() { dismiss(); }

    void open(WindowKey key)
    {
        if (m_key)
            return;
        m_key = key;
        QWidget* w = m_shell.loadWindow(key);
        w->show();
        w->raise();
    }
    void dismiss()
    {
        if (m_key)
            m_shell.unloadWindow(*std::exchange(m_key, std::nullopt));
    }

private:
    Shell& m_shell;
    std::optional<WindowKey> m_key;
};

Shell::Shell(Desktop& desktop, SettingsStore& settings, RandomSource& random, const QString& journalFolder)
    : m_desktop(desktop), m_settings(settings), m_random(random),
      m_spreadsheet(std::make_unique<SpreadsheetBinding>(desktop)),
      m_journal(journalFolder.isEmpty() ? Journal::userFolder() : journalFolder),
      m_context{m_state, m_desktop, m_settings, m_random, *m_spreadsheet, m_journal},
      m_windowWatch(std::make_unique<WindowWatch>(*this))
{
}

Shell::~Shell()
{
    // The normal end of the program: the draw session is closed, so the next start does not
    // offer to resume it.
    m_journal.endSession(m_desktop.now());
    for (auto& [key, w] : m_windows)
        delete w.data();
}

QWidget* Shell::findWindow(WindowKey key) const
{
    const auto it = m_windows.find(key);
    return it == m_windows.end() ? nullptr : it->second.data();
}

MainWindow* Shell::mainWindow() const
{
    return qobject_cast<MainWindow*>(findWindow(WindowKey::Main));
}

QWidget* Shell::loadWindow(WindowKey key)
{
    QPointer<QWidget>& slot = m_windows[key];
    if (!slot) {
        slot = createWindow(key);
        slot->installEventFilter(m_windowWatch.get());
    }
    return slot.data();
}

// Each window is created here with its requests answered: no window knows another.
QWidget* Shell::createWindow(WindowKey key)
{
    switch (key) {
    case WindowKey::Splash:
        return new StartupSplash;
    case WindowKey::Main: {
        auto* w = new MainWindow(m_context);
        QObject::connect(w, &MainWindow::windowRequested, w, [this](WindowKey k) { bringUp(k); });
        QObject::connect(w, &MainWindow::importRequested, w, [this] { importNamePool(ImportWay::Menu); });
        QObject::connect(w, &MainWindow::templateRequested, w, [this] { exportTemplate(ImportWay::Menu); });
        QObject::connect(w, &MainWindow::reloadRequested, w, [this] { reloadNamePool(); });
        QObject::connect(w, &MainWindow::exitCountdownEnded, w, [this] { finishExit(); });
        return w;
    }
    case WindowKey::Prompt: {
        auto* w = new PromptWindow(m_context);
        QObject::connect(w, &PromptWindow::importRequested, w, [this] { importNamePool(ImportWay::Prompt); });
        QObject::connect(w, &PromptWindow::templateRequested, w,
                         [this] { exportTemplate(ImportWay::Prompt); });
        return w;
    }
    case WindowKey::Privileged: {
        auto* w = new PrivilegedWindow(m_context);
        QObject::connect(w, &PrivilegedWindow::presetImportRequested, w, [this] { startPresetImport(); });
        QObject::connect(w, &PrivilegedWindow::windowRequested, w, [this](WindowKey k) { bringUp(k); });
        return w;
    }
    case WindowKey::RangeImport: {
        auto* w = new RangeImportWindow(m_context);
        QObject::connect(w, &RangeImportWindow::rangeChosen, w,
                         [this](const PresetRange& range) { finishPresetImport(range); });
        QObject::connect(w, &RangeImportWindow::cancelled, w, [this] { cancelPresetImport(); });
        return w;
    }
    case WindowKey::Loading:
        return new LoadingNotice(QStringLiteral("启动页面"), QStringLiteral("正在加载数据，请稍等……"));
    case WindowKey::Reloading:
        return new LoadingNotice(QStringLiteral("重新加载"), QStringLiteral("数据重新加载中，请稍等……"));
    case WindowKey::Settings: {
        auto* w = new SettingsWindow(m_context, mainLook(mainWindow()));
        QObject::connect(w, &SettingsWindow::saved, w, [this] { rebuildMain(); });
        QObject::connect(w, &SettingsWindow::windowRequested, w, [this](WindowKey k) { bringUp(k); });
        return w;
    }
    case WindowKey::About:
        return new AboutWindow(m_desktop);
    case WindowKey::Help:
        return new HelpWindow;
    case WindowKey::Contact:
        return new ContactWindow;
    case WindowKey::Notice:
        return new NoticeWindow(m_desktop);
    }
    Q_UNREACHABLE();
}

void Shell::unloadWindow(WindowKey key)
{
    const auto it = m_windows.find(key);
    if (it == m_windows.end())
        return;
    // The windows unloaded here have no handler that could be running, so they go at once.
    QWidget* w = it->second.data();
    m_windows.erase(it);
    delete w;
}

void Shell::centreOnMain(QWidget* w) const
{
    const MainWindow* main = mainWindow();
    if (!main || !main->isVisible())
        return;
    QRect placed(QPoint(), w->size());
    placed.moveCenter(main->frameGeometry().center());
    // Over the main window's middle, but on the screen.
    if (const QScreen* screen = main->screen()) {
        const QRect available = screen->availableGeometry();
        placed.moveLeft(std::clamp(placed.left(), available.left(),
                                   std::max(available.left(), available.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), available.top(),
                                  std::max(available.top(), available.bottom() - placed.height() + 1)));
    }
    w->move(placed.topLeft());
}

void Shell::endWhenNothingIsLeft()
{
    // Dialogs and message boxes count as well: a window hidden while one is up is not the end.
    const QWidgetList all = QApplication::topLevelWidgets();
    for (const QWidget* w : all)
        if (w->isVisible())
            return;
    // The main window hidden by 关 闭 waits for its countdown to bring up the notice window.
    if (const MainWindow* main = mainWindow(); main && main->exitTimer->isEnabled())
        return;
    m_desktop.quit();
}

void Shell::bringUp(WindowKey key)
{
    switch (key) {
    case WindowKey::Main:
        showMain();
        return;
    case WindowKey::About:
    case WindowKey::Help:
    case WindowKey::Contact:
        static_cast<InfoPage*>(loadWindow(key))->bringUp();
        return;
    case WindowKey::Notice:
    case WindowKey::Splash:
    case WindowKey::Loading:
    case WindowKey::Reloading: {
        // Windows that only inform: they come to the front without taking the keyboard.
        QWidget* w = loadWindow(key);
        w->show();
        w->raise();
        return;
    }
    case WindowKey::Prompt:
    case WindowKey::Privileged:
    case WindowKey::RangeImport:
    case WindowKey::Settings:
        break;
    }
    QWidget* w = loadWindow(key);
    // The prompt and the privileged settings belong to the main window: they come up over its
    // middle, not wherever the window manager would leave them.
    if ((key == WindowKey::Prompt || key == WindowKey::Privileged) && !w->isVisible())
        centreOnMain(w);
    w->show();
    w->raise();
    w->activateWindow();
}

void Shell::startUp()
{
    // The splash is painted before the detection blocks the thread, and goes away whatever the
    // detection does.
    {
        QWidget* splash = loadWindow(WindowKey::Splash);
        splash->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        splash->repaint();
        struct Unload
        {
            Shell& shell;
            ~Unload() { shell.unloadWindow(WindowKey::Splash); }
        } unloadSplash{*this};
        spreadsheet().DetectSpreadsheetApp();
    }
    showMain();
    // Asked once the main window is on the screen, not over the splash.
    QTimer::singleShot(0, mainWindow(), [this] { offerResume(); });
}

void Shell::offerResume()
{
    MainWindow* main = mainWindow();
    const Journal::Recovery found = m_journal.recover(m_desktop.now());
    for (const QString& problem : found.problems)
        m_desktop.message(main, problem);
    if (!found.unfinished)
        return;
    const JournalSession& session = *found.unfinished;
    const QString question =
        QStringLiteral("上次抽签未正常结束（已抽中 %1 人），是否恢复？").arg(session.results.size());
    if (m_desktop.question(main, question))
        resume(session);
    else
        m_journal.close(session, m_desktop.now());
}

// The same workbook is read again as the menu's import reads it, with its messages; the
// session's results then stand again, in the draw state and in the drawn list.
void Shell::resume(const JournalSession& session)
{
    ScopedNotice notice(*this);
    notice.open(WindowKey::Loading);
    NameImportResult read =
        SheetCalls::readNamePool(*m_spreadsheet, session.workbook, NameList::Extent::LongerColumn, 2);
    notice.dismiss();
    if (read.outcome == NameImportResult::Outcome::NoData)
        m_desktop.message(mainWindow(), kNoData);
    else if (read.outcome == NameImportResult::Outcome::Failed)
        m_desktop.message(mainWindow(), read.message);
    else
        applyImport(session.workbook, std::move(read), ImportWay::Menu);
    m_journal.resume(session);
    if (!m_state.WorkbookPath.isEmpty())
        replayResults(m_state, m_journal.results());
    showMain()->restoreResults(m_journal.results());
}

MainWindow* Shell::showMain()
{
    auto* w = static_cast<MainWindow*>(loadWindow(WindowKey::Main));
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void Shell::unloadMain()
{
    if (MainWindow* w = mainWindow()) {
        // A draw still rolling ends without a result; nothing of it may tick on.
        w->abandonDraw();
        w->hide();
        unloadWindow(WindowKey::Main);
    }
}

void Shell::importNamePool(ImportWay way)
{
    if (way == ImportWay::Prompt) {
        if (QWidget* prompt = findWindow(WindowKey::Prompt))
            prompt->close();
    }
    // The menu import sees the rows below the last group too; the prompt import stops at column A.
    const NameList::Extent extent =
        way == ImportWay::Menu ? NameList::Extent::LongerColumn : NameList::Extent::ColumnA;
    // A reading that fails is tried once more on the menu's way.
    const int attempts = way == ImportWay::Menu ? 2 : 1;

    // Nothing of the draw state changes until a workbook has been read completely.
    ScopedNotice notice(*this);
    QString path;
    NameImportResult read;
    for (;;) {
        path = SheetCalls::chooseWorkbook(m_desktop, mainWindow());
        if (path.isEmpty()) {
            notice.dismiss();
            m_desktop.message(mainWindow(), kNoChoice);
            return;
        }
        notice.open(WindowKey::Loading);
        read = SheetCalls::readNamePool(*m_spreadsheet, path, extent, attempts);
        if (read.outcome == NameImportResult::Outcome::NoData) {
            // The notice stays up while the dialog asks again.
            m_desktop.message(mainWindow(), kNoData);
            continue;
        }
        if (read.outcome == NameImportResult::Outcome::Failed) {
            notice.dismiss();
            m_desktop.message(mainWindow(), read.message);
            return;
        }
        break;
    }

    notice.dismiss();
    m_journal.beginSession(path, m_desktop.now());
    applyImport(path, std::move(read), way);
}

void Shell::applyImport(const QString& path, NameImportResult read, ImportWay way)
{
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
        const QString preset = m_settings.read(SettingKey::PresetList);
        if (preset.isEmpty())
            m_state.PresetCount = 0;
        else
            m_state.RestartPresets(ParseEntryList(preset).entries);
        m_state.ExcludeCount = 0;
    }
    main->applyNamePool(MainWindow::PoolChange::Imported, m_state.GroupIndex);
}

void Shell::reloadNamePool()
{
    MainWindow* main = mainWindow();
    if (m_state.WorkbookPath.isEmpty()) {
        m_desktop.message(main, QStringLiteral("未获得基础数据文件路径，请先导入基础数据！"));
        return;
    }

    ScopedNotice notice(*this);
    notice.open(WindowKey::Reloading);
    NameImportResult read =
        SheetCalls::readNamePool(*m_spreadsheet, m_state.WorkbookPath, NameList::Extent::ColumnA, 1);
    notice.dismiss();
    // The display, the drawn list and the pools stay as they were unless the reading succeeded.
    if (read.outcome == NameImportResult::Outcome::NoData) {
        m_desktop.message(main, kNoData);
        return;
    }
    if (read.outcome == NameImportResult::Outcome::Failed) {
        m_desktop.message(main, read.message);
        return;
    }

    if (main)
        main->abandonDraw();
    m_journal.beginSession(m_state.WorkbookPath, m_desktop.now());
    const QStringList groupsBefore = m_state.GroupIndex;
    replacePools(m_state, std::move(read.rows));
    // The stop counters are kept; a group that is new since the import starts at 0, so that a
    // stop with it selected has a counter to add to.
    if (m_state.GroupDrawCount.size() < static_cast<std::size_t>(m_state.groupCount()))
        m_state.GroupDrawCount.resize(static_cast<std::size_t>(m_state.groupCount()), 0);

    // The reload is the click of 重置, so the main window is there; without it the pools are
    // all there is to renew.
    if (main)
        main->applyNamePool(m_state.GroupIndex != groupsBefore ? MainWindow::PoolChange::ReloadedNewGroups
                                                               : MainWindow::PoolChange::Reloaded,
                            m_state.GroupIndex);
}

void Shell::exportTemplate(ImportWay way)
{
    try {
        xl::Application& app = m_spreadsheet->ConnectSpreadsheet();
        xl::Workbook& book = app.workbooks().Add();
        app.setVisible(true);
        NameList::writeTemplate(book.Sheets(1));
    } catch (const std::exception& e) {
        SheetCalls::abandon(*m_spreadsheet);
        m_desktop.message(mainWindow(),
                          QStringLiteral("无法创建基础数据模板：%1").arg(NameImport::reasonOf(e)));
        return;
    }
    if (way == ImportWay::Prompt) {
        // The program ends only with the template in the user's hands; nothing runs after
        // exitNow. A save that was cancelled or failed has been reported, and 提示 stays.
        xl::Application* app = m_spreadsheet->SpreadsheetApp();
        if (!app || !app->handOver())
            return;
        if (QWidget* prompt = findWindow(WindowKey::Prompt))
            prompt->close();
        // Ending at once is the user's choice, not a crash: the session ends normally.
        m_journal.endSession(m_desktop.now());
        m_desktop.exitNow(0);
    }
}

// While the range of the preset list is asked for, the main window and 特权设置 are hidden and
// the workbook is open in the visible application.
void Shell::hidePresetImportWindows()
{
    if (QWidget* main = findWindow(WindowKey::Main))
        main->hide();
    if (QWidget* privileged = findWindow(WindowKey::Privileged))
        privileged->hide();
}

void Shell::showPresetImportWindows()
{
    showMain();
    bringUp(WindowKey::Privileged);
}

void Shell::startPresetImport()
{
    hidePresetImportWindows();
    const QString path = SheetCalls::chooseWorkbook(m_desktop, nullptr);
    if (path.isEmpty()) {
        m_desktop.message(nullptr, kNoChoice);
        showPresetImportWindows();
        return;
    }

    ScopedNotice notice(*this);
    notice.open(WindowKey::Loading);
    const PresetImport::Opened opened = PresetImport::openWorkbook(*m_spreadsheet, path);
    notice.dismiss();
    if (!opened.failure.isEmpty()) {
        m_desktop.message(nullptr, opened.failure);
        showPresetImportWindows();
        return;
    }
    // The range's own workbook: the name list's (WorkbookPath, read again by 重置) stays.
    m_presetWorkbook = path;

    auto* rangeWindow = static_cast<RangeImportWindow*>(loadWindow(WindowKey::RangeImport));
    rangeWindow->setSheetNames(opened.sheets);
    bringUp(WindowKey::RangeImport);
}

void Shell::finishPresetImport(const PresetRange& range)
{
    // 导入信息 has closed itself once its entries were taken.
    m_windows.erase(WindowKey::RangeImport);
    ScopedNotice notice(*this);
    notice.open(WindowKey::Loading);
    const PresetImport::Read read = PresetImport::readRange(*m_spreadsheet, m_presetWorkbook, range);
    notice.dismiss();
    if (!read.message.isEmpty())
        m_desktop.message(nullptr, read.message);
    showPresetImportWindows();
    auto* privileged = qobject_cast<PrivilegedWindow*>(findWindow(WindowKey::Privileged));
    if (read.entries && privileged)
        privileged->setPresetList(*read.entries);
}

void Shell::cancelPresetImport()
{
    m_windows.erase(WindowKey::RangeImport);
    SheetCalls::abandon(*m_spreadsheet);
    showPresetImportWindows();
}

void Shell::rebuildMain()
{
    unloadMain();
    QWidget* main = showMain();
    m_state.WorkbookPath.clear();
    m_desktop.message(main, QStringLiteral("设置成功，请重新导入数据，才能运行！"));
}

void Shell::finishExit()
{
    // The main window goes even when the notice cannot be shown.
    try {
        bringUp(WindowKey::Notice);
    } catch (const std::exception&) {
    }
    unloadMain();
}
