// Bad workbooks through the real windows: the menu 导入数据 and 导入 of the window 提示, with the
// file dialog answered by the desktop double, and 重置 after the file at WorkbookPath was replaced. A file
// that cannot be read is reported once, by name, and changes nothing; a sound one read by its content
// whatever its extension says.
#include "badworkbooks.h"
#include "gui/main/mainwindow.h"
#include "gui/spreadsheet/binding.h"
#include "mainwindowsteps.h"
#include "systemprobe.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

using BadWorkbooks::Rows;
using MainSteps::items;
using Way = ImportWay;

// The exact texts that NoData rows expect to be shown.
const QString kNoData = QStringLiteral("您所选择的基础数据表没有数据，请输入数据或是核对后再试！");
const QString kNoChoice = QStringLiteral("您未选择基础数据表！");

// importGood loads kOld and every readable fixture holds kNew, so comparing NamePool with either
// shows which file was read; 甲 appears twice, so kOld has fewer groups than rows.
const Rows kOld = {{"甲", "1号"}, {"乙", "2号"}, {"甲", "3号"}};
const Rows kNew = {{"新组", "王五"}, {"新组", "赵六"}, {"另组", "孙七"}};

// Rows keep this as an int; any value other than Reads or NoData falls to the default branch and
// is checked as a refusal.
enum Outcome
{
    Reads,   // the new rows replace the pool
    Refused, // a message naming the file; nothing changes
    NoData,  // the sheet has no data row: the program's own message
};

// Keeps the order of the rows, so NamePool is compared element by element.
std::vector<Entry> entries(const Rows& rows)
{
    std::vector<Entry> out;
    for (const auto& [g, n] : rows)
        out.push_back({g, n});
    return out;
}

// Everything an unsuccessful reading must leave as it was.
struct Snapshot
{
    std::vector<Entry> pool;
    int remaining = 0;
    QStringList groups;
    std::vector<QStringList> groupPool;
    std::vector<std::int32_t> groupRemaining;
    QString path;
    QStringList zb;
    bool startEnabled = false;
    QString startText;
    QString drawn;
    QString display;

    // The braced list fills the fields in declaration order, so a new field has to be added at the
    // same place here; each GroupPool entry is copied out with toList.
    static Snapshot of(Shell& shell, MainWindow* main)
    {
        const DrawState& s = shell.drawState();
        std::vector<QStringList> groupPool;
        for (std::size_t k = 0; k < s.GroupPool.size(); ++k)
            groupPool.push_back(s.GroupPool[k].toList());
        return {s.NamePool,
                s.PoolRemaining,
                s.GroupIndex,
                groupPool,
                s.GroupRemaining,
                s.WorkbookPath,
                items(main->groupSelector),
                main->startButton->isEnabled(),
                main->startButton->text(),
                main->resultList->toPlainText(),
                main->nameDisplay->text()};
    }
    // Compares all eleven fields in turn; a refusal must leave every one of them equal.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Writes the fixture of a kind at path.
bool build(const QString& kind, const QString& path)
{
    using namespace BadWorkbooks;
    // Nothing is written; this succeeds only when nothing is at path already.
    if (kind == QLatin1String("missing"))
        return !QFileInfo::exists(path);
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("fifo"))
        return SystemProbe::makeFifo(path);
    if (kind == QLatin1String("empty"))
        return writeBytes(path, {});
    // Half of a valid xlsx keeps its beginning but loses its end; resize fails if the file cannot
    // be shortened.
    if (kind == QLatin1String("truncated")) {
        if (!writeXlsx(path, kNew))
            return false;
        QFile f(path);
        return f.resize(f.size() / 2);
    }
    // sizeof elf - 1 leaves out the array's closing zero; 4000 zero bytes follow the header.
    if (kind == QLatin1String("binary")) {
        static const char elf[] = "\x7F"
                                  "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x03\x00";
        return writeBytes(path, QByteArray(elf, sizeof elf - 1) + QByteArray(4000, '\0'));
    }
    if (kind == QLatin1String("csv text"))
        return writeBytes(path,
                          QStringLiteral("组别/类别,姓名/代码\n新组,王五\n新组,赵六\n另组,孙七\n").toUtf8());
    if (kind == QLatin1String("note"))
        return writeBytes(path, QStringLiteral("这只是一段说明文字，不是名单。\n").toUtf8());
    // The deleted kind starts as a good file; importThrough removes it through onFileAnswer once
    // it has been chosen.
    if (kind == QLatin1String("xlsx") || kind == QLatin1String("deleted"))
        return writeXlsx(path, kNew);
    if (kind == QLatin1String("xls"))
        return writeXls(path, kNew);
    if (kind == QLatin1String("encrypted ooxml"))
        return writeEncryptedOoxml(path);
    if (kind == QLatin1String("encrypted biff"))
        return writeXls(path, kNew, true);
    // 300ull << 20 is 300 × 1048576 = 314572800 bytes.
    if (kind == QLatin1String("zip bomb"))
        return writeZipBomb(path, 300ull << 20);
    if (kind == QLatin1String("shared part"))
        return writeZipBomb(path, 200ull << 20, 30);
    if (kind == QLatin1String("repeated sheet"))
        return writeRepeatedSheet(path, kNew, 20000, 1000000);
    if (kind == QLatin1String("ods repeat"))
        return writeOdsRepeat(path, 65536, 16384, 2000);
    if (kind == QLatin1String("ods spaces"))
        return writeOdsSpaces(path, 10000);
    if (kind == QLatin1String("entities"))
        return writeEntityBomb(path);
    if (kind == QLatin1String("tall claim"))
        return writeTallClaim(path, kNew);
    // An empty Permissions() leaves mode 000; reloadMatrix sets owner read and write back after
    // its checks.
    if (kind == QLatin1String("unreadable"))
        return writeXlsx(path, kNew) && QFile::setPermissions(path, QFileDevice::Permissions());
    // An unknown kind counts as a failed write, so a misspelt row fails at the QVERIFY2 instead of
    // running without a fixture.
    return false;
}

} // namespace

