/*
 * Drives the embedded spreadsheet automation layer in the xl namespace the way the program's own
 * code calls it: an application object owns workbooks, a workbook owns worksheets, and worksheets
 * answer cell, range and formatting calls, reporting bad input as xl::AutomationError with a
 * number and a description. Workbooks come from the reader passed to createEmbeddedApplication,
 * either memoryReader's fixed book or the default file reader, and everything aimed at the desktop
 * goes through an xl::EngineHost. FakeHost takes that role, so tests can script the save-path
 * answer and whether opening succeeds, then check what was asked, opened and announced. The later
 * tests pin down when a new or opened workbook is saved and shown, and that this happens only
 * once.
 */
#include "core/names/namelist.h"
#include "core/spreadsheet/embeddedengine.h"
#include "workbook/cell.h"
#include "zipentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <map>

namespace {

// Records what the engine asks of the desktop and answers as scripted.
class FakeHost final : public xl::EngineHost
{
public:
    // Counts each save-path question and returns the scripted path; the tests use an empty path
    // for a cancelled dialog.
    QString chooseSavePath() override
    {
        ++saveQuestions;
        return savePath;
    }
    // Records every path the engine asks to show and answers with opens, so false plays a machine
    // with no program for the file.
    bool openInDesktop(const QString& path) override
    {
        opened << path;
        return opens;
    }
    void notify(const QString& text) override { notes << text; }

    // Scripted answers first (savePath, opens), then what the engine did (saveQuestions, opened,
    // notes).
    QString savePath;
    bool opens = true;
    int saveQuestions = 0;
    QStringList opened;
    QStringList notes;
};

// Column A: rows 1, 2, 3, 7; column B: rows 1 to 9; column C: nothing; column D: row 65536 only.
wb::Workbook memoryBook()
{
    wb::Workbook book;
    // Two sheets; only the first gets cells, so the second stays empty.
    book.sheets.resize(2);
    book.sheets[0].name = "基础数据";
    book.sheets[1].name = "Sheet2";
    wb::Sheet& s = book.sheets[0];
    for (int r : {1, 2, 3, 7})
        s.setCell(r, 1, wb::textCell("a"));
    for (int r = 1; r <= 9; ++r)
        s.setCell(r, 2, wb::numberCell(r));
    // Row 65536 in column D lets endUp tell starting on a filled cell apart from starting just
    // above it.
    s.setCell(65536, 4, wb::textCell("last"));
    return book;
}

xl::WorkbookReader memoryReader()
{
    // Ignores the path and the limits and returns the same in-memory book for every open, so any
    // path name works and nothing is read from disk.
    return [](const std::string&, const wb::ReadLimits&) {
        wb::ReadResult r;
        r.workbook = memoryBook();
        return r;
    };
}

QString testData(const QString& name)
{
    // CQCX_TEST_DATA must be a string literal from the build, since it is joined to "/" inside
    // QStringLiteral.
    return QStringLiteral(CQCX_TEST_DATA "/") + name;
}

// Runs call and returns the description of the xl::AutomationError it throws, storing its number
// when asked; any other exception passes through, and when nothing is thrown the number is left
// untouched and the marker text is returned.
QString errorOf(const std::function<void()>& call, long* number = nullptr)
{
    try {
        call();
    } catch (const xl::AutomationError& e) {
        if (number)
            *number = e.number;
        return e.description;
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestAutomation final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetsByIndexAndName();
    void missingSheet_data();
    void missingSheet();
    void endUp_data();
    void endUp();
    void badReferences_data();
    void badReferences();
    void setCellsAndName();
    void rangeTextsAsCells();
    void rangeTextsDecoding_data();
    void rangeTextsDecoding();
    void badSheetNames_data();
    void badSheetNames();
    void realFiles_data();
    void realFiles();
    void columnWindow();
    void openErrors_data();
    void openErrors();
    void closeQuitAndOpenAgain();
    void newWorkbookHandOver_data();
    void newWorkbookHandOver();
    void handOverAtOnce_data();
    void handOverAtOnce();
    void openedWorkbookShown_data();
    void openedWorkbookShown();

private:
    QTemporaryDir m_dir;
};

void TestAutomation::sheetsByIndexAndName()
{
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Workbook& book = app->workbooks().Open(QStringLiteral("/any/名单.xlsx"));
    QCOMPARE(book.SheetsCount(), 2);
    // Indexes start at 1, and Worksheets and Sheets hand out the same objects, as the address
    // comparisons below show.
    QCOMPARE(book.Worksheets(1).Name(), QStringLiteral("基础数据"));
    QCOMPARE(book.Sheets(2).Name(), QStringLiteral("Sheet2"));
    // Sheet names are matched regardless of case, as the spreadsheet does.
    QCOMPARE(&book.Worksheets(QStringLiteral("sheet2")), &book.Sheets(2));
    QCOMPARE(&book.Worksheets(QStringLiteral("基础数据")), &book.Worksheets(1));
}

void TestAutomation::missingSheet_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // Two rows share index 0 with no name: the lambda below picks the index call only for tags
    // that begin with "index".
    QTest::newRow("unknown name") << QStringLiteral("抽选名单") << 0;
    QTest::newRow("empty name") << QString() << 0;
    QTest::newRow("index 0") << QString() << 0;
    QTest::newRow("index past the end") << QString() << 3;
}

void TestAutomation::missingSheet()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Workbook& book = app->workbooks().Open(QStringLiteral("/any/名单.xlsx"));
    long number = 0;
    const QString description = errorOf(
        [&] {
            // The data tag, not the values, chooses the overload; the empty name is therefore
            // looked up by name, and indexes 0 and 3 fall just outside the two sheets.
            if (QByteArray(QTest::currentDataTag()).startsWith("index"))
                book.Worksheets(index);
            else
                book.Worksheets(name);
        },
        &number);
    // Every missing sheet gives number 9, a description with the fixed prefix and, when the name
    // is not empty, the name itself.
    QCOMPARE(number, 9L);
    QVERIFY2(description.startsWith(QStringLiteral("下标越界")), qPrintable(description));
    if (!name.isEmpty())
        QVERIFY(description.contains(name));
}

