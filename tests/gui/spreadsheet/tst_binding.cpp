/*
 * Checks how SpreadsheetBinding finds, holds and replaces a spreadsheet automation object, and how
 * the default engine hands a saved template or an opened workbook to the desktop. registerFakes
 * turns a spec string into factories for FakeApp objects. Each FakeApp writes its creation,
 * destruction and Quit calls into one shared Log, so a test can check which names were probed, in
 * what order, and which held object was dropped. FakeDesktop records the messages and file dialogs
 * the binding asks for. DetectSpreadsheetApp picks a name, and ConnectSpreadsheet then makes a
 * fresh object for it, running the detection itself if it has not yet run.
 */
#include "core/names/namelist.h"
#include "fakedesktop.h"
#include "gui/spreadsheet/binding.h"
#include "zipentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Candidate names in the order the rows show them being tried: ET, then KET, then Excel.
const QString kEt = QStringLiteral("ET.Application");
const QString kKet = QStringLiteral("KET.Application");
const QString kExcel = QStringLiteral("Excel.Application");

// What the fakes saw, over all the objects of one test.
struct Log
{
    // A factory that throws adds nothing here, so a refused creation leaves no trace in this list.
    QStringList created; // automation names, in creation order
    QStringList destroyed;
    // Counts Quit calls on every FakeApp sharing this log.
    int quits = 0;
};

// How a fake application behaves: "ok", "version:<text>", "visible-fails", "create-fails:<n>".
class FakeApp final : public xl::Application
{
public:
    FakeApp(QString name, QString behaviour, Log& log)
        : m_name(std::move(name)), m_behaviour(std::move(behaviour)), m_log(log)
    {
        // Logged in the constructor, so the list follows the order the binding called its
        // factories.
        m_log.created << m_name;
    }
    ~FakeApp() override { m_log.destroyed << m_name; }

    void setVisible(bool visible) override
    {
        // The thrown number and description come back in the binding's error message as its 错误代码
        // and 错误描述 lines.
        if (m_behaviour == u"visible-fails")
            throw xl::AutomationError(-2147417848, QStringLiteral("被调用的对象已与其客户端断开连接。"));
        m_visible = visible;
    }
    bool Visible() const override { return m_visible; }
    QString Version() const override
    {
        // "version:" is 8 characters, so mid(8) is the rest: "version: 11.1 " gives " 11.1 " and
        // "version:" gives an empty string.
        return m_behaviour.startsWith(u"version:") ? m_behaviour.mid(8) : QStringLiteral("16.0");
    }
    // The tests that use fakes never reach workbooks; reaching it throws.
    xl::Workbooks& workbooks() override { throw xl::AutomationError(1004, QStringLiteral("not used")); }
    // Only counts, so a test can assert that no probe quit an application.
    void Quit() override { ++m_log.quits; }

private:
    QString m_name;
    QString m_behaviour;
    Log& m_log;
    bool m_visible = true;
};

// "ET=ok,Excel=version:abc": the names that answer and how.
void registerFakes(SpreadsheetBinding& binding, const QString& installed, Log& log)
{
    // Removes the default registration as well, so an empty spec leaves no candidate at all.
    binding.clearProgIds();
    // SkipEmptyParts makes an empty spec register nothing, not one nameless entry.
    for (const QString& entry : installed.split(u',', Qt::SkipEmptyParts)) {
        // Field 0 before the first '=': "ET=ok" becomes "ET.Application".
        const QString name = entry.section(u'=', 0, 0) + QStringLiteral(".Application");
        // Everything after the first '=', so "version:WPS 2019" keeps its blank.
        const QString behaviour = entry.section(u'=', 1);
        // name and behaviour are copied into the factory, but log is held by reference and must
        // outlive the binding.
        binding.registerProgId(name, [name, behaviour, &log]() -> std::unique_ptr<xl::Application> {
            // "create-fails:" is 13 characters, so "create-fails:70" throws number 70 before any
            // FakeApp exists.
            if (behaviour.startsWith(u"create-fails:"))
                throw xl::AutomationError(behaviour.mid(13).toLong(), QStringLiteral("拒绝的权限"));
            return std::make_unique<FakeApp>(name, behaviour, log);
        });
    }
}

} // namespace

