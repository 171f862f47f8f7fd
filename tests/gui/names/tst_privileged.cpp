// The privileged settings: load, clean-up, storage and parse at 确定, their effect on the next
// manual stops, and the preset list read from a sheet range through "导入信息".
#include "core/settings/settingsstore.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/rangeimportwindow.h"
#include "namedataworld.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

using Rows = std::vector<QStringList>;

namespace {

const QString kBook = QStringLiteral("/data/preset.xlsx");
const QString kNoChoice = QStringLiteral("您未选择基础数据表！");
const QString kNoRange = QStringLiteral("您所指定的工作表区域没有数据，请正确选择或是核对后再试！");

// Formats the first count entries as "group|name", so a list is compared only up to its count, not
// the vector's size; count must not exceed entries.size(). For example,
// {{"组1","张华"},{"old","entry"}} with count 1 gives {"组1|张华"}.
QStringList pairs(const std::vector<Entry>& entries, std::int32_t count)
{
    QStringList out;
    for (std::int32_t i = 0; i < count; ++i)
        out << entries[static_cast<std::size_t>(i)].group + u'|' + entries[static_cast<std::size_t>(i)].name;
    return out;
}

} // namespace

// Each test function, and each data row, runs in a fresh NameDataWorld built in init. Windows are
// reached through the shell by WindowKey, and a key with no open window yields null, which is what
// the "closed" checks rely on.
class TestPrivileged : public QObject
{
    Q_OBJECT

    std::unique_ptr<NameDataWorld> w;

    // The M key on the main window opens the privileged settings; the cast yields null if nothing
    // is registered under WindowKey::Privileged, so callers check the pointer.
    PrivilegedWindow* openPrivileged()
    {
        w->main->onKeyDown(Qt::Key_M);
        return qobject_cast<PrivilegedWindow*>(w->shell().findWindow(WindowKey::Privileged));
    }
    // Null once the "导入信息" window has closed and NameDataWorld::settle() has let its closing
    // finish.
    RangeImportWindow* rangeWindow()
    {
        return qobject_cast<RangeImportWindow*>(w->shell().findWindow(WindowKey::RangeImport));
    }
    // Raw stored text for a key; a key never saved reads as an empty QString, which the refusal
    // test relies on for pcmd and czms.
    QString stored(const char* key) { return w->env.settings->read(QString::fromUtf8(key)); }