void TestAutomation::endUp_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expected");

    // row holds 65535 for the Cells form while the address uses 65536; expected is the lowest
    // filled row at or above the start, or 1 when there is none. With column A filled at 1, 2, 3
    // and 7, starting at A6 finds 3 and starting at A7 finds 7.
    QTest::newRow("A65536: last of a gapped column") << QStringLiteral("A65536") << 65535 << 1 << 7;
    QTest::newRow("B65536: full column") << QStringLiteral("B65536") << 65535 << 2 << 9;
    QTest::newRow("empty column gives 1") << QStringLiteral("C65536") << 65535 << 3 << 1;
    QTest::newRow("from inside a gap") << QStringLiteral("A6") << 6 << 1 << 3;
    QTest::newRow("from a filled cell itself") << QStringLiteral("A7") << 7 << 1 << 7;
    QTest::newRow("only row 65536 filled, from 65536") << QStringLiteral("D65536") << 65535 << 4 << 1;
    QTest::newRow("absolute and lower case address") << QStringLiteral("$a$65536") << 65535 << 1 << 7;
}

void TestAutomation::endUp()
{
    QFETCH(QString, address);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, expected);
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Worksheet& sheet = app->workbooks().Open(QStringLiteral("/any/名单.xlsx")).Worksheets(1);
    // Both forms run on the same data; they differ only where the start row itself is filled.
    const int fromAddress = sheet.RangeEndUpRow(address);
    const int fromCells = sheet.CellsEndUpRow(row, column);
    if (QByteArray(QTest::currentDataTag()).startsWith("only row 65536")) {
        // Range("D65536") starts on the filled cell; Cells(65535, 4) starts above it.
        QCOMPARE(fromAddress, 65536);
        QCOMPARE(fromCells, expected);
        return;
    }
    QCOMPARE(fromAddress, expected);
    QCOMPARE(fromCells, expected);
}

