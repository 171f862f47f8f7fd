// The name data on real workbook files, through the embedded spreadsheet engine: import from
// the menu and from the prompt, the reload, the template handed to the desktop, and the preset
// range. FakeDesktop answers the file dialogs and records what is handed to the desktop.
#include "core/settings/settingsstore.h"
#include "gui/main/mainwindow.h"
#include "gui/names/privilegedwindow.h"
#include "gui/names/rangeimportwindow.h"
#include "gui/spreadsheet/binding.h"
#include "mainwindowsteps.h"
#include "namelistbook.h"
#include "testenv.h"
#include "workbook/workbook.h"
#include "workbook/xlsxwrite.h"
#include "zipentry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using MainSteps::items;
using Way = ImportWay;

namespace {

const QString kNoData = QStringLiteral("您所选择的基础数据表没有数据，请输入数据或是核对后再试！");

// Builds a cell from text. An empty string leaves the cell as default-constructed, with no type or
// text set, so passing "" puts a blank cell in the sheet. Any other string becomes a Text cell
// holding its UTF-8 bytes.
wb::Cell textCell(const QString& s)
{
    wb::Cell c;
    if (!s.isEmpty()) {
        c.type = wb::Cell::Type::Text;
        c.text = s.toStdString();
    }
    return c;
}

// The type parameter lets a caller store the number under another cell type. Every call in this
// file keeps the default, Number.
wb::Cell numberCell(double n, wb::Cell::Type type = wb::Cell::Type::Number)
{
    wb::Cell c;
    c.type = type;
    c.number = n;
    return c;
}

std::string native(const QString& path)
{
    return path.toStdString(); // UTF-8, as the engine takes names
}

} // namespace

// Every slot runs against a fresh main window, because init calls start and cleanup calls finish.
// File answers queued with answerFile and messages recorded by the desktop therefore never carry
// over from one test to the next.
class TestNamesEndToEnd : public QObject, MainWindowFixture
{
    Q_OBJECT

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    // Only the embedded engine answers, under "Excel.Application".
    void init() { start(); }
    void cleanup() { finish(); }

    // The committed fixture holds numbers, a boolean, a date and a gap in column A: every value
    // becomes the engine's text of it, and the menu reads down to the longer column.
    void importFromTheMenu()
    {
        env->desktop.answerFile(testDataDir() + QStringLiteral("/sheets_names.xlsx"));
        main->importAction->trigger();
        QCOMPARE(env->desktop.messages.size(), 0);
        // Four groups, with 2 + 1 + 2 + 1 names, give 6 names in the pool. The third group's empty
        // name comes from the gap in column A, yet it still gets an entry in the index and in the
        // selector. The selector also has 全部 prepended.
        QCOMPARE(state().PoolRemaining, 6);
        QCOMPARE(state().GroupIndex, (QStringList{"一组", "二组", "", "三组"}));
        QCOMPARE(state().GroupPool[0], (QStringList{"张华", "1337"}));
        QCOMPARE(state().GroupPool[1], QStringList{"0.5"});
        QCOMPARE(state().GroupPool[2], (QStringList{"小李", "2024/1/2"}));
        QCOMPARE(state().GroupPool[3], QStringList{"TRUE"});
        QCOMPARE(items(main->groupSelector), (QStringList{"全部", "一组", "二组", "", "三组"}));
        QVERIFY(main->startButton->isEnabled());
        // Once the import has finished, no engine instance stays held.
        QCOMPARE(shell().spreadsheet().SpreadsheetApp(), nullptr);
    }

    void importFromThePromptStopsAtColumnA()
    {
        main->startButton->click();
        QWidget* prompt = shell().findWindow(WindowKey::Prompt);
        QVERIFY(prompt);
        env->desktop.answerFile(testDataDir() + QStringLiteral("/sheets_names.xlsx"));
        prompt->findChild<QPushButton*>(QStringLiteral("导入"))->click();
        // The same file read through the prompt gives 5 names, not the menu's 6. Here reading
        // stops at column A's last filled row instead of the longer column. The four groups,
        // including the empty one, still appear unchanged.
        QCOMPARE(state().PoolRemaining, 5);
        QCOMPARE(items(main->groupSelector), (QStringList{"全部", "一组", "二组", "", "三组"}));
        MainSteps::drawOnce(main);
        // After one draw, the result list shows exactly one colon-separated entry.
        QCOMPARE(main->resultList->toPlainText().count(u':'), 1);
    }