class TestBinding final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detection_data();
    void detection();
    void embeddedEngineAnswersExcel();
    void connectReplacesTheHeldObject();
    void connectBeforeDetection();
    void templateHandOver_data();
    void templateHandOver();
    void openedWorkbookShown();
};

void TestBinding::detection_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QStringList>("created");  // objects created by the detection
    QTest::addColumn<QString>("answered");     // empty: none
    QTest::addColumn<QStringList>("messages"); // text|title|icon
    QTest::addColumn<QString>("connectsTo");   // empty: ConnectSpreadsheet fails with 429

    // Each error message ends with this title and icon 3; the start-up message uses another title
    // and icon 1.
    const QString critical = QStringLiteral("|错误|3");
    QTest::newRow("only Excel") << QStringLiteral("Excel=ok") << QStringList{kExcel} << kExcel
                                << QStringList() << kExcel;
    QTest::newRow("all three: ET wins")
        << QStringLiteral("ET=ok,KET=ok,Excel=ok") << QStringList{kEt} << kEt << QStringList() << kEt;
    QTest::newRow("KET and Excel: KET wins")
        << QStringLiteral("KET=ok,Excel=ok") << QStringList{kKet} << kKet << QStringList() << kKet;
    // ET is created but its version is not a number, so its error is shown and Excel is tried
    // next, which gives two created objects.
    QTest::newRow("ET version not numeric")
        << QStringLiteral("ET=version:WPS 2019,Excel=ok") << QStringList{kEt, kExcel} << kExcel
        << QStringList{QStringLiteral("错误代码：13\r\n错误描述：类型不匹配") + critical} << kExcel;
    QTest::newRow("empty version") << QStringLiteral("KET=version:,Excel=ok") << QStringList{kKet, kExcel}
                                   << kExcel
                                   << QStringList{QStringLiteral("错误代码：13\r\n错误描述：类型不匹配") +
                                                  critical}
                                   << kExcel;
    // The surrounding blanks do not make " 11.1 " fail the number check.
    QTest::newRow("version with blanks is a number")
        << QStringLiteral("ET=version: 11.1 ") << QStringList{kEt} << kEt << QStringList() << kEt;
    // setVisible throws, so the error shows that exception's number and description and KET is
    // tried.
    QTest::newRow("ET cannot be made visible")
        << QStringLiteral("ET=visible-fails,KET=ok") << QStringList{kEt, kKet} << kKet
        << QStringList{QStringLiteral(
                           "错误代码：-2147417848\r\n错误描述：被调用的对象已与其客户端断开连接。") +
                       critical}
        << kKet;
    // The factory throws, so only Excel appears as created, after one error message for number 70.
    QTest::newRow("creation refused with another error")
        << QStringLiteral("ET=create-fails:70,Excel=ok") << QStringList{kExcel} << kExcel
        << QStringList{QStringLiteral("错误代码：70\r\n错误描述：拒绝的权限") + critical} << kExcel;
    // Nothing is registered: only the start-up message, no held object, and the connection fails.
    QTest::newRow("none answering")
        << QString() << QStringList() << QString()
        << QStringList{QStringLiteral(
               "本机未安装Excel或WPS，无法运行此程序，请先安装相应的程序！|温馨提示|1")}
        << QString();
    // Every candidate fails in order, each with its own message, then the start-up message
    // follows. The connection still reaches ET, because with no detected name ConnectSpreadsheet
    // falls back to ET.Application.
    QTest::newRow("none numeric: every error, then the start-up message")
        << QStringLiteral("ET=version:x,KET=version:y,Excel=version:z") << QStringList{kEt, kKet, kExcel}
        << QString()
        << QStringList{QStringLiteral("错误代码：13\r\n错误描述：类型不匹配") + critical,
                       QStringLiteral("错误代码：13\r\n错误描述：类型不匹配") + critical,
                       QStringLiteral("错误代码：13\r\n错误描述：类型不匹配") + critical,
                       QStringLiteral(
                           "本机未安装Excel或WPS，无法运行此程序，请先安装相应的程序！|温馨提示|1")}
        << kEt;
}