void TestAutomation::badReferences_data()
{
    QTest::addColumn<QString>("what");
    // Each row is kind:argument; section(':', 1) keeps everything after the first colon, so
    // "range:A1:A5" passes A1:A5 and "columns:A:" passes A:.
    QTest::newRow("address without a row") << QStringLiteral("range:A");
    // XFE is one column past XFD, column 16384, the same upper bound columnWindow sees in the read
    // limits.
    QTest::newRow("address past the last column") << QStringLiteral("range:XFE1");
    QTest::newRow("address row 0") << QStringLiteral("range:A0");
    QTest::newRow("two cells") << QStringLiteral("range:A1:A5");
    QTest::newRow("cell row 0") << QStringLiteral("cells:0");
    QTest::newRow("columns with a gap") << QStringLiteral("columns:A:");
    QTest::newRow("columns as rows") << QStringLiteral("columns:1:2");
    QTest::newRow("rows from 0") << QStringLiteral("rows:0:5");
    QTest::newRow("row height over 409") << QStringLiteral("height:410");
    QTest::newRow("font size 0") << QStringLiteral("font:0");
}

void TestAutomation::badReferences()
{
    QFETCH(QString, what);
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Worksheet& sheet = app->workbooks().Add().Worksheets(1);
    const QString kind = what.section(u':', 0, 0);
    const QString arg = what.section(u':', 1);
    long number = 0;
    const QString description = errorOf(
        [&] {
            // The font row reaches the last branch, where arg takes the place that 18 holds in the
            // columns branch; the rows and height rows each vary one argument of setRowHeight.
            if (kind == u"range")
                sheet.RangeEndUpRow(arg);
            else if (kind == u"cells")
                sheet.Cells(arg.toInt(), 1);
            else if (kind == u"columns")
                sheet.formatColumns(arg, 30, 18, xl::xlCenter, xl::xlCenter);
            else if (kind == u"rows")
                sheet.setRowHeight(arg, 30);
            else if (kind == u"height")
                sheet.setRowHeight(QStringLiteral("1:2"), arg.toDouble());
            else
                sheet.formatColumns(QStringLiteral("A:B"), 30, arg.toDouble(), xl::xlCenter, xl::xlCenter);
        },
        &number);
    // Every bad reference gives number 1004 and a real description, not errorOf's marker text.
    QCOMPARE(number, 1004L);
    QVERIFY2(!description.isEmpty() && description != u"<no error>", qPrintable(description));
}

void TestAutomation::setCellsAndName()
{
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    // Add makes a workbook with one sheet named Sheet1 and reads nothing.
    xl::Workbook& book = app->workbooks().Add();
    QCOMPARE(book.SheetsCount(), 1);
    xl::Worksheet& sheet = book.Worksheets(1);
    QCOMPARE(sheet.Name(), QStringLiteral("Sheet1"));
    sheet.setName(QStringLiteral("基础数据"));
    QCOMPARE(book.Sheets(1).Name(), QStringLiteral("基础数据"));
    // An empty column gives 1, as in endUp.
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("A65536")), 1);
    QVERIFY(sheet.CellIsEmpty(1, 1));

    sheet.setCells(1, 1, QStringLiteral("组别/类别"));
    // "007" is stored and read back as text with its leading zeros, and it moves the last filled
    // row of column A to 3.
    sheet.setCells(3, 1, QStringLiteral("007"));
    QCOMPARE(sheet.Cells(1, 1), QStringLiteral("组别/类别"));
    QCOMPARE(sheet.Cells(3, 1), QStringLiteral("007"));
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("A65536")), 3);
    // Writing the empty text empties the cell again.
    sheet.setCells(3, 1, QString());
    QVERIFY(sheet.CellIsEmpty(3, 1));
    QCOMPARE(sheet.Cells(3, 1), QString());
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("A65536")), 1);
}