    // A saved but unfilled template has only its header: the import says so and asks again.
    void templateWrittenReadBackAndRefusedAsEmpty()
    {
        const QString saved = env->path(QStringLiteral("我的模板.xlsx"));
        env->desktop.answerFile(saved);
        main->templateAction->trigger();
        // The template command asks for exactly one file, and it asks through a save dialog, not
        // an open dialog.
        QCOMPARE(env->desktop.fileCalls.size(), 1);
        QVERIFY(env->desktop.fileCalls[0].save);
        // Written and handed over once the command has returned to the event loop.
        QTRY_VERIFY(QFile::exists(saved));
        QTRY_COMPARE(env->desktop.openedFiles.size(), 1);
        QCOMPARE(env->desktop.openedFiles[0], saved);

        // The file is read back with the engine's own reader. The sheet name, the two header cells
        // of row 1, and a lastRow of 1 show that the template holds its header and nothing else.
        const wb::ReadResult read = wb::readWorkbook(native(saved));
        QVERIFY(read.workbook);
        const wb::Sheet& sheet = read.workbook->sheets.at(0);
        QCOMPARE(QString::fromStdString(sheet.name), QStringLiteral("基础数据"));
        QCOMPARE(QString::fromStdString(wb::cellText(sheet.cell(1, 1))), QStringLiteral("组别/类别"));
        QCOMPARE(QString::fromStdString(wb::cellText(sheet.cell(1, 2))), QStringLiteral("姓名/代码"));
        QCOMPARE(sheet.lastRow(), 1);

        // The raw sheet XML inside the zip carries the layout that the reader above does not
        // expose. It sets a default row height of 30 and has one col element covering columns 1 to
        // 2, at least 30 wide.
        const auto xml = zipXml(saved, "xl/worksheets/sheet1.xml");
        QCOMPARE(xml.select_node("//sheetFormatPr").node().attribute("defaultRowHeight").as_double(), 30.0);
        const auto col = xml.select_node("//cols/col").node();
        QCOMPARE(col.attribute("min").as_int(), 1);
        QCOMPARE(col.attribute("max").as_int(), 2);
        QVERIFY(col.attribute("width").as_double() >= 30);
        const auto styles = zipXml(saved, "xl/styles.xml");
        // The col element's style attribute indexes cellXfs, and that xf's fontId indexes fonts.
        // Following both links checks that the template columns are centred both ways and use an
        // 18-point font.
        const auto xf =
            styles.select_nodes("//cellXfs/xf")[std::size_t(col.attribute("style").as_int())].node();
        QCOMPARE(QByteArray(xf.child("alignment").attribute("horizontal").value()), QByteArray("center"));
        QCOMPARE(QByteArray(xf.child("alignment").attribute("vertical").value()), QByteArray("center"));
        const auto font =
            styles.select_nodes("//fonts/font")[std::size_t(xf.attribute("fontId").as_int())].node();
        QCOMPARE(font.child("sz").attribute("val").as_double(), 18.0);

        // Two answers are queued and consumed in order. The empty template is refused with kNoData
        // and the import asks again. The second, empty answer then produces the "not chosen"
        // message. Through both, no workbook path is kept.
        env->desktop.answerFile(saved);
        env->desktop.answerFile(QString());
        main->importAction->trigger();
        QCOMPARE(env->desktop.messageTexts(), (QStringList{kNoData, QStringLiteral("您未选择基础数据表！")}));
        QCOMPARE(state().WorkbookPath, QString());
    }

    void templateFromThePromptIsHandedOverBeforeTheEnd()
    {
        const QString saved = env->path(QStringLiteral("模板.xlsx"));
        shell().bringUp(WindowKey::Prompt);
        env->desktop.answerFile(saved);
        QPushButton* create =
            shell().findWindow(WindowKey::Prompt)->findChild<QPushButton*>(QStringLiteral("创建"));
        // Clicking 创建 reaches the desktop's exit, which FakeDesktop raises as ExitCalled. The
        // click therefore never returns normally, and the checks that follow only see work done
        // before the exit.
        QVERIFY_THROWS_EXCEPTION(FakeDesktop::ExitCalled, create->click());
        // Nothing runs after the end, so the file had to be there before it.
        QVERIFY(QFile::exists(saved));
        QCOMPARE(env->desktop.openedFiles.size(), 1);
        const wb::ReadResult read = wb::readWorkbook(native(saved));
        QVERIFY(read.workbook);
        QCOMPARE(QString::fromStdString(read.workbook->sheets.at(0).name), QStringLiteral("基础数据"));
        shell().spreadsheet().releaseSpreadsheetApp();
    }

