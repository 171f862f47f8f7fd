// Import, reload and template against an in-memory spreadsheet application: what reaches the
// draw state and the main window, the order of the object-model calls, and every failure.
#include "core/names/entrylist.h"
#include "core/settings/settingsstore.h"
#include "namedataworld.h"

#include <QDir>
#include <QLabel>
#include <memory>

using Way = ImportWay;
using Rows = std::vector<std::pair<QString, QString>>;
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Rows)

namespace {

// kNoData is the message expected when a chosen workbook yields no entry. The empty-sheet test
// matches it exactly, and the failed-reload test checks that the message contains it.
const QString kNoData = QStringLiteral("您所选择的基础数据表没有数据，请输入数据或是核对后再试！");
// kNoChoice is the message expected when the file dialog is answered with an empty path, which the
// tests use as a cancelled choice.
const QString kNoChoice = QStringLiteral("您未选择基础数据表！");
// kFirst and kSecond are paths the fake spreadsheet application is told about. kSecond is the
// replacement workbook in some tests and the workbook that fails in others.
const QString kFirst = QStringLiteral("/data/first.xlsx");
const QString kSecond = QStringLiteral("/data/second.xlsx");

// Five (group, name) rows whose groups appear first in the order 一组, 二组, 三组 with 2, 2 and 1 names.
// That is where the expected GroupRemaining {2,2,1}, MaxGroupSize 2 and five-entry pool come from.
const Rows kClass{{"一组", "张华"}, {"二组", "小李"}, {"一组", "王五"}, {"三组", "赵六"}, {"二组", "钱七"}};

// Flattens entries into "group:name" strings in vector order, so a QCOMPARE on pools checks both
// the contents and the order, and prints readable values on failure.
QStringList names(const std::vector<Entry>& entries)
{
    QStringList out;
    for (const Entry& e : entries)
        out << e.group + u':' + e.name;
    return out;
}

// Everything an import or a reload may change, to show that a failed one changed nothing.
struct Snapshot
{
    // Every captured value is stored in the snapshot's own members at construction, so later
    // changes to the world do not alter it. It covers the draw state's path, pool and counters,
    // plus the selector items and index, the display and result texts, and whether start is
    // enabled.
    explicit Snapshot(NameDataWorld& w)
        : path(w.state().WorkbookPath), pool(names(w.state().NamePool)), remaining(w.state().PoolRemaining),
          groups(w.state().GroupIndex), groupRemaining(w.state().GroupRemaining),
          counts(w.state().GroupDrawCount), presetCount(w.state().PresetCount),
          excludeCount(w.state().ExcludeCount), groupItems(w.groupItems()),
          groupIndex(w.main->groupSelector->currentIndex()), display(w.main->nameDisplay->text()),
          resultList(w.main->resultList->toPlainText()), start(w.main->startButton->isEnabled())
    {
    }
    // The defaulted comparison is memberwise, so one differing field makes the snapshots unequal.
    // The QVERIFY that uses it does not say which field differed.
    bool operator==(const Snapshot&) const = default;
    QString path;
    QStringList pool;
    std::int32_t remaining;
    QStringList groups;
    std::vector<std::int32_t> groupRemaining, counts;
    std::int32_t presetCount, excludeCount;
    QStringList groupItems;
    int groupIndex;
    QString display, resultList;
    bool start;
};

} // namespace

// init gives each test function, and each data row, a fresh world. The import helper queues a
// dialog answer before starting an import, and cleanup checks the desktop and looks for leftover
// windows before the world is destroyed.
class TestNameData : public QObject
{
    Q_OBJECT

    std::unique_ptr<NameDataWorld> w;

    // The answer is queued before importNamePool so that the file dialog opened during the import
    // receives it. An empty path plays the part of a cancelled dialog.
    void import(Way way, const QString& path)
    {
        w->desktop().answerFile(path);
        w->shell().importNamePool(way);
    }

private Q_SLOTS:
    // A new world per run keeps state, stored settings and the fake application's log from
    // carrying over between tests.
    void init() { w = std::make_unique<NameDataWorld>(); }
    // If the stray-window QCOMPARE fails it returns early and skips reset, but the next init
    // replaces w anyway.
    void cleanup()
    {
        if (w)
            w->desktop().verifyDone();
        QCOMPARE(NameDataWorld::strayWindows(), QStringList{});
        w.reset();
    }

    // ---- import ----