    // 导 入 of the preset tab with the workbook kBook chosen; "导入信息" is then open.
    RangeImportWindow* beginRangeImport(PrivilegedWindow* p)
    {
        // 封面 comes first, so 名单 is index 1 in the sheet selector. 名单 has a header in row 1 and
        // data in rows 2 to 4, so a start at column 1, row 2 reads three entries and row 5 is just
        // below the data.
        w->sheets.addFile(
            kBook,
            {FakeSpreadsheet::sheet(QStringLiteral("封面"), {{"x"}}),
             FakeSpreadsheet::sheet(QStringLiteral("名单"),
                                    {{"组别", "姓名"}, {"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}})});
        // The file answer is queued before the click because the import asks for the workbook
        // during the click; the range window is looked up right after.
        w->desktop().answerFile(kBook);
        p->presetImportButton->click();
        return rangeWindow();
    }

private Q_SLOTS:
    void init() { w = std::make_unique<NameDataWorld>(); }
    // verifyDone is run on the scripted desktop before the world is dropped; w is only null if
    // init did not run.
    void cleanup()
    {
        if (w)
            w->desktop().verifyDone();
        // No "导入信息" window may outlive a test, even one that failed partway through.
        QCOMPARE(NameDataWorld::strayWindows().filter(QStringLiteral("导入信息")), QStringList{});
        w.reset();
    }

    // With nothing stored under czms the selector shows 顺序抽选, so list order is what an empty mode
    // looks like.
    void loadShowsStoredLists_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no mode stored") << ""
                                        << "顺序抽选";
        QTest::newRow("random") << "随机抽选"
                                << "随机抽选";
        QTest::newRow("list order") << "顺序抽选"
                                    << "顺序抽选";
    }
    void loadShowsStoredLists()
    {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        // cxmd fills the preset edit, pcmd the exclusion edit and czms the mode selector; the
        // stored texts are shown unchanged.
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("组1:张华"));
        w->env.settings->save(QStringLiteral("pcmd"), QStringLiteral("组2:小李"));
        w->env.settings->save(QStringLiteral("czms"), mode);
        PrivilegedWindow* p = openPrivileged();
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("组1:张华"));
        QCOMPARE(p->excludeListEdit->toPlainText(), QStringLiteral("组2:小李"));
        QCOMPARE(p->presetModeSelector->currentText(), shown);
        // The window opens on the 排除名单 tab.
        QCOMPARE(p->listTabs->tabText(p->listTabs->currentIndex()), QStringLiteral("排除名单"));
        // A second M brings up the same window.
        w->main->onKeyDown(Qt::Key_M);
        // Only one privileged window exists at a time; a second M returns the same one.
        QCOMPARE(w->shell().findWindow(WindowKey::Privileged), p);
        p->closeButton->click();
    }

    void confirmCleansStoresAndParses_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<QString>("storedPreset");
        QTest::addColumn<QString>("storedExclude");
        QTest::addColumn<QStringList>("presetList");
        QTest::addColumn<QStringList>("excludeList");
        // Stored text is cleaned: full-width ，and ：become , and :, and ASCII spaces are removed.
        // Parsing splits on commas and skips empty entries, which the stored text keeps. Each
        // entry splits at its first colon only, so "a:b:c" gives group "a" and name "b:c", and
        // ":x" gives an empty group with name "x".
        QTest::newRow("full-width comma and colon")
            << "组1：张华，组2：小李"
            << ""
            << "组1:张华,组2:小李"
            << "" << QStringList{"组1|张华", "组2|小李"} << QStringList{};
        // U+3000 is not an ASCII space, so it survives both in the stored text and in the parsed
        // name.
        QTest::newRow("ASCII spaces vanish, the ideographic space stays")
            << "组1 : 张 华"
            << "组2:小\u3000李"
            << "组1:张华"
            << "组2:小\u3000李" << QStringList{"组1|张华"} << QStringList{"组2|小\u3000李"};
        QTest::newRow("empty entries are skipped")
            << ",组1:张华,,组2:小李,"
            << "，组3:王五"
            << ",组1:张华,,组2:小李,"
            << ",组3:王五" << QStringList{"组1|张华", "组2|小李"} << QStringList{"组3|王五"};
        // A whitespace-only list is stored as empty and parses to no entries.
        QTest::newRow("both empty") << ""
                                    << "  "
                                    << ""
                                    << "" << QStringList{} << QStringList{};
        QTest::newRow("colons in the name") << "a:b:c"
                                            << ":x"
                                            << "a:b:c"
                                            << ":x" << QStringList{"a|b:c"} << QStringList{"|x"};
    }
    void confirmCleansStoresAndParses()
    {
        QFETCH(QString, preset);
        QFETCH(QString, exclude);
        QFETCH(QString, storedPreset);
        QFETCH(QString, storedExclude);
        QFETCH(QStringList, presetList);
        QFETCH(QStringList, excludeList);
        // Each list starts with an old entry and a count of 1, so the checks show that 确定 replaces
        // both the list and its count, down to zero for an empty list.
        w->state().PresetList = {{"old", "entry"}};
        w->state().PresetCount = 1;
        w->state().ExcludeList = {{"old", "entry"}};
        w->state().ExcludeCount = 1;
        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(preset);
        p->excludeListEdit->setPlainText(exclude);
        p->presetModeSelector->setCurrentText(QStringLiteral("随机抽选"));
        // The mode is set to something other than the default, so the check on czms proves the
        // selector's text is what gets stored.
        p->okButton->click();

        QCOMPARE(stored("cxmd"), storedPreset);
        QCOMPARE(stored("pcmd"), storedExclude);
        QCOMPARE(stored("czms"), QStringLiteral("随机抽选"));
        QCOMPARE(pairs(w->state().PresetList, w->state().PresetCount), presetList);
        QCOMPARE(pairs(w->state().ExcludeList, w->state().ExcludeCount), excludeList);
        QCOMPARE(w->state().PresetMode, QStringLiteral("随机抽选"));
        // A successful confirm shows no message.
        QCOMPARE(w->desktop().messages.size(), 0);
        // The window only leaves the shell after deferred events have run.
        NameDataWorld::settle();
        QVERIFY(!w->shell().findWindow(WindowKey::Privileged));
    }

    void confirmWithEmptyModeStoresListOrder()
    {
        // With nothing stored and nothing changed, 确定 still writes 顺序抽选, so czms is not left empty
        // after a confirm.
        openPrivileged()->okButton->click();
        QCOMPARE(stored("czms"), QStringLiteral("顺序抽选"));
        QCOMPARE(w->state().PresetMode, QStringLiteral("顺序抽选"));
    }

    // An entry without ":" names no group: 确定 says which one and keeps everything as it was.
    void confirmRefusesEntryWithoutColon_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("tab");
        // "张 三" has no colon; its space is removed before the message names it as 张三.
        QTest::newRow("in the preset list") << "组1:张华,张 三"
                                            << "组2:小李"
                                            << "抽选名单中的“张三”"
                                            << "抽选名单";
        // The full-width comma splits off "李四" as its own entry, and that entry has no colon.
        QTest::newRow("in the exclusion list") << "组1:张华"
                                               << "组2:小李，李四"
                                               << "排除名单中的“李四”"
                                               << "排除名单";
    }
    void confirmRefusesEntryWithoutColon()
    {
        QFETCH(QString, preset);
        QFETCH(QString, exclude);
        QFETCH(QString, named);
        QFETCH(QString, tab);
        // Known prior values, so the checks show that a refused confirm changes neither the
        // settings nor the state.
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("a:b"));
        w->state().PresetList = {{"a", "b"}};
        w->state().PresetCount = 1;
        PrivilegedWindow* p = openPrivileged();
        // The starting tab is picked from the row; after 确定 the current tab must be the one whose
        // list holds the bad entry.
        p->listTabs->setCurrentIndex(tab == QStringLiteral("抽选名单") ? 1 : 0);
        p->presetListEdit->setPlainText(preset);
        p->excludeListEdit->setPlainText(exclude);
        p->presetModeSelector->setCurrentText(QStringLiteral("随机抽选"));
        p->okButton->click();