void TestAutomation::rangeTextsAsCells()
{
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Worksheet& sheet = app->workbooks().Open(QStringLiteral("x.xlsx")).Worksheets(1);
    sheet.setCells(5, 1, QStringLiteral("写入"));
    // Texts, numbers, gaps, the written cell, and a column left of the range's right edge only.
    const std::vector<QString> texts = sheet.RangeTexts(1, 10, 3);
    QCOMPARE(texts.size(), std::size_t(30));
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 3; ++c)
            QCOMPARE(texts[static_cast<std::size_t>((r - 1) * 3 + c - 1)], sheet.Cells(r, c));
    // A first row after the last row gives an empty result, not an error.
    QVERIFY(sheet.RangeTexts(3, 2, 2).empty());
    // The same range of columns A and B as entries, row by row.
    const std::vector<Entry> entries = sheet.RangeEntries(1, 10);
    QCOMPARE(entries.size(), std::size_t(10));
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(entries[static_cast<std::size_t>(r - 1)], (Entry{sheet.Cells(r, 1), sheet.Cells(r, 2)}));
    QVERIFY(sheet.RangeEntries(3, 2).empty());
    long number = 0;
    // 1048577 is one past the last sheet row, so both range calls fail with 1004.
    QVERIFY(!errorOf([&] { sheet.RangeTexts(1, 1048577, 2); }, &number).isEmpty());
    QCOMPARE(number, 1004L);
    QVERIFY(!errorOf([&] { sheet.RangeEntries(1, 1048577); }, &number).isEmpty());
    QCOMPARE(number, 1004L);
}

void TestAutomation::rangeTextsDecoding_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("ascii") << QByteArray("Zhang San 007");
    // Byte strings are split into adjacent literals wherever a hex escape is followed by a hex
    // digit, because the escape would otherwise swallow that digit, as "\x80" followed by b would.
    QTest::newRow("two and three bytes") << QByteArray("\xC3\xA9\xE5\xAD\xA6\xE7\x94\x9F"
                                                       "00001\xE5\x8F\xB7");
    QTest::newRow("four bytes") << QByteArray("a\xF0\x9F\x98\x80"
                                              "b");
    QTest::newRow("empty") << QByteArray("");
    // The rows from here on are not valid UTF-8; whatever the engine makes of them must match
    // QString::fromUtf8.
    QTest::newRow("lone continuation byte") << QByteArray("a\x80"
                                                          "b");
    QTest::newRow("cut three-byte sequence") << QByteArray("a\xE5\xAD");
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\x80x");
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\x80x");
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80x");
    QTest::newRow("latin-1 bytes") << QByteArray("caf\xE9 \xFF");
}

void TestAutomation::rangeTextsDecoding()
{
    QFETCH(QByteArray, utf8);
    // The same text read from a shared-string table (twice) and stored on its own.
    wb::Sheet sheet;
    // The same bytes go into a cell marked as shared string 0, placed twice, and into a plain text
    // cell, so both ways of storing text must decode alike.
    wb::Cell shared = wb::textCell(utf8.constData());
    shared.sharedString = 0;
    sheet.setCell(1, 1, shared);
    sheet.setCell(2, 1, shared);
    sheet.setCell(2, 2, wb::textCell(utf8.constData()));
    // Rows 1 to 2 across 2 columns come back as (1,1), (1,2), (2,1), (2,2); (1,2) was never set
    // and must read as empty.
    const std::vector<QString> texts = xl::rangeTexts(sheet, 1, 2, 2);
    const QString expected = QString::fromUtf8(utf8);
    QCOMPARE(texts.size(), std::size_t(4));
    QCOMPARE(texts[0], expected);
    QCOMPARE(texts[1], QString());
    QCOMPARE(texts[2], expected);
    QCOMPARE(texts[3], expected);
}

