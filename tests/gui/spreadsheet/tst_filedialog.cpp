/*
 * Checks FileDialog and qtNameFilters. It covers how a bar-separated filter string becomes Qt's
 * ";;"-joined name filters, and how the save flag, default name, extension and folder shape the
 * call made to FakeDesktop and the path returned. It also checks that a name over 260 characters
 * is refused with a message before any dialog is shown. Each call goes through a FakeDesktop that
 * answers the dialog and records the file calls and messages.
 */
#include "fakedesktop.h"
#include "gui/apptitle.h"
#include "gui/spreadsheet/filedialog.h"

#include <QTest>

class TestFileDialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterConversion_data();
    void filterConversion();
    void dialogCall_data();
    void dialogCall();
    void nameLengthRule_data();
    void nameLengthRule();
};

void TestFileDialog::filterConversion_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");

    QTest::newRow("import workbooks")
        << QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|") << QStringLiteral("Excel (*.xls *.xlsx)");
    QTest::newRow("background picture")
        << QStringLiteral("JPEG图片 (*.jpg)|*.jpg|") << QStringLiteral("JPEG图片 (*.jpg)");
    QTest::newRow("workbooks first, entries appended")
        << QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|所有文件 (*.*)|*.*|")
        << QStringLiteral("Excel (*.xls *.xlsx);;所有文件 (*.*)");
    QTest::newRow("workbooks, then every readable format")
        << QStringLiteral(
               "Excel (*.xls;*.xlsx)|*.xls;*.xlsx|所有支持的表格 (*.xls *.xlsx *.xlsm *.ods *.csv)|"
               "*.xls;*.xlsx;*.xlsm;*.ods;*.csv|")
        << QStringLiteral("Excel (*.xls *.xlsx);;所有支持的表格 (*.xls *.xlsx *.xlsm *.ods *.csv)");
    QTest::newRow("description without patterns")
        << QStringLiteral("工作簿|*.xlsx;*.ods|") << QStringLiteral("工作簿 (*.xlsx *.ods)");
    QTest::newRow("description naming other patterns")
        << QStringLiteral("表格 (*.xls)|*.xls;*.xlsx|") << QStringLiteral("表格 (*.xls *.xlsx)");
    QTest::newRow("no trailing bar") << QStringLiteral("Excel|*.xlsx") << QStringLiteral("Excel (*.xlsx)");
    QTest::newRow("blanks around patterns")
        << QStringLiteral("Excel|*.xls; *.xlsx |") << QStringLiteral("Excel (*.xls *.xlsx)");
    // An empty pattern field becomes "*".
    QTest::newRow("empty pattern means everything") << QStringLiteral("全部||") << QStringLiteral("全部 (*)");
    QTest::newRow("empty filter") << QString() << QString();
}

void TestFileDialog::filterConversion()
{
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(qtNameFilters(filter), qt);
}