        QCOMPARE(w->desktop().messages.size(), 1);
        QVERIFY2(w->desktop().messages[0].text.contains(named), qPrintable(w->desktop().messages[0].text));
        // Refusal is all or nothing: even the valid exclusion list and the mode are not stored or
        // parsed.
        QCOMPARE(stored("cxmd"), QStringLiteral("a:b"));
        QCOMPARE(stored("pcmd"), QString());
        QCOMPARE(stored("czms"), QString());
        QCOMPARE(pairs(w->state().PresetList, w->state().PresetCount), QStringList{"a|b"});
        QCOMPARE(w->state().ExcludeCount, 0);
        QCOMPARE(w->state().PresetMode, QString());
        NameDataWorld::settle();
        QVERIFY(p->isVisible());
        QCOMPARE(p->listTabs->tabText(p->listTabs->currentIndex()), tab);
        // The cleaned text is written back into the edit even when 确定 is refused.
        QVERIFY(!p->presetListEdit->toPlainText().contains(u' '));
        p->closeButton->click();
    }

    // Closing without 确定 throws the edits away: nothing is stored and the parsed state stays
    // empty.
    void closeStoresNothing()
    {
        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(QStringLiteral("组1:张华"));
        p->closeButton->click();
        QCOMPARE(stored("cxmd"), QString());
        QCOMPARE(w->state().PresetCount, 0);
        NameDataWorld::settle();
        QVERIFY(!w->shell().findWindow(WindowKey::Privileged));
        // Shown again, the window starts from what is stored.
        QCOMPARE(openPrivileged()->presetListEdit->toPlainText(), QString());
        w->shell().findWindow(WindowKey::Privileged)->close();
    }

    void exclusionImportIsNotOffered()
    {
        PrivilegedWindow* p = openPrivileged();
        p->excludeImportButton->click();
        // The exclusion import button only reports that the feature is not ready; it makes no
        // workbook call and leaves the window open.
        QCOMPARE(w->desktop().messageTexts(), QStringList{"该功能还未开发，敬请期待！"});
        QVERIFY(p->isVisible());
        QCOMPARE(w->sheets.log, QStringList{});
        p->closeButton->click();
    }

    // The lists confirmed here decide the next manual stops while the marker is on.
    void confirmedListsChangeTheNextStops()
    {
        // A pool of four names over two groups; the preset and exclusion lists below pick from it.
        w->sheets.addNameList(QStringLiteral("/data/class.xlsx"),
                              {{"一组", "张华"}, {"二组", "小李"}, {"一组", "王五"}, {"二组", "钱七"}});
        w->desktop().answerFile(QStringLiteral("/data/class.xlsx"));
        w->shell().importNamePool(ImportWay::Menu);

        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(QStringLiteral("一组：王五，二组：钱七"));
        p->excludeListEdit->setPlainText(QStringLiteral("二组:小李"));
        p->presetModeSelector->setCurrentText(QStringLiteral("顺序抽选"));
        p->okButton->click();
        // N shows the preset marker; the confirmed lists only steer stops while the marker is
        // visible.
        w->main->onKeyDown(Qt::Key_N);
        QVERIFY(w->main->presetMarker->isVisible());

        // In list order the first two stops follow the preset list. Entries typed with full-width
        // punctuation come out as "group:name" with an ASCII colon.
        w->draw();
        w->draw();
        QCOMPARE(w->main->resultList->toPlainText(), QStringLiteral("一组:王五\n二组:钱七"));
        // The rolled pick lands on the excluded name; the stop gives the other one of the group.
        w->pick(2);
        w->env.random.push(0.0f);
        w->draw();
        QCOMPARE(w->main->resultList->toPlainText().split(u'\n').last(), QStringLiteral("二组:钱七"));
    }

    // Confirming a changed preset list starts its order afresh; confirming it unchanged (here
    // together with another exclusion list) goes on where the sequence stood.
    void confirmingAgainRestartsOnlyAChangedList_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QStringList>("lines"); // the first stop, then the two after 确定
        // Unchanged list: the third stop continues at 张华, the list's third entry. Changed list:
        // the order restarts at the new list's first entry, 小李.
        QTest::newRow("list order, unchanged")
            << "顺序抽选"
            << "一组:王五,二组:钱七,一组:张华"
            << "一组:王五,二组:钱七,一组:张华" << QStringList{"一组:王五", "二组:钱七", "一组:张华"};
        QTest::newRow("list order, changed")
            << "顺序抽选"
            << "一组:王五,二组:钱七,一组:张华"
            << "二组:小李,一组:张华" << QStringList{"一组:王五", "二组:小李", "一组:张华"};
        // The third stop, 张华, is not in the preset list, so an unchanged list is not restarted
        // once its two names are used.
        QTest::newRow("random order, unchanged")
            << "随机抽选"
            << "一组:王五,二组:钱七"
            << "一组:王五,二组:钱七" << QStringList{"一组:王五", "二组:钱七", "一组:张华"};
    }
    void confirmingAgainRestartsOnlyAChangedList()
    {
        QFETCH(QString, mode);
        QFETCH(QString, first);
        QFETCH(QString, again);
        QFETCH(QStringList, lines);
        w->sheets.addNameList(QStringLiteral("/data/class.xlsx"),
                              {{"一组", "张华"}, {"二组", "小李"}, {"一组", "王五"}, {"二组", "钱七"}});
        w->desktop().answerFile(QStringLiteral("/data/class.xlsx"));
        w->shell().importNamePool(ImportWay::Menu);
        // Repeats are allowed, so earlier draws do not limit which preset entry comes next; the
        // rows test only where the sequence stands.
        w->main->repeatSelector->setCurrentText(QStringLiteral("重  复"));
        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(first);
        p->presetModeSelector->setCurrentText(mode);
        p->okButton->click();
        w->main->onKeyDown(Qt::Key_N);
        w->draw();
        NameDataWorld::settle();

        p = openPrivileged();
        p->presetListEdit->setPlainText(again);
        // An exclusion entry that matches nobody in the pool. In the unchanged rows it is the only
        // difference between the two confirms.
        p->excludeListEdit->setPlainText(QStringLiteral("三组:无人"));
        // The mode is not set again; the reopened window shows the stored mode, so the first
        // confirm's mode stays.
        p->okButton->click();
        w->draw();
        w->draw();
        QCOMPARE(w->main->resultList->toPlainText().split(u'\n'), lines);
    }

    // ---- the preset list from a sheet range ----

    void rangeImport()
    {
        // An old stored preset text, to show that the import alone does not replace it.
        w->env.settings->save(QStringLiteral("cxmd"), QStringLiteral("old:entry"));
        PrivilegedWindow* p = openPrivileged();
        RangeImportWindow* r = beginRangeImport(p);
        QVERIFY(r && r->isVisible());
        // While "导入信息" is shown, the main and privileged windows are hidden, and no loading window
        // appears.
        QVERIFY(!w->main->isVisible());
        QVERIFY(!p->isVisible());
        QVERIFY(!w->shell().findWindow(WindowKey::Loading));
        QCOMPARE(r->sheetSelector->currentText(), QStringLiteral("请选择工作表名称"));
        QCOMPARE(r->sheetSelector->count(), 2);
        QCOMPARE(r->sheetSelector->itemText(0), QStringLiteral("封面"));
        QCOMPARE(r->sheetSelector->itemText(1), QStringLiteral("名单"));
        QCOMPARE(w->state().WorkbookPath, QString()); // it names the name list's workbook only
        // Choosing the workbook connects to the spreadsheet app, makes it visible and opens the
        // file.
        QCOMPARE(w->sheets.log, (QStringList{"Connect", "Visible=true", "Open " + kBook}));
        QCOMPARE(w->desktop().fileCalls[0].title, QStringLiteral("请选择文件"));
        QCOMPARE(w->desktop().fileCalls[0].filters,
                 QStringLiteral("Excel (*.xls *.xlsx);;所有支持的表格 (*.xls *.xlsx *.xlsm *.ods *.csv)"));
        // Cleared so that the next check sees only the calls made by the range's 确定.
        w->sheets.log.clear();

        r->sheetSelector->setCurrentIndex(1);
        // The range starts at column 1, row 2, below the header. Each data row gives the group
        // from that column and the name from the next, joined as group:name, with rows joined by
        // commas.
        r->columnEdit->setText(QStringLiteral("1"));
        r->rowEdit->setText(QStringLiteral("2"));
        r->okButton->click();
        NameDataWorld::settle();

        QVERIFY(!rangeWindow());
        QVERIFY(w->main->isVisible());
        QVERIFY(p->isVisible());
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("组1:张华,组2:小李,组1:王五"));
        // 确定 quits the visible app, then reopens the workbook hidden, reads the sheet, closes it
        // and releases the app.
        QCOMPARE(w->sheets.log, (QStringList{"Quit", "close", "Visible=false", "Open " + kBook,
                                             "Worksheets 名单", "close", "Quit", "release"}));
        QCOMPARE(w->desktop().messages.size(), 0);
        // Stored and parsed only once confirmed.
        QCOMPARE(stored("cxmd"), QStringLiteral("old:entry"));
        p->okButton->click();
        QCOMPARE(stored("cxmd"), QStringLiteral("组1:张华,组2:小李,组1:王五"));
        // Confirming the imported text parses three entries.
        QCOMPARE(w->state().PresetCount, 3);
    }

    // The range import reads its own workbook; 重置 afterwards reads the name list again.
    void rangeImportLeavesTheNameListWorkbook()
    {
        const QString names = QStringLiteral("/data/class.xlsx");
        w->sheets.addNameList(names, {{"一组", "张华"}, {"二组", "小李"}});
        w->desktop().answerFile(names);
        w->shell().importNamePool(ImportWay::Menu);
        w->draw();
        PrivilegedWindow* p = openPrivileged();
        RangeImportWindow* r = beginRangeImport(p);
        QVERIFY(r);
        r->sheetSelector->setCurrentIndex(1);
        r->columnEdit->setText(QStringLiteral("1"));
        r->rowEdit->setText(QStringLiteral("2"));
        r->okButton->click();
        NameDataWorld::settle();
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("组1:张华,组2:小李,组1:王五"));
        p->okButton->click();
        // WorkbookPath still names the name list's workbook after the range import and confirm.
        QCOMPARE(w->state().WorkbookPath, names);

        w->sheets.log.clear();
        // Reset reopens only the name list's workbook, restoring its two names and its group list.
        w->main->resetButton->click();
        QVERIFY(w->sheets.log.contains("Open " + names));
        QVERIFY(!w->sheets.log.contains("Open " + kBook));
        QCOMPARE(w->state().PoolRemaining, 2);
        QCOMPARE(w->groupItems(), (QStringList{"全部", "一组", "二组"}));
        QCOMPARE(w->desktop().messages.size(), 0);
    }

    void rangeWithoutData_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        // 名单's data ends at row 4, so row 5 is the first row with nothing to read.
        QTest::newRow("start row just below the data") << "1"
                                                       << "5";
        QTest::newRow("start row far below the data") << "1"
                                                      << "300";
        // Column 7 is past the sheet's two used columns.
        QTest::newRow("empty column") << "7"
                                      << "2";
    }
    void rangeWithoutData()
    {
        QFETCH(QString, column);
        QFETCH(QString, row);
        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(QStringLiteral("typed:before"));
        RangeImportWindow* r = beginRangeImport(p);
        r->sheetSelector->setCurrentText(QStringLiteral("名单"));
        r->columnEdit->setText(column);
        r->rowEdit->setText(row);
        w->sheets.log.clear();
        r->okButton->click();
        NameDataWorld::settle();

        QCOMPARE(w->desktop().messageTexts(), QStringList{kNoRange});
        // A failed range keeps whatever was typed in the preset edit.
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("typed:before"));
        QVERIFY(p->isVisible() && w->main->isVisible());
        // Even without data, the workbook ends with quit, close and release, and no spreadsheet
        // app stays alive.
        QCOMPARE(w->sheets.log.mid(w->sheets.log.size() - 3), (QStringList{"Quit", "close", "release"}));
        QCOMPARE(w->sheets.liveApps, 0);
        p->closeButton->click();
    }

    // Entries that cannot name a range are refused with the window left open, before any
    // workbook call; the preset text stays.
    void rangeEntriesAreChecked_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("message");
        // Column and row must both be integers from 1 to 32766; 0, empty, letters, negatives,
        // fractions and 32767 are refused with the same message.
        const QString positions =
            QStringLiteral("名单开始的列数和行数须是1到32766之间的整数，请核对后再试！");
        QTest::newRow("column 0") << "名单"
                                  << "0"
                                  << "2" << positions;
        QTest::newRow("column empty") << "名单"
                                      << ""
                                      << "2" << positions;
        QTest::newRow("column a letter") << "名单"
                                         << "A"
                                         << "2" << positions;
        QTest::newRow("row 32767") << "名单"
                                   << "1"
                                   << "32767" << positions;
        QTest::newRow("row negative") << "名单"
                                      << "1"
                                      << "-2" << positions;
        QTest::newRow("row a fraction") << "名单"
                                        << "1"
                                        << "1.5" << positions;
        // The placeholder text itself is taken as a sheet name and refused with the missing-sheet
        // message.
        QTest::newRow("no sheet picked") << "请选择工作表名称"
                                         << "1"
                                         << "2"
                                         << "工作簿中没有名为“请选择工作表名称”的工作表，请从列表中选择！";
        // Sheet names keep their spaces, unlike list entries, so "名 单" does not match 名单.
        QTest::newRow("typed sheet the workbook lacks")
            << "名 单"
            << "1"
            << "2"
            << "工作簿中没有名为“名 单”的工作表，请从列表中选择！";
    }
    void rangeEntriesAreChecked()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, column);
        QFETCH(QString, row);
        QFETCH(QString, message);
        PrivilegedWindow* p = openPrivileged();
        p->presetListEdit->setPlainText(QStringLiteral("typed:before"));
        RangeImportWindow* r = beginRangeImport(p);
        // setEditText puts typed text in the selector rather than choosing an item, so a name the
        // workbook lacks can be entered.
        r->sheetSelector->setEditText(sheet);
        r->columnEdit->setText(column);
        r->rowEdit->setText(row);
        w->sheets.log.clear();
        r->okButton->click();
        NameDataWorld::settle();

        QCOMPARE(w->desktop().messageTexts(), QStringList{message});
        QCOMPARE(rangeWindow(), r);
        QVERIFY(r->isVisible());
        // Every check runs before any workbook call.
        QCOMPARE(w->sheets.log, QStringList{});
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("typed:before"));

        // 关 闭 brings the hidden windows back and lets the workbook go.
        r->closeButton->click();
        NameDataWorld::settle();
        QVERIFY(!rangeWindow());
        QVERIFY(p->isVisible() && w->main->isVisible());
        // 关闭 closes the workbook, quits the app and releases it.
        QCOMPARE(w->sheets.log, (QStringList{"close", "Quit", "release"}));
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("typed:before"));
        p->closeButton->click();
    }

    // Closing by the frame does the same as 关闭: the hidden windows come back and no spreadsheet
    // app is left alive.
    void closingTheRangeWindowByItsFrameBringsTheWindowsBack()
    {
        PrivilegedWindow* p = openPrivileged();
        RangeImportWindow* r = beginRangeImport(p);
        r->close();
        NameDataWorld::settle();
        QVERIFY(p->isVisible() && w->main->isVisible());
        QCOMPARE(w->sheets.liveApps, 0);
        p->closeButton->click();
    }

    void rangeImportWithoutWorkbook_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // An empty answer stands for a cancelled file dialog.
        QTest::newRow("choice cancelled") << "" << kNoChoice;
        QTest::newRow("workbook gone")
            << "/data/gone.xlsx"
            << QStringLiteral("无法读取工作簿“%1”。\n原因：文件不存在")
                   .arg(QDir::toNativeSeparators(QStringLiteral("/data/gone.xlsx")));
    }
    void rangeImportWithoutWorkbook()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // A name list workbook is already set; a failed range import must leave it unchanged.
        w->state().WorkbookPath = QStringLiteral("/data/imported.xlsx");
        PrivilegedWindow* p = openPrivileged();
        w->desktop().answerFile(path);
        p->presetImportButton->click();
        QCOMPARE(w->desktop().messageTexts(), QStringList{message});
        QVERIFY(!rangeWindow());
        QVERIFY(p->isVisible() && w->main->isVisible());
        QCOMPARE(w->state().WorkbookPath, QStringLiteral("/data/imported.xlsx"));
        QCOMPARE(w->sheets.liveApps, 0);
        // No loading window appears, and the privileged and main windows stay visible.
        QVERIFY(!w->shell().findWindow(WindowKey::Loading));
        p->closeButton->click();
    }
};

QTEST_MAIN(TestPrivileged)
#include "tst_privileged.moc"