    void menuImportFillsPoolGroupsAndSelector()
    {
        // The stored preset text has a middle item with no colon. The expected PresetList of two
        // entries shows that such an item is skipped during parsing.
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("组1:张华,坏条目,组2:小李"));
        // A second stored key is set here. The later check that ExcludeList is still only "x:y"
        // shows that the import does not turn this value into exclusions.
        w->env.settings->save(QStringLiteral("pcmd"), QStringLiteral("一组:张华"));
        // Exclusions and RollIndex are seeded before the import. This proves the import sets
        // ExcludeCount to 0 but keeps the list, and leaves RollIndex at 4.
        w->state().ExcludeList = {{"x", "y"}};
        w->state().ExcludeCount = 1;
        w->state().RollIndex = 4;
        w->sheets.addNameList(kFirst, kClass);

        import(Way::Menu, kFirst);

        DrawState& s = w->state();
        QCOMPARE(s.WorkbookPath, kFirst);
        // The pool keeps sheet row order, so entries of one group need not be adjacent.
        QCOMPARE(names(s.NamePool),
                 (QStringList{"一组:张华", "二组:小李", "一组:王五", "三组:赵六", "二组:钱七"}));
        QCOMPARE(s.PoolRemaining, 5);
        // Groups are indexed in the order they first appear. GroupPool[0] holds the first group's
        // names in row order.
        QCOMPARE(s.GroupIndex, (QStringList{"一组", "二组", "三组"}));
        QCOMPARE(s.GroupPool[0], (QStringList{"张华", "王五"}));
        // These are the per-group counts of kClass. MaxGroupSize is the largest of them, 2.
        QCOMPARE(s.GroupRemaining, (std::vector<std::int32_t>{2, 2, 1}));
        QCOMPARE(s.MaxGroupSize, 2);
        QCOMPARE(s.GroupDrawCount, (std::vector<std::int32_t>{0, 0, 0}));
        // The stored preset list is parsed again (the entry without ":" is stepped over); the
        // exclusions are switched off but kept.
        QCOMPARE(names(s.PresetList), (QStringList{"组1:张华", "组2:小李"}));
        QCOMPARE(s.PresetCount, 2);
        QCOMPARE(s.ExcludeCount, 0);
        QCOMPARE(names(s.ExcludeList), QStringList{"x:y"});
        QCOMPARE(s.RollIndex, 4);

