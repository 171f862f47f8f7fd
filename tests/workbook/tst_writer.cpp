/*
 * Checks the xlsx writer by building small workbooks in memory, writing them with writeXlsx into a
 * temporary directory, and reading the zipped XML parts back through zipXml and XPath queries.
 * writeXlsx returns an empty string on success and a message otherwise, so every test compares
 * that string before looking at the parts. The tests cover the template's layout and styles, how
 * each cell type is stored and formatted, explicit row heights, and failure messages that must
 * leave an existing file as it was.
 */
#include "workbook/xlsxwrite.h"
#include "zipentry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The test file names hold Chinese characters, so this conversion is what carries them to the
// writer.
std::string native(const QString& path)
{
    return path.toStdString(); // UTF-8, as the engine takes names
}

// The template as the object model builds it.
wb::Workbook templateBook(wb::SheetStyle& style)
{
    wb::Workbook book;
    book.sheets.emplace_back();
    // The sheet name and header texts are non-ASCII so that workbook.xml and sharedStrings.xml
    // must carry UTF-8 through.
    book.sheets[0].name = "基础数据";
    book.sheets[0].setCell(1, 1, wb::textCell("组别/类别"));
    book.sheets[0].setCell(1, 2, wb::textCell("姓名/代码"));
    // The same look goes to columns 1 and 2, which templateLayout expects to come out as a single
    // col element with min 1 and max 2.
    wb::ColumnStyle look;
    look.width = 30;
    look.fontSize = 18;
    look.horizontal = wb::Align::Center;
    look.vertical = wb::Align::Center;
    style.columns[1] = look;
    style.columns[2] = look;
    // With a default height and no rowHeights entries, only the header row needs a row record.
    style.defaultRowHeight = 30;
    return book;
}

} // namespace

// The tests share m_dir and use fixed file names in it, so each cellTypes row overwrites
// types.xlsx.
class TestWriter final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void templateLayout();
    void cellTypes_data();
    void cellTypes();
    void rowHeights();
    void failures_data();
    void failures();

private:
    QTemporaryDir m_dir;
};

void TestWriter::templateLayout()
{
    wb::SheetStyle style;
    const wb::Workbook book = templateBook(style);
    const QString file = m_dir.filePath(QStringLiteral("模板.xlsx"));
    // Compared as QString, a failing write shows its message in the test log.
    QCOMPARE(QString::fromStdString(wb::writeXlsx(native(file), book, {style})), QString());

    const auto workbook = zipXml(file, "xl/workbook.xml");
    QCOMPARE(QString::fromUtf8(workbook.select_node("//sheet").node().attribute("name").value()),
             QStringLiteral("基础数据"));

    const auto sheet = zipXml(file, "xl/worksheets/sheet1.xml");
    const auto format = sheet.select_node("//sheetFormatPr").node();
    QCOMPARE(format.attribute("defaultRowHeight").as_double(), 30.0);
    // customHeight must be set along with defaultRowHeight for the default height to count as set
    // by the sheet.
    QVERIFY(format.attribute("customHeight").as_bool());
    // One row record for the header, none for the 65535 empty rows of the default height.
    QCOMPARE(sheet.select_nodes("//sheetData/row").size(), std::size_t(1));

    const auto cols = sheet.select_nodes("//cols/col");
    QCOMPARE(cols.size(), std::size_t(1));
    const auto col = cols.first().node();
    QCOMPARE(col.attribute("min").as_int(), 1);
    QCOMPARE(col.attribute("max").as_int(), 2);
    // Stored in the file's own unit: 30 characters plus the cell padding.
    QVERIFY(col.attribute("width").as_double() >= 30 && col.attribute("width").as_double() < 31);

    const auto styles = zipXml(file, "xl/styles.xml");
    const auto xfs = styles.select_nodes("//cellXfs/xf");
    const auto fonts = styles.select_nodes("//fonts/font");
    // An index of 0 fails, since xf 0 is the default style, which would mean the look was lost;
    // the alignment is read from the xf itself and the size by following its fontId into the fonts
    // list.
    auto checkStyle = [&](int index, const char* where) {
        QVERIFY2(index > 0 && std::size_t(index) < xfs.size(), where);
        const auto xf = xfs[std::size_t(index)].node();
        QCOMPARE(QByteArray(xf.child("alignment").attribute("horizontal").value()), QByteArray("center"));
        QCOMPARE(QByteArray(xf.child("alignment").attribute("vertical").value()), QByteArray("center"));
        const int font = xf.attribute("fontId").as_int();
        QCOMPARE(fonts[std::size_t(font)].node().child("sz").attribute("val").as_double(), 18.0);
    };
    // The column and both header cells must each point to an xf with this look; they need not
    // share one index.
    checkStyle(col.attribute("style").as_int(), "column style");
    for (const char* ref : {"A1", "B1"}) {
        const auto c = sheet.select_node((std::string("//c[@r='") + ref + "']").c_str()).node();
        QVERIFY2(c, ref);
        checkStyle(c.attribute("s").as_int(), ref);
    }

    const auto strings = zipXml(file, "xl/sharedStrings.xml");
    QStringList texts;
    for (const auto& t : strings.select_nodes("//si/t"))
        texts << QString::fromUtf8(t.node().text().get());
    // The texts must appear in the order the cells were written, A1 before B1.
    QCOMPARE(texts, (QStringList{QStringLiteral("组别/类别"), QStringLiteral("姓名/代码")}));
}