void TestBinding::detection()
{
    QFETCH(QString, installed);
    QFETCH(QStringList, created);
    QFETCH(QString, answered);
    QFETCH(QStringList, messages);
    QFETCH(QString, connectsTo);

    FakeDesktop desktop;
    Log log;
    SpreadsheetBinding binding(desktop);
    registerFakes(binding, installed, log);
    binding.DetectSpreadsheetApp();

    QCOMPARE(log.created, created);
    QCOMPARE(binding.SpreadsheetProgId(), answered);
    QStringList shown;
    // Each message becomes text|title|icon number so it can be compared with the row strings.
    for (const FakeDesktop::Message& m : desktop.messages)
        shown << QStringLiteral("%1|%2|%3").arg(m.text, m.title).arg(int(m.icon));
    QCOMPARE(shown, messages);
    // The probes never tell an application to quit; the last object made stays held.
    QCOMPARE(log.quits, 0);
    // A held object exists exactly when some object was created, even when that object failed its
    // probe.
    QCOMPARE(binding.SpreadsheetApp() != nullptr, !created.isEmpty());

    // Cleared so that only the connection's own creations are compared below.
    log.created.clear();
    try {
        // It either returns the held object after exactly one new creation, or throws 429 without
        // creating anything.
        xl::Application& app = binding.ConnectSpreadsheet();
        QVERIFY2(!connectsTo.isEmpty(), "connected although nothing answers to ET.Application");
        QCOMPARE(&app, binding.SpreadsheetApp());
        QCOMPARE(log.created, QStringList{connectsTo});
    } catch (const xl::AutomationError& e) {
        QVERIFY2(connectsTo.isEmpty(), qPrintable(e.description));
        QCOMPARE(e.number, 429L);
        QCOMPARE(log.created, QStringList());
    }
    // The detection is not repeated by a connection.
    QCOMPARE(desktop.messages.size(), messages.size());
}

void TestBinding::embeddedEngineAnswersExcel()
{
    FakeDesktop desktop;
    SpreadsheetBinding binding(desktop);
    // With no fakes registered, only the default engine answers, and only to kExcel.
    QVERIFY(!binding.ProbeProgId(kEt));
    QVERIFY(!binding.ProbeProgId(kKet));
    binding.DetectSpreadsheetApp();
    QCOMPARE(desktop.messages.size(), 0);
    QCOMPARE(binding.SpreadsheetProgId(), kExcel);
    xl::Application& app = binding.ConnectSpreadsheet();
    bool numeric = false;
    // The default engine's version must pass the same number check the detection uses.
    app.Version().toDouble(&numeric);
    QVERIFY(numeric);
    // The default engine's application starts hidden.
    QVERIFY(!app.Visible());
}

void TestBinding::connectReplacesTheHeldObject()
{
    FakeDesktop desktop;
    Log log;
    SpreadsheetBinding binding(desktop);
    registerFakes(binding, QStringLiteral("Excel=ok"), log);
    binding.DetectSpreadsheetApp();
    xl::Application* probe = binding.SpreadsheetApp();
    xl::Application* first = &binding.ConnectSpreadsheet();
    // The connection makes a new object instead of reusing the probe, and it destroys the probe.
    QVERIFY(first != probe);
    QCOMPARE(log.destroyed, QStringList{kExcel});
    binding.ConnectSpreadsheet();
    // Each further connection destroys the object held before it, and the release destroys the
    // last.
    QCOMPARE(log.destroyed.size(), 2);
    binding.releaseSpreadsheetApp();
    QCOMPARE(binding.SpreadsheetApp(), nullptr);
    QCOMPARE(log.destroyed.size(), 3);
}

// A workbook operation that runs before any detection still reaches the application.
void TestBinding::connectBeforeDetection()
{
    FakeDesktop desktop;
    Log log;
    SpreadsheetBinding binding(desktop);
    registerFakes(binding, QStringLiteral("KET=ok"), log);
    binding.ConnectSpreadsheet();
    QCOMPARE(binding.SpreadsheetProgId(), kKet);
    // One creation comes from the detection that the connection runs itself, and one from the
    // connection.
    QCOMPARE(log.created, (QStringList{kKet, kKet}));
    QCOMPARE(desktop.messages.size(), 0);
}