void TestAutomation::badSheetNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << QString();
    // 32 characters is one more than the 31 a sheet name may hold.
    QTest::newRow("32 characters") << QString(32, u'名');
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("bracket") << QStringLiteral("[x]");
    QTest::newRow("leading apostrophe") << QStringLiteral("'x");
    // Names are compared without regard to case, so this clashes with Sheet2.
    QTest::newRow("name of another sheet, other case") << QStringLiteral("SHEET2");
}

void TestAutomation::badSheetNames()
{
    QFETCH(QString, name);
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    xl::Worksheet& sheet = app->workbooks().Open(QStringLiteral("/any/名单.xlsx")).Worksheets(1);
    long number = 0;
    errorOf([&] { sheet.setName(name); }, &number);
    QCOMPARE(number, 1004L);
    // A rejected name leaves the old one in place.
    QCOMPARE(sheet.Name(), QStringLiteral("基础数据"));
}

void TestAutomation::realFiles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("empty");

    QTest::newRow("header") << 1 << 1 << QStringLiteral("组别/类别") << false;
    QTest::newRow("text") << 2 << 2 << QStringLiteral("张华") << false;
    // Cells returns text as shown: the whole number with no fraction, the fraction as written and
    // the boolean in capitals.
    QTest::newRow("whole number") << 3 << 2 << QStringLiteral("1337") << false;
    QTest::newRow("fraction") << 4 << 2 << QStringLiteral("0.5") << false;
    QTest::newRow("empty group") << 5 << 1 << QString() << true;
    QTest::newRow("boolean") << 6 << 2 << QStringLiteral("TRUE") << false;
    QTest::newRow("date") << 7 << 2 << QStringLiteral("2024/1/2") << false;
    // Row 12 carries formatting but no value, so it counts as empty.
    QTest::newRow("formatted but empty") << 12 << 1 << QString() << true;
}

// Committed workbook written by the Python writer (scripts/make_sheets_fixtures.py).
void TestAutomation::realFiles()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(bool, empty);
    FakeHost host;
    // No reader is passed, so this application reads the real file from disk.
    auto app = xl::createEmbeddedApplication(host);
    xl::Workbook& book = app->workbooks().Open(testData(QStringLiteral("sheets_names.xlsx")));
    xl::Worksheet& sheet = book.Worksheets(1);
    QCOMPARE(sheet.Cells(row, column), text);
    QCOMPARE(sheet.CellIsEmpty(row, column), empty);
    // Formatted empty cells below the data are not data.
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("A65536")), 6);
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("B65536")), 7);
    QCOMPARE(book.SheetsCount(), 2);
    // The second sheet is found by name; the last filled row of its column D, searching up from
    // 65535, is 3.
    QCOMPARE(book.Worksheets(QStringLiteral("抽选名单")).CellsEndUpRow(65535, 4), 3);
}