void TestWriter::cellTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("textIn");
    QTest::addColumn<QByteArray>("cellType"); // the c/@t attribute
    QTest::addColumn<QByteArray>("stored");   // c/v, or the shared string
    QTest::addColumn<QByteArray>("numFmt");   // the number format the cell shows with

    using T = wb::Cell::Type;
    // A number carries no t attribute, whose value reads as the empty string, matching the empty
    // cellType here.
    QTest::newRow("number") << int(T::Number) << 1337.5 << QByteArray() << QByteArray("")
                            << QByteArray("1337.5") << QByteArray();
    QTest::newRow("text") << int(T::Text) << 0.0 << QByteArray("张华") << QByteArray("s")
                          << QByteArray("张华") << QByteArray();
    // "007" must stay text in the shared strings and not turn into the number 7.
    QTest::newRow("text like a number stays text")
        << int(T::Text) << 0.0 << QByteArray("007") << QByteArray("s") << QByteArray("007") << QByteArray();
    QTest::newRow("boolean") << int(T::Boolean) << 1.0 << QByteArray() << QByteArray("b") << QByteArray("1")
                             << QByteArray();
    // Dates are stored as plain serials; the format picks the display: a whole serial shows a
    // date, a fraction past day 0 a date and time, a value below 1 only the time.
    QTest::newRow("date") << int(T::Date) << 45292.0 << QByteArray() << QByteArray("") << QByteArray("45292")
                          << QByteArray("yyyy/m/d");
    QTest::newRow("date and time") << int(T::Date) << 45292.5 << QByteArray() << QByteArray("")
                                   << QByteArray("45292.5") << QByteArray("yyyy/m/d h:mm:ss");
    QTest::newRow("time of day") << int(T::Date) << 0.25 << QByteArray() << QByteArray("")
                                 << QByteArray("0.25") << QByteArray("h:mm:ss");
    // An error is written as a shared string, so t is "s" rather than a separate error type.
    QTest::newRow("error kept as its text") << int(T::Error) << 0.0 << QByteArray("#N/A") << QByteArray("s")
                                            << QByteArray("#N/A") << QByteArray();
}