void TestBinding::templateHandOver_data()
{
    QTest::addColumn<QString>("answer"); // relative to a temp dir; empty: cancelled
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("saved"); // relative; empty: nothing saved
    QTest::addColumn<QString>("message");

    QTest::newRow("saved and opened")
        << QStringLiteral("名单模板.xlsx") << true << QStringLiteral("名单模板.xlsx") << QString();
    QTest::newRow("name without extension")
        << QStringLiteral("名单") << true << QStringLiteral("名单.xlsx") << QString();
    // Any extension other than .xlsx gets .xlsx appended: "名单.xls" is saved as "名单.xls.xlsx".
    QTest::newRow("other extension") << QStringLiteral("名单.xls") << true << QStringLiteral("名单.xls.xlsx")
                                     << QString();
    // A cancelled dialog saves and opens nothing and shows this message; the opener result is
    // never used.
    QTest::newRow("cancelled") << QString() << true << QString()
                               << QStringLiteral("您未选择保存位置，工作簿未保存！");
    // The file is still saved when the opener fails; %1 is filled with the native path.
    QTest::newRow("nothing opens it")
        << QStringLiteral("名单模板.xlsx") << false << QStringLiteral("名单模板.xlsx")
        << QStringLiteral("工作簿已保存为“%1”，但本机没有能打开它的表格程序。填写名单需要一个表格程序"
                          "（例如 LibreOffice Calc），请安装后再打开该文件。");
}

// The template's calls as its command makes them, on the engine registered by default.
void TestBinding::templateHandOver()
{
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(QString, saved);
    QFETCH(QString, message);

    QTemporaryDir dir;
    FakeDesktop desktop;
    desktop.openFileResult = opens;
    // An empty answer makes the fake dialog cancel.
    desktop.answerFile(answer.isEmpty() ? QString() : dir.filePath(answer));
    {
        SpreadsheetBinding binding(desktop);
        binding.DetectSpreadsheetApp();
        xl::Application& app = binding.ConnectSpreadsheet();
        xl::Workbook& book = app.workbooks().Add();
        app.setVisible(true);
        NameList::writeTemplate(book.Sheets(1));
        // Nothing is opened while the template is being written; the open can only happen after
        // processEvents or when the binding leaves the block.
        QVERIFY(desktop.openedFiles.isEmpty());
        QCoreApplication::processEvents();
    }
    QVERIFY(desktop.verifyDone());

    QCOMPARE(desktop.fileCalls.size(), 1);
    const FakeDesktop::FileCall call = desktop.fileCalls.first();
    QVERIFY(call.save);
    QCOMPARE(call.filters, QStringLiteral("Excel 工作簿 (*.xlsx)"));
    // The save dialog suggests a fixed file name in the user's documents folder.
    QCOMPARE(call.initialPath, QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                   .filePath(QStringLiteral("基础数据模板.xlsx")));

    const QString path = saved.isEmpty() ? QString() : dir.filePath(saved);
    QCOMPARE(desktop.openedFiles, path.isEmpty() ? QStringList() : QStringList{path});
    QCOMPARE(desktop.messageTexts(),
             message.isEmpty() ? QStringList() : QStringList{message.arg(QDir::toNativeSeparators(path))});
    // Exactly the saved file is in the temp dir, and none after a cancel.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), saved.isEmpty() ? QStringList() : QStringList{saved});
    if (!path.isEmpty())
        QVERIFY(zipEntry(path, "xl/sharedStrings.xml").contains("组别/类别"));
}

// The preset-list import shows the chosen workbook to the user.
void TestBinding::openedWorkbookShown()
{
    FakeDesktop desktop;
    SpreadsheetBinding binding(desktop);
    xl::Application& app = binding.ConnectSpreadsheet();
    app.setVisible(true);
    const QString path = QStringLiteral(CQCX_TEST_DATA "/sheets_names.xlsx");
    xl::Workbook& book = app.workbooks().Open(path);
    QCOMPARE(book.Sheets(2).Name(), QStringLiteral("抽选名单"));
    // Open passes the absolute path to the desktop opener without any dialog or message.
    QCOMPARE(desktop.openedFiles, QStringList{QFileInfo(path).absoluteFilePath()});
    QCOMPARE(desktop.fileCalls.size(), 0);
    QCOMPARE(desktop.messages.size(), 0);
}

QTEST_GUILESS_MAIN(TestBinding)
#include "tst_binding.moc"