// init calls start before each row and cleanup calls finish after it, so env, main and shell()
// serve one row only.
class TestBadInput : public QObject, MainWindowFixture
{
    Q_OBJECT

    void importGood(const QString& path)
    {
        // Imports kOld through the menu with the dialog answered in advance; any message here
        // fails the row before the bad file is tried.
        QVERIFY(BadWorkbooks::writeXlsx(path, kOld));
        env->desktop.answerFile(path);
        main->importAction->trigger();
        QCOMPARE(env->desktop.messageTexts(), QStringList{});
        QCOMPARE(state().NamePool, entries(kOld));
        // One drawn line, so that a reload that wrongly went ahead would show in the list.
        MainSteps::drawOnce(main);
        QVERIFY(!main->resultList->toPlainText().isEmpty());
    }

    // Why this system cannot hold a fixture of kind, or null.
    static const char* unsupported(const QString& kind)
    {
        // A fifo row is skipped only where SystemProbe reports no named pipes.
        if (kind == QLatin1String("fifo") && !SystemProbe::hasFifos())
            return "this system has no named pipes in its file tree";
#ifdef Q_OS_WIN
        if (kind == QLatin1String("unreadable"))
            return "Windows keeps who may read a file in its access lists, not in a mode";
#endif
        return nullptr;
    }

    // Root reads a file whatever its mode says. What even root cannot read is a write-only
    // attribute of the kernel: the file at path becomes a link to one where there is one.
    static bool readableAnyway(const QString& kind, const QString& path)
    {
        // Only the unreadable kind can be read in spite of its mode; every other kind returns
        // false at once.
        if (kind != QLatin1String("unreadable"))
            return false;
        // The mode-000 file refuses to open, so the row can run as written.
        if (QFile probe(path); !probe.open(QIODevice::ReadOnly))
            return false;
        const QString writeOnly = QStringLiteral("/sys/bus/cpu/drivers_probe");
        // There is nothing to link to when the write-only file is not a regular file or opens for
        // reading after all, so the row is skipped.
        if (QFile probe(writeOnly); !QFileInfo(writeOnly).isFile() || probe.open(QIODevice::ReadOnly))
            return true;
        // Otherwise path becomes a link to that file; if removing or linking fails, the row is
        // skipped.
        return !(QFile::remove(path) && QFile::link(writeOnly, path));
    }