// A workbook opened for some columns keeps only those, and still answers for the others by
// reading the file again once.
void TestAutomation::columnWindow()
{
    FakeHost host;
    std::vector<std::pair<int, int>> reads;
    auto app =
        xl::createEmbeddedApplication(host, [&reads](const std::string& path, const wb::ReadLimits& limits) {
            reads.emplace_back(limits.firstColumn, limits.maxColumn);
            return wb::readWorkbook(path, limits);
        });
    const QString path = testData(QStringLiteral("sheets_names.xlsx"));

    // A window of (1, 0) still yields both sheet names, from a single read.
    xl::Workbook& names = app->workbooks().OpenColumns(path, 1, 0);
    QCOMPARE(names.SheetsCount(), 2);
    QCOMPARE(names.Sheets(2).Name(), QStringLiteral("抽选名单"));
    QCOMPARE(reads.size(), std::size_t(1));
    QCOMPARE(reads.back(), std::make_pair(1, 0));
    // Asking for column D, outside the window, causes exactly one more read covering columns 1 to
    // 16384.
    QCOMPARE(names.Worksheets(QStringLiteral("抽选名单")).CellsEndUpRow(65535, 4), 3);
    QCOMPARE(reads.size(), std::size_t(2));
    QCOMPARE(reads.back(), std::make_pair(1, 16384));
    // Closing drops the workbook, so the next open starts over with its own window.
    app->workbooks().close();

    reads.clear();
    // This window holds only column B, so the column B lookups below need no further read.
    xl::Workbook& book = app->workbooks().OpenColumns(path, 2, 2);
    xl::Worksheet& sheet = book.Worksheets(1);
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("B65536")), 7);
    QCOMPARE(sheet.Cells(7, 2), QStringLiteral("2024/1/2"));
    QCOMPARE(reads.size(), std::size_t(1));
    QCOMPARE(reads.back(), std::make_pair(2, 2));
    // The rename happens before the reread that the column A lookup triggers, and it survives that
    // reread along with the column B values.
    sheet.setName(QStringLiteral("改名"));
    QCOMPARE(sheet.RangeEndUpRow(QStringLiteral("A65536")), 6);
    QCOMPARE(reads.size(), std::size_t(2));
    QCOMPARE(sheet.Name(), QStringLiteral("改名"));
    QCOMPARE(sheet.Cells(7, 2), QStringLiteral("2024/1/2"));
}

void TestAutomation::openErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: nothing made; "dir": a folder
    QTest::addColumn<int>("reason");

    // A null QByteArray creates nothing, while "" is an empty but non-null array and makes an
    // empty file; "dir" makes a folder instead.
    QTest::newRow("missing file") << QStringLiteral("名单.xlsx") << QByteArray()
                                  << int(wb::ReadError::NotFound);
    QTest::newRow("folder") << QStringLiteral("文件夹.xlsx") << QByteArray("dir")
                            << int(wb::ReadError::NotAFile);
    QTest::newRow("empty file") << QStringLiteral("空.xlsx") << QByteArray("") << int(wb::ReadError::Empty);
    // The length 20 is given because the bytes contain NULs.
    QTest::newRow("picture named .xls")
        << QStringLiteral("图片.xls") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20)
        << int(wb::ReadError::NotAWorkbook);
}

void TestAutomation::openErrors()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, reason);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (content == "dir") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    FakeHost host;
    auto app = xl::createEmbeddedApplication(host);
    long number = 0;
    // Every failed open gives 1004, and the description starts with the fixed message carrying the
    // bare file name and wb::describe of the expected reason.
    const QString description = errorOf([&] { app->workbooks().Open(path); }, &number);
    QCOMPARE(number, 1004L);
    const QString why = QString::fromStdString(wb::describe(wb::ReadError(reason)));
    QVERIFY(!why.isEmpty());
    QVERIFY2(description.startsWith(QStringLiteral("无法打开工作簿“%1”：%2").arg(name, why)),
             qPrintable(description));
    // A failed open never reaches the desktop.
    QVERIFY(host.opened.isEmpty());
}

// The preset-list import quits and closes, then opens the same workbook on the same object.
void TestAutomation::closeQuitAndOpenAgain()
{
    FakeHost host;
    int reads = 0;
    // Counts each read and passes it on to memoryReader.
    auto app =
        xl::createEmbeddedApplication(host, [&reads](const std::string& path, const wb::ReadLimits& limits) {
            ++reads;
            wb::ReadResult r = memoryReader()(path, limits);
            return r;
        });
    app->setVisible(true);
    app->workbooks().Open(QStringLiteral("/any/名单.xlsx"));
    // Quit and close end the first workbook while visible; visibility is switched off before the
    // second open, so only the first open is shown.
    app->Quit();
    app->workbooks().close();
    app->setVisible(false);
    xl::Workbook& again = app->workbooks().Open(QStringLiteral("/any/名单.xlsx"));
    QCOMPARE(again.Worksheets(QStringLiteral("基础数据")).RangeEndUpRow(QStringLiteral("A65536")), 7);
    // Two reads: closing discards the workbook, so opening it again reads the file anew.
    QCOMPARE(reads, 2);
    // Shown once, while visible; nothing written anywhere.
    QCOMPARE(host.opened, QStringList{QFileInfo(QStringLiteral("/any/名单.xlsx")).absoluteFilePath()});
    // An opened file is shown from its own path, so no save path is ever asked for.
    QCOMPARE(host.saveQuestions, 0);
}