    // 创建 ends the program only when the template reached the user: a declined save or a desktop
    // without a program for the file leaves it running, with a message naming the saved file.
    void templateFromThePromptThatReachesNobodyKeepsTheProgram_data()
    {
        QTest::addColumn<bool>("chooseAPlace");
        // true: the save succeeds, but openFileResult is false, so the desktop reports that it
        // could not open the file. false: the save dialog is answered with an empty path.
        QTest::newRow("no program opens the file") << true;
        QTest::newRow("save declined") << false;
    }
    void templateFromThePromptThatReachesNobodyKeepsTheProgram()
    {
        QFETCH(bool, chooseAPlace);
        const QString saved = env->path(QStringLiteral("模板.xlsx"));
        env->desktop.openFileResult = false;
        shell().bringUp(WindowKey::Prompt);
        env->desktop.answerFile(chooseAPlace ? saved : QString());
        shell().findWindow(WindowKey::Prompt)->findChild<QPushButton*>(QStringLiteral("创建"))->click();
        QCOMPARE(env->desktop.exitCalls, 0);
        QCOMPARE(env->desktop.messages.size(), 1);
        const QString text = env->desktop.messages[0].text;
        if (chooseAPlace) {
            QVERIFY(QFile::exists(saved));
            QCOMPARE(env->desktop.openedFiles, QStringList{saved});
            // The message names the file with native separators, as the user would type it.
            QVERIFY2(text.contains(QDir::toNativeSeparators(saved)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("表格程序（例如 LibreOffice Calc）")), qPrintable(text));
        } else {
            QCOMPARE(text, QStringLiteral("您未选择保存位置，工作簿未保存！"));
            QVERIFY(env->desktop.openedFiles.isEmpty());
        }
        // Still running: 提示 stays, the main window works and the menu can try again.
        QVERIFY(shell().findWindow(WindowKey::Prompt) && shell().findWindow(WindowKey::Prompt)->isVisible());
        shell().findWindow(WindowKey::Prompt)->close();
        QVERIFY(main->isVisible());
        // The retry comes from the menu, with the desktop now able to open files. openedFiles
        // grows to 2 when the first attempt had already recorded an open and to 1 otherwise. The
        // unchanged message count shows the retry adds no message.
        env->desktop.openFileResult = true;
        env->desktop.answerFile(saved);
        main->templateAction->trigger();
        QTRY_COMPARE(env->desktop.openedFiles.size(), chooseAPlace ? 2 : 1);
        QCOMPARE(env->desktop.messages.size(), 1);
        shell().spreadsheet().releaseSpreadsheetApp();
    }

    void templateSaveCancelledLeavesNothing()
    {
        env->desktop.answerFile(QString());
        main->templateAction->trigger();
        // Gives any deferred part of the template command time to run before the checks that
        // nothing was written.
        QTest::qWait(20);
        QCOMPARE(env->desktop.messageTexts(), QStringList{"您未选择保存位置，工作簿未保存！"});
        QCOMPARE(env->desktop.openedFiles.size(), 0);
        QCOMPARE(QDir(env->dir.path()).entryList({QStringLiteral("*.xlsx")}), QStringList{});
    }

    void reloadAfterDrawsAndAfterTheFileWentAway()
    {
        const QString file = env->path(QStringLiteral("班级.xlsx"));
        // writeNameList returns an empty result on success. Three names in two groups, 甲 twice,
        // give a pool of 3, so two draws leave 1.
        QVERIFY(writeNameList(file, {{"甲", "1号"}, {"乙", "2号"}, {"甲", "3号"}}).empty());
        env->desktop.answerFile(file);
        main->importAction->trigger();
        MainSteps::drawOnce(main);
        MainSteps::drawOnce(main);
        QCOMPARE(state().PoolRemaining, 1);

        // Reset reloads from the same file: the pool is back to 3 and the results are cleared.
        main->resetButton->click();
        QCOMPARE(state().PoolRemaining, 3);
        QCOMPARE(main->resultList->toPlainText(), QString());

        MainSteps::drawOnce(main);
        const QString drawn = main->resultList->toPlainText();
        // With the file gone, reset shows a message naming the file and keeps the results and the
        // pool of 2 from before. It does not clear them.
        QVERIFY(QFile::remove(file));
        main->resetButton->click();
        QCOMPARE(env->desktop.messages.size(), 1);
        QVERIFY(env->desktop.messages[0].text.contains(QStringLiteral("班级.xlsx")));
        QVERIFY(env->desktop.messages[0].text.contains(QStringLiteral("文件不存在")));
        QCOMPARE(main->resultList->toPlainText(), drawn);
        QCOMPARE(state().PoolRemaining, 2);
        QCOMPARE(shell().spreadsheet().SpreadsheetApp(), nullptr);
    }