    // A refusal shows exactly one message, beginning with the path in native separators inside the
    // quotes and containing the row's reason, and leaves the snapshot equal.
    void checkRefused(const QString& path, const QString& reason, const Snapshot& before)
    {
        QCOMPARE(env->desktop.messages.size(), 1);
        const QString text = env->desktop.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("无法读取工作簿“") + QDir::toNativeSeparators(path) + u'”'),
                 qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(Snapshot::of(shell(), main) == before);
    }

    // Runs after every row: the main window must still be the same visible one, idle, with no
    // spreadsheet application left open. onFileAnswer is cleared so that the hook of the deleted
    // row does not remove the new file.
    void checkStillRunning()
    {
        QCOMPARE(shell().mainWindow(), main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->startButton->text(), QStringLiteral("开 始"));
        QCOMPARE(shell().spreadsheet().SpreadsheetApp(), nullptr);
        // The program goes on: a good workbook still imports.
        const QString again = env->path(QStringLiteral("再导入.xlsx"));
        QVERIFY(BadWorkbooks::writeXlsx(again, kOld));
        env->desktop.messages.clear();
        env->desktop.onFileAnswer = nullptr;
        env->desktop.answerFile(again);
        main->importAction->trigger();
        QCOMPARE(env->desktop.messageTexts(), QStringList{});
        QCOMPARE(state().WorkbookPath, again);
    }

    void importThrough(ImportWay way)
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        importGood(env->path(QStringLiteral("原名单.xlsx")));
        const QString path = env->path(file);
        // Rows whose file lies in subfolders need those folders before build writes there.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (const char* why = unsupported(kind))
            QSKIP(why);
        QVERIFY2(build(kind, path), "fixture not written");
        if (readableAnyway(kind, path))
            QSKIP("this user reads a file of mode 000 and finds no file it cannot read");
        if (kind == QLatin1String("deleted"))
            env->desktop.onFileAnswer = [](const QString& chosen) { QFile::remove(chosen); };
        // Taken after build and after the hook is set, so it holds exactly the state the bad file
        // must leave untouched: kOld, one drawn line and the old path.
        const Snapshot before = Snapshot::of(shell(), main);
        env->desktop.messages.clear();

        // Answers are queued before the import starts, since the desktop double answers each
        // dialog as it opens.
        env->desktop.answerFile(path);
        // A NoData import is expected to ask for a file a second time; that request gets an empty
        // answer, and both messages must appear in this order.
        if (outcome == NoData)
            env->desktop.answerFile(QString());
        if (way == Way::Menu) {
            main->importAction->trigger();
        } else {
            // Brings up the 提示 window and clicks its 导入 button, so the same files go through the
            // second way in.
            shell().bringUp(WindowKey::Prompt);
            QWidget* prompt = shell().findWindow(WindowKey::Prompt);
            QVERIFY(prompt);
            prompt->findChild<QPushButton*>(QStringLiteral("导入"))->click();
        }

        switch (outcome) {
        case Reads:
            QCOMPARE(env->desktop.messageTexts(), QStringList{});
            QCOMPARE(state().WorkbookPath, path);
            QCOMPARE(state().NamePool, entries(kNew));
            // 全部 comes first, then the groups of kNew in the order they first appear, each only
            // once.
            QCOMPARE(items(main->groupSelector), (QStringList{"全部", "新组", "另组"}));
            QVERIFY(main->startButton->isEnabled());
            break;
        case NoData:
            QCOMPARE(env->desktop.messageTexts(), (QStringList{kNoData, kNoChoice}));
            QVERIFY(Snapshot::of(shell(), main) == before);
            break;
        default:
            checkRefused(path, reason, before);
        }
        checkStillRunning();
    }

    // forReload drops the deleted row, since reloadMatrix opens no file dialog whose answer could
    // run the removal.
    static void table(bool forReload)
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file"); // relative to the test's folder
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        QTest::newRow("不存在的文件") << "missing"
                                      << "不存在.xlsx" << int(Refused) << "文件不存在";
        QTest::newRow("文件夹") << "folder"
                                << "文件夹.xlsx" << int(Refused) << "不是文件";
        // Opening it would wait for a writer for ever.
        QTest::newRow("命名管道") << "fifo"
                                  << "管道.xlsx" << int(Refused) << "不是文件";
        QTest::newRow("0 字节") << "empty"
                                << "空.xlsx" << int(Refused) << "文件是空的";
        QTest::newRow("截断的 zip") << "truncated"
                                    << "截断.xlsx" << int(Refused) << "文件已损坏或不完整";
        QTest::newRow("不是 zip") << "binary"
                                  << "程序.xlsx" << int(Refused) << "不是可以读取的工作簿文件";
        // These Reads rows show that the format comes from the bytes: each extension names the
        // other format.
        QTest::newRow("xlsx 命名为 xls") << "xlsx"
                                         << "其实是xlsx.xls" << int(Reads) << "";
        QTest::newRow("xls 命名为 xlsx") << "xls"
                                         << "其实是xls.xlsx" << int(Reads) << "";
        QTest::newRow("逗号分隔文本命名为 xlsx") << "csv text"
                                                 << "名单文本.xlsx" << int(Reads) << "";
        QTest::newRow("一行说明文字命名为 xlsx") << "note"
                                                 << "说明.xlsx" << int(NoData) << "";
        QTest::newRow("加密的 OOXML") << "encrypted ooxml"
                                      << "加密.xlsx" << int(Refused) << "工作簿已加密";
        QTest::newRow("带 FILEPASS 的 BIFF") << "encrypted biff"
                                             << "加密.xls" << int(Refused) << "工作簿已加密";
        QTest::newRow("zip 炸弹") << "zip bomb"
                                  << "炸弹.xlsx" << int(Refused) << "文件解压后过大";
        // Each part under the cap, but thirty sheets naming the same one.
        QTest::newRow("30 个工作表共用 200 MB 的部件") << "shared part"
                                                       << "共用.xlsx" << int(Refused) << "文件解压后过大";
        // One sheet of a million skipped records, listed twenty thousand times.
        QTest::newRow("同一工作表列出两万次") << "repeated sheet"
                                              << "重复.xls" << int(Refused) << "文件已损坏或不完整";
        // One cell of 2000 characters repeated over the whole sheet: gigabytes of copies.
        QTest::newRow("重复的长文本单元格 ods") << "ods repeat"
                                                << "重复.ods" << int(Refused) << "文件解压后过大";
        // 250 KB of markup that stands for 650 MB of spaces in one cell.
        QTest::newRow("一个单元格里的大量空格 ods") << "ods spaces"
                                                    << "空格.ods" << int(Refused) << "文件解压后过大";
        QTest::newRow("DOCTYPE 实体") << "entities"
                                      << "实体.xlsx" << int(Refused) << "文件已损坏或不完整";
        // A sheet that claims 1048576 rows must still read as the three rows of kNew.
        QTest::newRow("声称 1048576 行") << "tall claim"
                                         << "很高.xlsx" << int(Reads) << "";
        QTest::newRow("无读取权限") << "unreadable"
                                    << "无权限.xlsx" << int(Refused) << "无法读取文件";
        QTest::newRow("空格、中文和表情的路径")
            << "xlsx"
            << "带 空格 的 文件夹 📂/名单 😀 二〇二四.xlsx" << int(Reads) << "";
        QTest::newRow("表情路径中的坏文件")
            << "binary"
            << "表格 📋/坏的 🙃.xlsx" << int(Refused) << "不是可以读取的工作簿文件";
        // Only the import tables get the deleted row.
        if (!forReload)
            QTest::newRow("选择后被删除") << "deleted"
                                          << "被删除.xlsx" << int(Refused) << "文件不存在";
    }