void TestAutomation::newWorkbookHandOver_data()
{
    QTest::addColumn<QString>("answer"); // file name in the temp dir; empty: cancelled
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("note");

    QTest::newRow("saved and opened") << QStringLiteral("模板.xlsx") << true << true << QString();
    // An empty answer plays a cancelled save dialog.
    QTest::newRow("cancelled") << QString() << true << false
                               << QStringLiteral("您未选择保存位置，工作簿未保存！");
    QTest::newRow("nothing opens it")
        << QStringLiteral("模板.xlsx") << false << true
        << QStringLiteral("工作簿已保存为“%1”，但本机没有能打开它的表格程序。填写名单需要一个表格程序"
                          "（例如 LibreOffice Calc），请安装后再打开该文件。");
    // The gone folder does not exist, so writing the file fails.
    QTest::newRow("folder gone") << QStringLiteral("gone/模板.xlsx") << true << false
                                 << QStringLiteral("无法保存工作簿“%1”：无法写入文件");
}

// The template's order: add, make visible, then fill and format. The file must hold everything
// written after Visible, and reach the desktop only once.
void TestAutomation::newWorkbookHandOver()
{
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(bool, written);
    QFETCH(QString, note);

    QTemporaryDir dir;
    FakeHost host;
    host.savePath = answer.isEmpty() ? QString() : dir.filePath(answer);
    host.opens = opens;
    auto app = xl::createEmbeddedApplication(host);
    xl::Workbook& book = app->workbooks().Add();
    // Add alone asks nothing; making the new workbook visible asks for the save path at once but
    // writes and opens nothing yet.
    QCOMPARE(host.saveQuestions, 0);
    app->setVisible(true);
    QCOMPARE(host.saveQuestions, 1);
    NameList::writeTemplate(book.Sheets(1));
    QVERIFY(host.opened.isEmpty());
    // Before events run nothing is on disk; the isEmpty part covers the cancelled row, whose path
    // is empty.
    QVERIFY(!QFile::exists(host.savePath) || host.savePath.isEmpty());

    // Events let the deferred hand-over run, after writeTemplate has filled and formatted the
    // sheet.
    QCoreApplication::processEvents();
    // Whether the workbook reached the user, asked after the fact: no second hand-over.
    QCOMPARE(app->handOver(), note.isEmpty());
    // Releasing the application neither asks again nor opens a second time, as the checks below
    // show.
    app.reset();

    QCOMPARE(host.saveQuestions, 1);
    QCOMPARE(QFile::exists(host.savePath), written);
    // In the "nothing opens it" row the file is written and openInDesktop is still called, but it
    // returns false, so a note follows.
    QCOMPARE(host.opened, written ? QStringList{host.savePath} : QStringList());
    QCOMPARE(host.notes,
             note.isEmpty() ? QStringList() : QStringList{note.arg(QDir::toNativeSeparators(host.savePath))});
    // Nothing else left in the folder (no half-written or temporary file).
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    QCOMPARE(left, written ? QStringList{QFileInfo(host.savePath).fileName()} : QStringList());
    if (written) {
        const QByteArray sheetXml = zipEntry(host.savePath, "xl/worksheets/sheet1.xml");
        // Checks the saved package itself: the default row height of 30, a column entry for
        // columns 1 and 2, the header text among the shared strings and the sheet name in the
        // workbook part.
        QVERIFY(sheetXml.contains("defaultRowHeight=\"30\""));
        QVERIFY(sheetXml.contains("<col min=\"1\" max=\"2\""));
        QVERIFY(zipEntry(host.savePath, "xl/sharedStrings.xml").contains("姓名/代码"));
        QVERIFY(zipEntry(host.savePath, "xl/workbook.xml").contains("name=\"基础数据\""));
        // What the desktop's program finds when it reads the file.
        auto reader = xl::createEmbeddedApplication(host);
        xl::Worksheet& back = reader->workbooks().Open(host.savePath).Worksheets(QStringLiteral("基础数据"));
        QCOMPARE(back.Cells(1, 1), QStringLiteral("组别/类别"));
        QCOMPARE(back.Cells(1, 2), QStringLiteral("姓名/代码"));
        QCOMPARE(back.RangeEndUpRow(QStringLiteral("A65536")), 1);
    }
}