    void unreadableWorkbookKeepsTheEarlierPool()
    {
        const QString good = env->path(QStringLiteral("good.xlsx"));
        QVERIFY(writeNameList(good, {{"A", "a"}}).empty());
        env->desktop.answerFile(good);
        main->importAction->trigger();
        const QString broken = env->path(QStringLiteral("broken.xlsx"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The content starts with the zip local-header signature, so the file opens as a zip but
        // holds no workbook.
        f.write("PK\x03\x04 not really a workbook");
        f.close();
        env->desktop.answerFile(broken);
        main->importAction->trigger();
        QCOMPARE(env->desktop.messages.size(), 1);
        // The outer message gives the full path with native separators. The nested reason names
        // only the file.
        QCOMPARE(env->desktop.messages[0].text,
                 QStringLiteral("无法读取工作簿“%1”。\n原因：无法打开工作簿“broken.xlsx”：文件已损坏或不完整")
                     .arg(QDir::toNativeSeparators(broken)));
        // A failed import leaves the earlier workbook path and groups in place.
        QCOMPARE(state().WorkbookPath, good);
        QCOMPARE(items(main->groupSelector), (QStringList{"全部", "A"}));
    }

    void presetRangeFromARealSheet()
    {
        const QString file = env->path(QStringLiteral("名单.xlsx"));
        // Two sheets, 说明 first. On 特邀 the header sits at row 3, column 2. Data rows 4 and 5 hold
        // the group in column 2 and the name in column 3, one name stored as the number 1001.
        wb::Workbook book;
        book.sheets.resize(2);
        book.sheets[0].name = "说明";
        book.sheets[1].name = "特邀";
        wb::Sheet& s = book.sheets[1];
        s.setCell(3, 2, textCell(QStringLiteral("组别")));
        s.setCell(4, 2, textCell(QStringLiteral("一组")));
        s.setCell(4, 3, numberCell(1001));
        s.setCell(5, 2, textCell(QStringLiteral("二组")));
        s.setCell(5, 3, textCell(QStringLiteral("小李")));
        QVERIFY(wb::writeXlsx(native(file), book).empty());

        main->onKeyDown(Qt::Key_M);
        auto* p = qobject_cast<PrivilegedWindow*>(shell().findWindow(WindowKey::Privileged));
        QVERIFY(p);
        env->desktop.answerFile(file);
        p->presetImportButton->click();
        // The opened workbook is shown to the user in the desktop's spreadsheet program.
        QCOMPARE(env->desktop.openedFiles, QStringList{file});
        auto* r = qobject_cast<RangeImportWindow*>(shell().findWindow(WindowKey::RangeImport));
        QVERIFY(r);
        QCOMPARE(items(r->sheetSelector), (QStringList{"说明", "特邀"}));
        r->sheetSelector->setCurrentText(QStringLiteral("特邀"));
        r->columnEdit->setText(QStringLiteral("2"));
        // Column 2 and row 4 start the range at the first group cell under the header. The
        // expected text then shows 1001 as "1001", with no decimal part, and the two entries
        // joined by a comma.
        r->rowEdit->setText(QStringLiteral("4"));
        r->okButton->click();
        // Flushes deferred deletes, so the closed range window is gone before the privileged
        // window is checked.
        settle();
        QCOMPARE(p->presetListEdit->toPlainText(), QStringLiteral("一组:1001,二组:小李"));
        QVERIFY(p->isVisible() && main->isVisible());
        QCOMPARE(env->desktop.messages.size(), 0);
        p->okButton->click();
        // Confirming the privileged window stores the list under the cxmd settings key and sets
        // the preset count to 2, one per entry.
        QCOMPARE(env->settings->read(QStringLiteral("cxmd")), QStringLiteral("一组:1001,二组:小李"));
        QCOMPARE(state().PresetCount, 2);
        QCOMPARE(shell().spreadsheet().SpreadsheetApp(), nullptr);
    }
};

QTEST_MAIN(TestNamesEndToEnd)
#include "tst_names_e2e.moc"