void TestWriter::cellTypes()
{
    QFETCH(int, type);
    QFETCH(double, number);
    QFETCH(QByteArray, textIn);
    QFETCH(QByteArray, cellType);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, numFmt);

    wb::Workbook book;
    book.sheets.emplace_back();
    book.sheets[0].name = "Sheet1";
    wb::Cell c;
    // The type travels through the data table as an int and is cast back to the enum here.
    c.type = wb::Cell::Type(type);
    c.number = number;
    c.text = textIn.toStdString();
    // setCell takes row 3, column 2, which is why the cell is looked up as B3.
    book.sheets[0].setCell(3, 2, c);
    const QString file = m_dir.filePath(QStringLiteral("types.xlsx"));
    QCOMPARE(QString::fromStdString(wb::writeXlsx(native(file), book)), QString());

    const auto sheet = zipXml(file, "xl/worksheets/sheet1.xml");
    const auto cell = sheet.select_node("//c[@r='B3']").node();
    QVERIFY(cell);
    QCOMPARE(QByteArray(cell.attribute("t").value()), cellType);
    QByteArray v = cell.child("v").text().get();
    if (cellType == "s") {
        const auto strings = zipXml(file, "xl/sharedStrings.xml");
        // For t="s" the v element is an index into the si list, so the text is fetched from there.
        v = strings.select_nodes("//si/t")[v.toUInt()].node().text().get();
    }
    QCOMPARE(v, stored);

    const auto styles = zipXml(file, "xl/styles.xml");
    QByteArray shownAs;
    // A missing or zero s means the default style, leaving shownAs empty as the rows without a
    // format expect; otherwise the xf's numFmtId must be declared under numFmt, or the lookup
    // yields an empty formatCode and the comparison fails.
    if (const int s = cell.attribute("s").as_int()) {
        const int id =
            styles.select_nodes("//cellXfs/xf")[std::size_t(s)].node().attribute("numFmtId").as_int();
        shownAs = styles.select_node(("//numFmt[@numFmtId='" + std::to_string(id) + "']").c_str())
                      .node()
                      .attribute("formatCode")
                      .value();
    }
    QCOMPARE(shownAs, numFmt);
}

// The sheet has no cells, so only rows with their own height should get row records: row 2 at 15,
// below the default of 30, and row 5 at 40.
void TestWriter::rowHeights()
{
    wb::Workbook book;
    book.sheets.emplace_back();
    book.sheets[0].name = "Sheet1";
    wb::SheetStyle style;
    style.defaultRowHeight = 30;
    style.rowHeights[2] = 15;
    style.rowHeights[5] = 40;
    const QString file = m_dir.filePath(QStringLiteral("rows.xlsx"));
    QCOMPARE(QString::fromStdString(wb::writeXlsx(native(file), book, {style})), QString());

    const auto sheet = zipXml(file, "xl/worksheets/sheet1.xml");
    QMap<int, double> heights;
    for (const auto& row : sheet.select_nodes("//sheetData/row"))
        heights[row.node().attribute("r").as_int()] = row.node().attribute("ht").as_double();
    QCOMPARE(heights, (QMap<int, double>{{2, 15.0}, {5, 40.0}}));
}

// The reasons are the user-facing messages and are compared exactly.
void TestWriter::failures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("sheetName");
    QTest::addColumn<QString>("reason");

    // The folder "nowhere" does not exist inside the fresh temporary directory, so the write
    // cannot open its target.
    QTest::newRow("folder missing") << QStringLiteral("nowhere/out.xlsx") << QByteArray("Sheet1")
                                    << QStringLiteral("无法写入文件");
    QTest::newRow("sheet name with a slash")
        << QStringLiteral("bad.xlsx") << QByteArray("a/b") << QStringLiteral("工作表名称“a/b”无效");
    // 32 characters is one more than the 31 a sheet name may have.
    QTest::newRow("sheet name too long") << QStringLiteral("long.xlsx") << QByteArray(32, 'x')
                                         << QStringLiteral("工作表名称“%1”无效").arg(QString(32, u'x'));
}

void TestWriter::failures()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, sheetName);
    QFETCH(QString, reason);

    // A fresh directory per row keeps files from one row out of another's check.
    QTemporaryDir dir;
    const QString file = dir.filePath(target);
    // Whatever was there before survives a failed write.
    if (QDir(QFileInfo(file).path()).exists()) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    wb::Workbook book;
    book.sheets.emplace_back();
    book.sheets[0].name = sheetName.toStdString();
    book.sheets[0].setCell(1, 1, wb::textCell("x"));
    QCOMPARE(QString::fromStdString(wb::writeXlsx(native(file), book)), reason);

    // Only files are listed, so the check is that the failed write left no file of its own next to
    // the target.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (QDir(QFileInfo(file).path()).exists()) {
        QCOMPARE(left, QStringList{QFileInfo(file).fileName()});
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old content"));
    } else {
        // With the folder missing, no file may appear at the top of the temporary directory.
        QCOMPARE(left, QStringList());
    }
}

QTEST_GUILESS_MAIN(TestWriter)
#include "tst_writer.moc"