        // The selector has one leading item before the groups, and the import resets it to index
        // 0.
        QCOMPARE(w->groupItems(), (QStringList{"全部", "一组", "二组", "三组"}));
        QCOMPARE(w->main->groupSelector->currentIndex(), 0);
        QVERIFY(w->main->startButton->isEnabled());
        QCOMPARE(w->desktop().messages.size(), 0);
        // Exactly one file dialog is expected, an open dialog rather than a save one, with the
        // title and filter string shown.
        QCOMPARE(w->desktop().fileCalls.size(), 1);
        QCOMPARE(w->desktop().fileCalls[0].title, QStringLiteral("请选择文件"));
        // Excel first, then every format the reader takes (.ods and .csv import as well).
        QCOMPARE(w->desktop().fileCalls[0].filters,
                 QStringLiteral("Excel (*.xls *.xlsx);;所有支持的表格 (*.xls *.xlsx *.xlsm *.ods *.csv)"));
        QVERIFY(!w->desktop().fileCalls[0].save);
        // The full application lifecycle for a successful read: connect, hide, open, close, quit,
        // release. Here close comes before Quit, unlike the rejected-workbook sequence in
        // emptySheetAsksAgain. liveApps 0 means no application instance was left behind.
        QCOMPARE(w->sheets.log,
                 (QStringList{"Connect", "Visible=false", "Open " + kFirst, "close", "Quit", "release"}));
        QCOMPARE(w->sheets.liveApps, 0);
    }

    // The notice stands while the workbook is read and is gone afterwards.
    void noticeWhileReading_data()
    {
        // Each row names the notice window's title and the label text expected inside it. Import
        // and reload use different notices.
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("text");
        QTest::newRow("import") << false << "启动页面"
                                << "正在加载数据，请稍等……";
        QTest::newRow("reload") << true << "重新加载"
                                << "数据重新加载中，请稍等……";
    }
    void noticeWhileReading()
    {
        QFETCH(bool, reload);
        QFETCH(QString, notice);
        QFETCH(QString, text);
        w->sheets.addNameList(kFirst, kClass);
        // A reload needs a workbook path, so that row imports first. It does so before the onOpen
        // hook is installed, so the import's own open is not recorded.
        if (reload)
            import(Way::Menu, kFirst);
        QStringList seen;
        // The fake calls this hook when it opens a workbook. It records the notice's Label1 text
        // if the notice is visible at that moment, and an empty string otherwise.
        w->sheets.onOpen = [&] {
            QWidget* n = w->shell().findWindow(windowKeyOf(notice));
            seen << (n && n->isVisible() ? n->findChild<QLabel*>(QStringLiteral("Label1"))->text()
                                         : QString());
        };
        if (reload)
            w->main->resetButton->click();
        else
            import(Way::Menu, kFirst);
        // One entry means exactly one open happened, and the notice was visible with the expected
        // text during it. The next check shows the window is destroyed afterwards, not only
        // hidden.
        QCOMPARE(seen, QStringList{text});
        QVERIFY(!w->shell().findWindow(windowKeyOf(notice)));
    }

    // Without a stored cxmd value the menu import sets PresetCount to 0 but leaves PresetList
    // itself untouched.
    void menuImportWithoutStoredPresetZeroesTheCount()
    {
        w->state().PresetList = {{"a", "b"}};
        w->state().PresetCount = 1;
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        QCOMPARE(w->state().PresetCount, 0);
        QCOMPARE(names(w->state().PresetList), QStringList{"a:b"});
    }

    void promptImportFromStart()
    {
        w->sheets.addNameList(kFirst, kClass);
        w->state().PresetList = {{"a", "b"}};
        w->state().PresetCount = 1;
        w->state().ExcludeList = {{"c", "d"}};
        w->state().ExcludeCount = 1;
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("x:y,z:w"));

        // 开始 before any import brings up the prompt, and nothing else.
        w->main->startButton->click();
        // Start pressed before any import opens the prompt. The button keeps its start label,
        // unlike the stop label seen once a roll is running.
        auto* prompt = w->shell().findWindow(WindowKey::Prompt);
        QVERIFY(prompt && prompt->isVisible());
        QCOMPARE(w->main->startButton->text(), QStringLiteral("开 始"));

        // The answer is queued before the prompt's import button is clicked, because that click
        // opens the file dialog.
        w->desktop().answerFile(kFirst);
        prompt->findChild<QPushButton*>(QStringLiteral("导入"))->click();
        // The prompt's removal is checked only after settle() has run.
        NameDataWorld::settle();
        QVERIFY(!w->shell().findWindow(WindowKey::Prompt));
        QCOMPARE(w->state().PoolRemaining, 5);
        QCOMPARE(w->groupItems(), (QStringList{"全部", "一组", "二组", "三组"}));
        // The prompt's way leaves the preset and exclusion fields alone.
        QCOMPARE(w->state().PresetCount, 1);
        QCOMPARE(names(w->state().PresetList), QStringList{"a:b"});
        QCOMPARE(w->state().ExcludeCount, 1);
        QVERIFY(w->main->startButton->isEnabled());
    }

    void cancelledChoiceChangesNothing_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("menu") << Way::Menu;
        QTest::newRow("prompt") << Way::Prompt;
    }
    void cancelledChoiceChangesNothing()
    {
        QFETCH(Way, way);
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        const Snapshot before(*w);
        // Clearing the log lets the final check show that a cancelled choice never reaches the
        // spreadsheet application.
        w->sheets.log.clear();
        import(way, QString());
        QCOMPARE(w->desktop().messageTexts(), QStringList{kNoChoice});
        QVERIFY(Snapshot(*w) == before);
        QCOMPARE(w->sheets.log, QStringList{});
    }

    void columnBLongerThanA_data()
    {
        QTest::addColumn<int>("how"); // 0 menu import, 1 prompt import, 2 reload after a prompt import
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<QStringList>("zb");
        // Rows 3 and 4 have names but an empty group. The menu import keeps them as entries of an
        // empty group, which appears as an empty selector item. The prompt import stops at the
        // last non-empty cell of column A.
        const QStringList all{"A:a", "B:b", ":c", ":d"};
        const QStringList columnA{"A:a", "B:b"};
        QTest::newRow("menu reads the rows below the last group")
            << 0 << all << QStringList{"全部", "A", "B", ""};
        QTest::newRow("prompt stops at column A") << 1 << columnA << QStringList{"全部", "A", "B"};
        // The third value here is what the menu import fills in. The test replaces it after the
        // reload with the reload's own groups.
        QTest::newRow("reload stops at column A") << 2 << columnA << QStringList{"全部", "A", "B", ""};
    }
    void columnBLongerThanA()
    {
        QFETCH(int, how);
        QFETCH(QStringList, pool);
        QFETCH(QStringList, zb);
        w->sheets.addNameList(kFirst, {{"A", "a"}, {"B", "b"}, {"", "c"}, {"", "d"}});
        import(how == 1 ? Way::Prompt : Way::Menu, kFirst);
        if (how == 2) {
            w->shell().reloadNamePool();
            // The reload's groups differ from the import's: the selector follows them.
            zb = QStringList{"全部", "A", "B"};
        }
        QCOMPARE(names(w->state().NamePool), pool);
        // PoolRemaining must equal the pool size: 4 after the menu import, 2 after the prompt
        // import or the reload.
        QCOMPARE(w->state().PoolRemaining, pool.size());
        QCOMPARE(w->groupItems(), zb);
        QCOMPARE(w->desktop().messages.size(), 0);
    }

    // A sheet with no row that has a name holds no data either: a row without a name is no entry.
    void emptySheetAsksAgain_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("thenCancel");
        QTest::addColumn<Rows>("empty");
        // Three sheet shapes that give no entry: no rows at all, groups without names, and a name
        // of one space plus an all-empty row.
        const Rows headerOnly{};
        const Rows groupsOnly{{"A", ""}, {"B", ""}};
        const Rows blankNames{{"A", " "}, {"", ""}};
        QTest::newRow("menu, then a good workbook") << Way::Menu << false << headerOnly;
        QTest::newRow("prompt, then a good workbook") << Way::Prompt << false << headerOnly;
        QTest::newRow("menu, then cancelled") << Way::Menu << true << headerOnly;
        QTest::newRow("prompt, then cancelled") << Way::Prompt << true << headerOnly;
        QTest::newRow("menu, names in column A only, then cancelled") << Way::Menu << true << groupsOnly;
        QTest::newRow("prompt, names in column A only, then a good workbook")
            << Way::Prompt << false << groupsOnly;
        QTest::newRow("menu, blank names, then a good workbook") << Way::Menu << false << blankNames;
        QTest::newRow("prompt, blank names, then cancelled") << Way::Prompt << true << blankNames;
    }
    void emptySheetAsksAgain()
    {
        QFETCH(Way, way);
        QFETCH(bool, thenCancel);
        QFETCH(Rows, empty);
        w->sheets.addNameList(kFirst, kClass);
        w->sheets.addNameList(QStringLiteral("/data/empty.xlsx"), empty);
        w->sheets.addNameList(kSecond, {{"X", "x"}});
        import(Way::Menu, kFirst);
        // One draw puts a name in the result list, so the before-snapshot also guards the drawn
        // list.
        w->draw();
        const Snapshot before(*w);
        w->sheets.log.clear();
        w->desktop().messages.clear();

        QStringList noticeSeen;
        // The hook records, for each message, whether the loading notice is still up at that
        // moment.
        w->desktop().onMessage = [&](const FakeDesktop::Message&) {
            noticeSeen << (w->shell().findWindow(WindowKey::Loading) ? QStringLiteral("up")
                                                                     : QStringLiteral("gone"));
        };
        // Answers are consumed in queue order. The first dialog gets the empty workbook; the
        // second gets kSecond, or an empty path for a cancel, which the import call below queues.
        w->desktop().answerFile(QStringLiteral("/data/empty.xlsx"));
        import(way, thenCancel ? QString() : kSecond);

        // Three dialogs in all: the earlier import, plus the empty workbook and the re-asked
        // choice in this import.
        QCOMPARE(w->desktop().fileCalls.size(), 3);
        if (thenCancel) {
            QCOMPARE(w->desktop().messageTexts(), (QStringList{kNoData, kNoChoice}));
            // The notice stays while the dialog asks again, and is gone before the last message.
            QCOMPARE(noticeSeen, (QStringList{"up", "gone"}));
            QVERIFY(Snapshot(*w) == before);
        } else {
            QCOMPARE(w->desktop().messageTexts(), QStringList{kNoData});
            QCOMPARE(w->state().WorkbookPath, kSecond);
            QCOMPARE(w->groupItems(), (QStringList{"全部", "X"}));
        }
        // A rejected workbook logs Quit before close. Only this prefix is compared, because a
        // successful second import appends its own sequence after it.
        const QStringList rejected{"Connect", "Visible=false", "Open /data/empty.xlsx",
                                   "Quit",    "close",         "release"};
        QCOMPARE(w->sheets.log.mid(0, rejected.size()), rejected);
        QCOMPARE(w->sheets.liveApps, 0);
        QVERIFY(!w->shell().findWindow(WindowKey::Loading));
    }

    // An import is all or nothing: a workbook that cannot be opened or read leaves the earlier
    // pool, path, counters and selector as they were, and says which file and why.
    void failedImportChangesNothing_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>(
            "failure"); // 0 missing file, 1 open refused, 2 no application, 3 cells unreadable
        QTest::addColumn<QString>("reason");
        QTest::newRow("menu, file gone") << Way::Menu << 0 << "文件不存在";
        QTest::newRow("prompt, file gone") << Way::Prompt << 0 << "文件不存在";
        QTest::newRow("menu, open refused") << Way::Menu << 1 << "文件已损坏";
        QTest::newRow("menu, no spreadsheet application") << Way::Menu << 2 << "ActiveX 部件不能创建对象";
        QTest::newRow("prompt, no spreadsheet application") << Way::Prompt << 2 << "ActiveX 部件不能创建对象";
        QTest::newRow("prompt, a cell cannot be read") << Way::Prompt << 3 << "读取单元格失败";
    }
    void failedImportChangesNothing()
    {
        QFETCH(Way, way);
        QFETCH(int, failure);
        QFETCH(QString, reason);
        w->sheets.addNameList(kFirst, kClass);
        w->sheets.addNameList(kSecond, {{"X", "x"}, {"Y", "y"}});
        import(Way::Menu, kFirst);
        // Picking item 2 and drawing twice, then storing a new preset text, makes the counters,
        // the result list and PresetCount differ from a fresh import. A failed import that touched
        // any of them would show up in the snapshot.
        w->pick(2);
        w->draw();
        w->draw();
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("p:q"));
        const Snapshot before(*w);
        w->desktop().messages.clear();

        // kSecond is the default target. Case 0 points at a path the fake does not hold; cases 1
        // to 3 set the fake to fail at open, at connect, or while reading cells.
        QString path = kSecond;
        switch (failure) {
        case 0:
            path = QStringLiteral("/data/gone.xlsx");
            break;
        case 1:
            w->sheets.openFailures.insert(kSecond, reason);
            break;
        case 2:
            w->sheets.connectFails = true;
            break;
        case 3:
            w->sheets.cellsReadsBeforeFailure = 1;
            break;
        }
        import(way, path);

        QCOMPARE(w->desktop().messages.size(), 1);
        const QString text = w->desktop().messages[0].text;
        // The message must name the file in native separators and give the reason. On failure its
        // text is printed.
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)) && text.contains(reason), qPrintable(text));
        QVERIFY(Snapshot(*w) == before);
        QCOMPARE(w->sheets.liveApps, 0);
        QVERIFY(!w->shell().findWindow(WindowKey::Loading));
        // A failed import leaves no loading window and no application instance, and the main
        // window stays shown.
        QVERIFY(w->main->isVisible());
    }

    // The menu's way reads a second time when the first reading fails; the prompt's does not.
    void readingIsRetriedOnceFromTheMenu_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("imported");
        QTest::newRow("menu, one failure") << Way::Menu << 1 << true;
        QTest::newRow("menu, two failures") << Way::Menu << 2 << false;
        QTest::newRow("prompt, one failure") << Way::Prompt << 1 << false;
    }
    void readingIsRetriedOnceFromTheMenu()
    {
        QFETCH(Way, way);
        QFETCH(int, failures);
        QFETCH(bool, imported);
        w->sheets.addNameList(kFirst, kClass);
        // With one failure the menu's second reading succeeds. With two, that single retry is also
        // used up. The prompt does not retry, so one failure is enough to stop it.
        w->sheets.cellsReadsBeforeFailure = 3;
        w->sheets.cellsFailures = failures;
        import(way, kFirst);
        // A fresh world has an empty path and zero remaining, so both checks separate the imported
        // outcome from the failed one.
        QCOMPARE(w->state().WorkbookPath.isEmpty(), !imported);
        QCOMPARE(w->desktop().messages.size(), imported ? 0 : 1);
        QCOMPARE(w->state().PoolRemaining, imported ? 5 : 0);
        QCOMPARE(w->sheets.liveApps, 0);
    }

    void secondImportAfterDraws()
    {
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        // Four draws: one with item 1 selected, two with all groups selected, and one more with
        // presetMarker shown. PoolRemaining then drops from 5 to 1.
        w->pick(1);
        w->draw();
        w->pick(0);
        w->draw();
        w->draw();
        w->main->presetMarker->show();
        w->draw();
        // Four out of play in every pool: 一组 lost both of its people, one from each selection.
        QCOMPARE(w->state().PoolRemaining, 1);
        QCOMPARE(w->state().GroupRemaining[0], 0);
        const QString drawn = w->main->resultList->toPlainText();
        // Four lines in the result list, one per draw. The text is kept to show that a new import
        // leaves it as it is.
        QCOMPARE(drawn.split(u'\n').size(), 4);

        import(Way::Menu, kFirst);
        // Everyone is drawable again; what was drawn stays listed.
        QCOMPARE(w->state().PoolRemaining, 5);
        QCOMPARE(w->state().GroupRemaining, (std::vector<std::int32_t>{2, 2, 1}));
        QCOMPARE(w->state().GroupDrawCount, (std::vector<std::int32_t>{0, 0, 0}));
        QCOMPARE(w->main->resultList->toPlainText(), drawn);
        QCOMPARE(w->main->groupSelector->currentIndex(), 0);
        QVERIFY(w->main->startButton->isEnabled());
    }

    // A pool replaced under a rolling draw ends the draw without a result.
    void importOrReloadDuringADraw_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("import") << false;
        QTest::newRow("reload") << true;
    }
    void importOrReloadDuringADraw()
    {
        QFETCH(bool, reload);
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        // Item 2 is picked and start pressed. The stop label shows a roll is running when the pool
        // is replaced.
        w->pick(2);
        w->main->startButton->click();
        QCOMPARE(w->main->startButton->text(), QStringLiteral("停 止"));
        if (reload)
            w->main->resetButton->click();
        else
            import(Way::Menu, kFirst);
        QCOMPARE(w->main->startButton->text(), QStringLiteral("开 始"));
        // The roll ticker is disabled and the counters are back to full. So the interrupted roll
        // drew no one, and the controls can be used again.
        QVERIFY(!w->main->rollTicker()->isEnabled());
        QVERIFY(w->main->startButton->isEnabled());
        QVERIFY(w->main->groupSelector->isEnabled());
        QCOMPARE(w->state().PoolRemaining, 5);
        QCOMPARE(w->state().GroupRemaining, (std::vector<std::int32_t>{2, 2, 1}));
    }

    void importAfterExhaustionEnablesStart()
    {
        // Two names in one group: two draws empty the pool, which disables start, and a prompt
        // import enables it again.
        w->sheets.addNameList(kFirst, {{"A", "a"}, {"A", "b"}});
        import(Way::Menu, kFirst);
        w->draw();
        w->draw();
        QVERIFY(!w->main->startButton->isEnabled());
        import(Way::Prompt, kFirst);
        QVERIFY(w->main->startButton->isEnabled());
    }

    // Group values are compared as they are: case and spacing make different groups.
    void groupsAreExactTexts()
    {
        // "a" appears in rows 1 and 4, so its pool is {"1","4"}. "A", "a " and "1" each form their
        // own group, and a group text equal to a name is kept apart from that name.
        w->sheets.addNameList(kFirst, {{"a", "1"}, {"A", "2"}, {"a ", "3"}, {"a", "4"}, {"1", "5"}});
        import(Way::Menu, kFirst);
        QCOMPARE(w->groupItems(), (QStringList{"全部", "a", "A", "a ", "1"}));
        QCOMPARE(w->state().GroupPool[0], (QStringList{"1", "4"}));
    }

    // ---- reload ----

    void reloadAfterDraws()
    {
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        // Presets and the exclusion count are set after the import, so the reload can be seen to
        // keep them rather than reset them.
        w->state().PresetList = {{"p", "q"}};
        w->state().PresetCount = 1;
        w->state().ExcludeCount = 1;
        w->main->presetMarker->show();
        w->draw();
        w->pick(2);
        w->draw();
        // The two draws give these counters, and the reload must leave them unchanged.
        QCOMPARE(w->state().GroupDrawCount, (std::vector<std::int32_t>{1, 1, 0}));
        // PresetCount is set back to 1 after the draws so that the reload's handling of it is what
        // gets checked.
        w->state().PresetCount = 1;
        // The hint is hidden so that its visibility afterwards proves the reload shows it again.
        w->main->startHint->hide();
        w->sheets.log.clear();

        w->main->resetButton->click();

        QCOMPARE(w->state().PoolRemaining, 5);
        QCOMPARE(w->state().GroupRemaining, (std::vector<std::int32_t>{2, 2, 1}));
        QCOMPARE(w->state().GroupDrawCount, (std::vector<std::int32_t>{1, 1, 0}));
        QCOMPARE(w->state().PresetCount, 1);
        QCOMPARE(w->state().ExcludeCount, 1);
        QCOMPARE(w->state().WorkbookPath, kFirst);
        QCOMPARE(w->main->nameDisplay->text(), QString());
        QCOMPARE(w->main->resultList->toPlainText(), QString());
        QVERIFY(w->main->startHint->isVisible());
        QVERIFY(w->main->startButton->isEnabled());
        // Same groups: the selector is left as it is.
        QCOMPARE(w->main->groupSelector->currentIndex(), 2);
        QCOMPARE(w->desktop().messages.size(), 0);
        // A reload goes through the same application lifecycle as an import.
        QCOMPARE(w->sheets.log,
                 (QStringList{"Connect", "Visible=false", "Open " + kFirst, "close", "Quit", "release"}));
    }

    void reloadWithoutWorkbook()
    {
        w->main->resetButton->click();
        // With no workbook path the reload only shows a message and never connects to the
        // application.
        QCOMPARE(w->desktop().messageTexts(), QStringList{"未获得基础数据文件路径，请先导入基础数据！"});
        QCOMPARE(w->sheets.log, QStringList{});
    }

    // A reload reads first: whatever stops it leaves the display, the drawn list and the pools.
    void failedReloadChangesNothing_data()
    {
        QTest::addColumn<int>("failure"); // 0 file gone, 1 no data row left, 2 no application, 3 unreadable
        QTest::addColumn<QString>("message");
        QTest::newRow("workbook gone") << 0 << "文件不存在";
        QTest::newRow("no data row") << 1 << kNoData;
        QTest::newRow("no spreadsheet application") << 2 << "ActiveX 部件不能创建对象";
        QTest::newRow("a cell cannot be read") << 3 << "读取单元格失败";
    }
    void failedReloadChangesNothing()
    {
        QFETCH(int, failure);
        QFETCH(QString, message);
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        w->draw();
        w->draw();
        const Snapshot before(*w);
        QVERIFY(!before.resultList.isEmpty());
        w->desktop().messages.clear();

        switch (failure) {
        case 0:
            // kSecond is not registered in this test, so the reload finds no file. The path is
            // restored after the click so the snapshot, which includes the path, can still match.
            w->state().WorkbookPath = kSecond;
            break;
        case 1:
            // The workbook is replaced by one row with a name but an empty group. A reload reads
            // only down column A, so it finds no data row.
            w->sheets.addNameList(kFirst, {{"", "only names"}});
            break;
        case 2:
            w->sheets.connectFails = true;
            break;
        case 3:
            w->sheets.cellsReadsBeforeFailure = 2;
            break;
        }
        w->main->resetButton->click();
        if (failure == 0)
            w->state().WorkbookPath = kFirst;

        QCOMPARE(w->desktop().messages.size(), 1);
        QVERIFY2(w->desktop().messages[0].text.contains(message), qPrintable(w->desktop().messages[0].text));
        // The no-data message is the one case where the file path is not checked.
        if (failure != 1)
            QVERIFY(w->desktop().messages[0].text.contains(
                QDir::toNativeSeparators(failure == 0 ? kSecond : kFirst)));
        QVERIFY(Snapshot(*w) == before);
        QCOMPARE(w->sheets.liveApps, 0);
    }

    // Item k of the selector selects group k, so a reload that finds other groups renews the
    // items; the stop counters are kept, with a 0 for each group that is new.
    void reloadWithOtherGroupsRenewsTheSelector()
    {
        w->sheets.addNameList(kFirst, kClass);
        import(Way::Menu, kFirst);
        // With item 1 selected and presetMarker shown, one draw sets the first counter to 1.
        w->pick(1);
        w->main->presetMarker->show();
        w->draw();
        QCOMPARE(w->state().GroupDrawCount, (std::vector<std::int32_t>{1, 0, 0}));
        // The new contents move 一组 to the third slot and add 新组 and 四组.
        w->sheets.addNameList(kFirst, {{"新组", "甲"}, {"二组", "小李"}, {"一组", "张华"}, {"四组", "乙"}});

        w->main->resetButton->click();

        QCOMPARE(w->state().GroupIndex, (QStringList{"新组", "二组", "一组", "四组"}));
        QCOMPARE(w->groupItems(), (QStringList{"全部", "新组", "二组", "一组", "四组"}));
        QCOMPARE(w->main->groupSelector->currentIndex(), 0);
        // Counters are kept by position, not by group text. The 1 stays in slot 0, now 新组,
        // although 一组 moved to slot 2, and a 0 is appended for the fourth group.
        QCOMPARE(w->state().GroupDrawCount, (std::vector<std::int32_t>{1, 0, 0, 0}));
        // Each result line has the form "group:name". The last line after drawing with item k
        // selected must start with that item's text.
        for (int k = 1; k <= 4; ++k) {
            w->pick(k);
            w->draw();
            const QString last = w->main->resultList->toPlainText().split(u'\n').last();
            QVERIFY2(last.startsWith(w->groupItems()[k] + u':'),
                     qPrintable(last + " / " + w->groupItems()[k]));
        }
    }

    void reloadReadsRowsAddedSinceTheImport()
    {
        w->sheets.addNameList(kFirst, {{"A", "a"}});
        import(Way::Menu, kFirst);
        // The registered sheet is replaced after the import, and the reload reads it again, giving
        // three entries.
        w->sheets.addNameList(kFirst, {{"A", "a"}, {"A", "b"}, {"A", "c"}});
        w->main->resetButton->click();
        QCOMPARE(w->state().PoolRemaining, 3);
        QCOMPARE(w->state().GroupPool[0], (QStringList{"a", "b", "c"}));
    }

    // ---- template ----

    void templateFromTheMenu()
    {
        // Each export adds its own workbook, and both must carry the same sheet name, headers and
        // formats.
        w->shell().exportTemplate(Way::Menu);
        w->shell().exportTemplate(Way::Menu);
        QCOMPARE(w->sheets.added.size(), std::size_t(2));
        for (const auto& book : w->sheets.added) {
            const auto& sheet = book->sheets.front();
            QCOMPARE(sheet->Name(), QStringLiteral("基础数据"));
            QCOMPARE(sheet->Cells(1, 1), QStringLiteral("组别/类别"));
            QCOMPARE(sheet->Cells(1, 2), QStringLiteral("姓名/代码"));
            QCOMPARE(sheet->formats, (QStringList{"Columns(A:B) 30 18 -4108 -4108", "Rows(1:65536) 30"}));
        }
        const QStringList once{"Connect", "Add", "Visible=true"};
        // The first export connects, adds and shows. The second connects again, logs one release,
        // then adds and shows.
        QCOMPARE(w->sheets.log, (once + QStringList{"Connect", "release", "Add", "Visible=true"}));
        // The last one stays with the application, which stays visible.
        QCOMPARE(w->sheets.liveApps, 1);
        // The last application instance is left running and visible. No message appears, and no
        // workbook path is recorded.
        QVERIFY(w->sheets.lastVisible);
        QCOMPARE(w->desktop().messages.size(), 0);
        QCOMPARE(w->state().WorkbookPath, QString());
    }

    void templateFromThePromptEndsTheProgram()
    {
        w->shell().bringUp(WindowKey::Prompt);
        auto* create =
            w->shell().findWindow(WindowKey::Prompt)->findChild<QPushButton*>(QStringLiteral("创建"));
        // The fake desktop throws ExitCalled when asked to exit, so the click must throw. One
        // workbook was added before the exit call.
        QVERIFY_THROWS_EXCEPTION(FakeDesktop::ExitCalled, create->click());
        QCOMPARE(w->desktop().exitCalls, 1);
        QCOMPARE(w->sheets.added.size(), std::size_t(1));
        QCOMPARE(w->sheets.added[0]->sheets.front()->Cells(1, 2), QStringLiteral("姓名/代码"));
        QVERIFY(!w->shell().findWindow(WindowKey::Prompt) ||
                !w->shell().findWindow(WindowKey::Prompt)->isVisible());
    }

    void failedTemplateKeepsTheProgramRunning_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("noApplication");
        QTest::newRow("menu, no application") << Way::Menu << true;
        QTest::newRow("prompt, no application") << Way::Prompt << true;
        QTest::newRow("prompt, formatting refused") << Way::Prompt << false;
    }
    void failedTemplateKeepsTheProgramRunning()
    {
        QFETCH(Way, way);
        QFETCH(bool, noApplication);
        // Exactly one of the two fake failures is switched on for each row: no application, or the
        // formatting step refused.
        w->sheets.connectFails = noApplication;
        w->sheets.formatFailure = !noApplication;
        w->shell().exportTemplate(way);
        // A failed template never exits, even from the prompt. It shows one message with this
        // prefix and leaves no application instance.
        QCOMPARE(w->desktop().exitCalls, 0);
        QCOMPARE(w->desktop().messages.size(), 1);
        QVERIFY(w->desktop().messages[0].text.startsWith(QStringLiteral("无法创建基础数据模板：")));
        QCOMPARE(w->sheets.liveApps, 0);
    }
};

QTEST_MAIN(TestNameData)
#include "tst_namedata.moc"