void TestFileDialog::dialogCall_data()
{
    QTest::addColumn<int>("save");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("initialPath");
    QTest::addColumn<QString>("result");

    QTest::newRow("open, chosen") << 0 << QString() << QString() << QString()
                                  << QStringLiteral("/home/u/名单.xlsx") << QString()
                                  << QStringLiteral("/home/u/名单.xlsx");
    QTest::newRow("open, cancelled") << 0 << QString() << QString() << QString() << QString() << QString()
                                     << QString();
    // A cancelled save returns an empty string; with no folder, the initial path is the name
    // alone.
    QTest::newRow("save, cancelled") << 1 << QStringLiteral("a.xlsx") << QString() << QString() << QString()
                                     << QStringLiteral("a.xlsx") << QString();
    // Only zero means open: -1 is passed on as a save.
    QTest::newRow("any non-zero flag saves")
        << -1 << QString() << QString() << QString() << QStringLiteral("/tmp/x.xlsx") << QString()
        << QStringLiteral("/tmp/x.xlsx");
    // The name is joined onto the folder to give the initial path.
    QTest::newRow("name in folder") << 1 << QStringLiteral("模板.xlsx") << QString()
                                    << QStringLiteral("/home/u/文档")
                                    << QStringLiteral("/home/u/文档/模板.xlsx")
                                    << QStringLiteral("/home/u/文档/模板.xlsx")
                                    << QStringLiteral("/home/u/文档/模板.xlsx");
    // With no name, the folder itself is the initial path.
    QTest::newRow("folder only") << 0 << QString() << QString() << QStringLiteral("/srv")
                                 << QStringLiteral("/srv/a.xls") << QStringLiteral("/srv")
                                 << QStringLiteral("/srv/a.xls");
    // The extension is added only when the answer has none, with or without a leading dot in the
    // argument.
    QTest::newRow("default extension added")
        << 1 << QString() << QStringLiteral("xlsx") << QString() << QStringLiteral("/tmp/名单") << QString()
        << QStringLiteral("/tmp/名单.xlsx");
    QTest::newRow("default extension with dot")
        << 1 << QString() << QStringLiteral(".xlsx") << QString() << QStringLiteral("/tmp/名单") << QString()
        << QStringLiteral("/tmp/名单.xlsx");
    // An answer that already has an extension keeps it, even when it differs from the default.
    QTest::newRow("extension typed is kept")
        << 1 << QString() << QStringLiteral("xlsx") << QString() << QStringLiteral("/tmp/名单.xls")
        << QString() << QStringLiteral("/tmp/名单.xls");
    // 260 characters is still accepted; nameLengthRule shows that 261 is refused.
    QTest::newRow("name of exactly 260 characters")
        << 1 << QString(260, u'n') << QString() << QString() << QStringLiteral("/tmp/n") << QString(260, u'n')
        << QStringLiteral("/tmp/n");
}

void TestFileDialog::dialogCall()
{
    QFETCH(int, save);
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(QString, folder);
    QFETCH(QString, answer);
    QFETCH(QString, initialPath);
    QFETCH(QString, result);

    FakeDesktop desktop;
    desktop.answerFile(answer);
    const QString filter = QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|");
    // The int row value is narrowed to qint16, the flag type FileDialog takes.
    QCOMPARE(FileDialog(desktop, nullptr, qint16(save), QStringLiteral("请选择文件"), filter, name, extension,
                        folder),
             result);
    QVERIFY(desktop.verifyDone());
    QCOMPARE(desktop.fileCalls.size(), 1);
    const FakeDesktop::FileCall call = desktop.fileCalls.first();
    // Any non-zero flag must reach the desktop as a save dialog.
    QCOMPARE(call.save, save != 0);
    QCOMPARE(call.title, QStringLiteral("请选择文件"));
    // The desktop receives the converted Qt filter, not the bar-separated one.
    QCOMPARE(call.filters, QStringLiteral("Excel (*.xls *.xlsx)"));
    QCOMPARE(call.initialPath, initialPath);
    QCOMPARE(desktop.messages.size(), 0);
}

void TestFileDialog::nameLengthRule_data()
{
    QTest::addColumn<int>("save");
    QTest::newRow("open") << 0;
    QTest::newRow("save") << 1;
}

void TestFileDialog::nameLengthRule()
{
    QFETCH(int, save);
    FakeDesktop desktop;
    // A 261-character name fails the length check for both open and save, so no dialog is shown.
    // An empty result comes back with one exclamation message.
    const QString result =
        FileDialog(desktop, nullptr, qint16(save), QStringLiteral("请选择文件"),
                   QStringLiteral("Excel (*.xls;*.xlsx)|*.xls;*.xlsx|"), QString(261, u'名'));
    QCOMPARE(result, QString());
    QCOMPARE(desktop.fileCalls.size(), 0);
    QCOMPARE(desktop.messages.size(), 1);
    QCOMPARE(desktop.messages[0].text, QStringLiteral("Filename Length Overflow"));
    QCOMPARE(desktop.messages[0].title, appTitle() + QStringLiteral(" - FileDialog Function"));
    QCOMPARE(desktop.messages[0].icon, Desktop::Icon::Exclamation);
}

QTEST_GUILESS_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