void TestAutomation::handOverAtOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("handOver") << QStringLiteral("handOver");
    QTest::newRow("close") << QStringLiteral("close");
    QTest::newRow("Quit") << QStringLiteral("Quit");
    QTest::newRow("released") << QStringLiteral("release");
}

// Before the program ends at once there is no event loop to return to.
void TestAutomation::handOverAtOnce()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    FakeHost host;
    host.savePath = dir.filePath(QStringLiteral("t.xlsx"));
    auto app = xl::createEmbeddedApplication(host);
    app->setVisible(true);
    app->workbooks().Add().Worksheets(1).setCells(1, 1, QStringLiteral("x"));
    // Each of the four ways must hand the workbook over before returning, since the checks below
    // run without processing any events.
    if (how == u"handOver")
        QVERIFY(app->handOver());
    else if (how == u"close")
        app->workbooks().close();
    else if (how == u"Quit")
        app->Quit();
    else
        app.reset();
    // Exactly one open of the saved path, and a file holding the written cell.
    QCOMPARE(host.opened, QStringList{host.savePath});
    QVERIFY(zipEntry(host.savePath, "xl/sharedStrings.xml").contains(">x<"));
    // Later events and the release do not hand it over a second time.
    QCoreApplication::processEvents();
    // For the release row app is already null here, so this reset does nothing.
    app.reset();
    QCOMPARE(host.opened.size(), 1);
}

void TestAutomation::openedWorkbookShown_data()
{
    QTest::addColumn<bool>("visibleFirst");
    QTest::addColumn<bool>("opens");
    QTest::newRow("visible, then open") << true << true;
    QTest::newRow("open, then visible") << false << true;
    QTest::newRow("nothing opens it") << true << false;
}

void TestAutomation::openedWorkbookShown()
{
    QFETCH(bool, visibleFirst);
    QFETCH(bool, opens);
    FakeHost host;
    host.opens = opens;
    auto app = xl::createEmbeddedApplication(host, memoryReader());
    // The row decides whether visibility comes before or after Open; the outcome must be the same.
    if (visibleFirst)
        app->setVisible(true);
    app->workbooks().Open(QStringLiteral("/data/名单.xlsx"));
    if (!visibleFirst) {
        QVERIFY(host.opened.isEmpty());
        app->setVisible(true);
    }
    // A repeated setVisible(true) does not open the workbook again.
    app->setVisible(true); // again: already shown
    // An opened workbook is shown from the absolute path of its own file, never through a save
    // dialog.
    QCOMPARE(host.opened, QStringList{QFileInfo(QStringLiteral("/data/名单.xlsx")).absoluteFilePath()});
    QCOMPARE(host.saveQuestions, 0);
    // When the desktop cannot open it, exactly one note is given, naming the file in native form.
    QCOMPARE(host.notes.size(), opens ? 0 : 1);
    if (!opens)
        QVERIFY(host.notes.first().contains(
            QDir::toNativeSeparators(QFileInfo(QStringLiteral("/data/名单.xlsx")).absoluteFilePath())));
}

// Provides the QCoreApplication whose event queue the processEvents calls above drain.
QTEST_GUILESS_MAIN(TestAutomation)
#include "tst_automation.moc"