private Q_SLOTS:
    void init()
    {
        start();
    }
    void cleanup()
    {
        finish();
    }

    void importMatrix_data()
    {
        table(false);
    }
    void importMatrix()
    {
        importThrough(Way::Menu);
    }

    // The same files through 导入 of the window 提示.
    void promptMatrix_data()
    {
        table(false);
    }
    void promptMatrix()
    {
        importThrough(Way::Prompt);
    }

    // The file at WorkbookPath replaced by a bad one between the import and 重置.
    void reloadMatrix_data()
    {
        table(true);
    }
    void reloadMatrix()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        const QString path = env->path(file);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        importGood(path);
        // The good file is removed first, so the folder and fifo kinds can be made at the same
        // path; the row fails if it was not there.
        QVERIFY(QFile::remove(path));
        if (const char* why = unsupported(kind))
            QSKIP(why);
        QVERIFY2(build(kind, path), "fixture not written");
        if (readableAnyway(kind, path))
            QSKIP("this user reads a file of mode 000 and finds no file it cannot read");
        const Snapshot before = Snapshot::of(shell(), main);
        env->desktop.messages.clear();

        // 重置 reads WorkbookPath again, which now holds the bad fixture.
        main->resetButton->click();

        switch (outcome) {
        case Reads:
            QCOMPARE(env->desktop.messageTexts(), QStringList{});
            QCOMPARE(state().NamePool, entries(kNew));
            QCOMPARE(state().WorkbookPath, path);
            // A successful reload also clears the line that importGood drew.
            QCOMPARE(main->resultList->toPlainText(), QString());
            break;
        case NoData:
            // Only kNoData is expected here: 重置 is not expected to ask for another file.
            QCOMPARE(env->desktop.messageTexts(), QStringList{kNoData});
            QVERIFY(Snapshot::of(shell(), main) == before);
            break;
        default:
            checkRefused(path, reason, before);
        }
        // Never through a link: that would change the kernel's file.
        if (!QFileInfo(path).isSymLink())
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The good import in checkStillRunning goes to a file of its own, so it does not depend on
        // what is left at path.
        checkStillRunning();
    }
};

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
