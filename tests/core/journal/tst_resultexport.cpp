/*
 * Checks that exportResults writes a session of draw records to the chosen path and returns an
 * empty string on success or a non-empty message on failure. The file type follows the extension:
 * ".csv" in any case gives UTF-8 CSV, and any other name gives xlsx. Each written file is read
 * back through the program's own workbook reader, and the CSV bytes are compared exactly.
 * defaultExportName is checked for its timestamped name, and failed writes must leave no file
 * behind and the target untouched.
 */
#include "core/journal/resultexport.h"

#include "workbook/workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed start time that the expected texts are derived from: +65 s gives 09:06:12 and +3600 s
// gives 10:05:07.
const QDateTime kT0(QDate(2026, 12, 13), QTime(9, 5, 7));

// Three records covering the hard cases: a name holding a comma, double quotes and a line feed,
// and a record with an empty group whose name "12" must come back as the text "12".
std::vector<DrawRecord> session()
{
    return {
        {kT0, QStringLiteral("全部"), QStringLiteral("组1"), QStringLiteral("张华"), 3, true},
        {kT0.addSecs(65), QStringLiteral("组2"), QStringLiteral("组2"), QStringLiteral("李, \"小\"\n明"), 8,
         false},
        {kT0.addSecs(3600), QStringLiteral("全部"), QString(), QStringLiteral("12"), 1, true},
    };
}

// Columns A..E of every row, as the program's own reader returns them.
QList<QStringList> readBack(const QString& path)
{
    const wb::ReadResult r = wb::readWorkbook(path.toStdString()); // UTF-8, as the engine takes names
    // On a read failure, returns one row holding the reader's description, so the comparison fails
    // and prints the reason instead of touching a missing workbook.
    if (!r.workbook)
        return {{QString::fromStdString(wb::describe(r))}};
    const wb::Sheet& sheet = r.workbook->sheets.at(0);
    QList<QStringList> rows;
    // Rows and columns are 1-based, and row 1 is the header row, so the result has one row more
    // than the session.
    for (int row = 1; row <= sheet.lastRow(); ++row) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c)
            cells << QString::fromStdString(wb::cellText(sheet.cell(row, c)));
        rows << cells;
    }
    return rows;
}

} // namespace

class TestResultExport final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readBackByOwnReader_data();
    void readBackByOwnReader();
    void csvBytes();
    void defaultName();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
};

void TestResultExport::readBackByOwnReader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // An xlsx file is a zip archive and starts with "PK". The CSV starts with the UTF-8 byte-order
    // mark, followed here by the first header word.
    QTest::newRow("xlsx") << QStringLiteral("抽签结果.xlsx") << QByteArray("PK");
    QTest::newRow("csv") << QStringLiteral("抽签结果.csv") << QByteArray("\xEF\xBB\xBF序号");
    QTest::newRow("CSV in capitals") << QStringLiteral("RESULTS.CSV") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("any other name is xlsx") << QStringLiteral("results.txt") << QByteArray("PK");
}

void TestResultExport::readBackByOwnReader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QCOMPARE(exportResults(path, session()), QString());

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(magic.size()) == magic);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name}); // nothing left beside it

    const QList<QStringList> rows = readBack(path);
    const QList<QStringList> expected{
        {"序号", "时间", "抽取范围", "组别", "姓名"},
        {"1", "2026-12-13 09:05:07", "全部", "组1", "张华"},
        {"2", "2026-12-13 09:06:12", "组2", "组2", "李, \"小\"\n明"},
        {"3", "2026-12-13 10:05:07", "全部", "", "12"},
    };
    // Both formats must give the same cells. Column A is a 1-based sequence number, the time reads
    // as yyyy-MM-dd HH:mm:ss, and an empty group becomes an empty cell.
    QCOMPARE(rows, expected);
}

void TestResultExport::csvBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    // Only the second record is exported, yet its sequence number is 1: the number counts
    // positions in the list passed in.
    QCOMPARE(exportResults(path, {session()[1]}), QString());
    // The name field is quoted, with each inner quote doubled, and its line feed stays raw inside
    // the quotes, while every row ends in CRLF.
    const QByteArray expected =
        QByteArray("\xEF\xBB\xBF") +
        QStringLiteral(
            "序号,时间,抽取范围,组别,姓名\r\n1,2026-12-13 09:06:12,组2,组2,\"李, \"\"小\"\"\n明\"\r\n")
            .toUtf8();
    {
        // Closed before the next export: Windows replaces no file that is open.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), expected);
    }

    QCOMPARE(exportResults(path, {}), QString()); // an empty session: the header row only
    // One row means the earlier two-row file was replaced, not appended to.
    QCOMPARE(readBack(path).size(), 1);
}

void TestResultExport::defaultName()
{
    // Seconds are dropped and every part is zero-padded: 2026-01-02 03:04:59 gives 20260102-0304.
    QCOMPARE(defaultExportName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 59))),
             QStringLiteral("抽签结果-20260102-0304.xlsx"));
}

void TestResultExport::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("r.xlsx");
    QTest::newRow("csv") << QStringLiteral("r.csv");
}

void TestResultExport::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // The "missing" folder does not exist, so the write cannot happen and a message must come
    // back.
    QVERIFY(!exportResults(dir.filePath(QStringLiteral("missing/") + name), session()).isEmpty());

    // The target is a folder: nothing can replace it, and the folder stays as it was.
    const QString target = dir.filePath(name);
    // The target is made a non-empty folder, so no file can take its place.
    QVERIFY(QDir().mkpath(target + QStringLiteral("/inside")));
    QVERIFY(!exportResults(target, session()).isEmpty());
    QVERIFY(QFileInfo(target + QStringLiteral("/inside")).isDir());
    // No file, temporary or final, may remain after either failure.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestResultExport)
#include "tst_resultexport.moc"
