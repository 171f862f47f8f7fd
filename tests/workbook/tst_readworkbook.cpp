/*
 * End-to-end tests of wb::readWorkbook and wb::detectFormat on files written into a temporary
 * directory: xlsx and ods packages built from parts, compound files holding BIFF records, CSV
 * bytes, plus corpus and regression files from the source tree. Results are checked through dump,
 * which prints columns A and B of the data rows, or through fixtures::everyCell. Besides cell
 * values, the tests cover error codes and their texts, and that content rather than the file name
 * picks the reader. They also cover the ReadLimits budgets for inflated bytes, text, rows and
 * columns, and show that streaming a part in chunks of any size gives the same cells as inflating
 * it whole.
 */
#include "everycell.h"
#include "workbook/detail.h"
#include "workbook/workbook.h"
#include "workbookfixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// These declarations let both enums be used as QTest columns.
Q_DECLARE_METATYPE(wb::FileFormat)
Q_DECLARE_METATYPE(wb::ReadError)

namespace {

// Rows 2.. of columns A and B as the dump tool prints them.
QString dump(const wb::Sheet& sheet)
{
    // dataRows counts the rows below the header, so the loop runs from row 2 to rows + 1. A and B2
    // and B5 give four lines, and a count of zero or less gives an empty string.
    QString out;
    const int rows = wb::dataRows(sheet, true);
    for (int r = 2; r <= rows + 1; ++r)
        out += QString::fromStdString(wb::cellText(sheet.cell(r, 1))) + '\t' +
               QString::fromStdString(wb::cellText(sheet.cell(r, 2))) + '\n';
    return out;
}

// The head declares the office, table and text prefixes that every table fragment below uses.
// ods() places the tables between head and tail.
const char* kOdsHead =
    R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )"
    R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
    R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)";
const char* kOdsTail = "</office:spreadsheet></office:body></office:document-content>";

// The mimetype part is what marks the package as a spreadsheet. The "odt is only a zip" row shows
// that another mimetype makes detectFormat return Zip.
fixtures::Parts ods(const std::string& tables)
{
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", kOdsHead + tables + kOdsTail}};
}

// extraGlobals goes between the opening and the closing record. With none, the stream has no
// sheet, which the errors test expects to read as NoWorksheet.
std::string biff8Workbook(const std::string& extraGlobals)
{
    using fixtures::record;
    return record(0x0809, std::string("\x00\x06\x05\x00\x00\x00\x00\x00", 8)) + extraGlobals +
           record(0x000A, "");
}

// The per-format readers are called directly because only they take a Streaming setting. Every
// file not detected as Ods goes to readXlsx.
wb::ReadResult readZip(const std::string& path, const wb::ReadLimits& limits, const wb::detail::Streaming& s)
{
    return wb::detectFormat(path) == wb::FileFormat::Ods ? wb::detail::readOds(path, limits, s)
                                                         : wb::detail::readXlsx(path, limits, s);
}

// Sheets whose text a chunk boundary could cut badly: references, CR LF, CDATA, a byte order
// mark, a row past the last one read, and an .ods table after one that runs past it.
fixtures::Parts trickyXlsx()
{
    // A byte order mark, CR LF, a comment, references, CDATA and row 70000 are packed into one
    // part. The expected dump in streamedAsWhole shows only rows 1 to 3, so the row past the last
    // one kept never appears.
    const std::string tricky =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- a comment -->"
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>a&amp;b&#x4E2D;&#22269;)"
        "\r\n"
        R"(c</t></is></c><c r="B1" t="str"><v><![CDATA[<x>]]>y&lt;</v></c></row>)"
        R"(<row r="2"><c r="B2" s="0"><v>1.5</v></c><c r="C2" t="b"><v>1</v></c></row>)"
        R"(<row r="3"><c r="A3" t="e"><v>#N/A</v></c></row>)"
        "<row r=\"70000\"><c r=\"A70000\"><v>9</v></c></row></sheetData></worksheet>";
    // A minimal package: content types, a workbook naming one sheet, its relationship and the
    // sheet, with no shared strings or styles.
    return {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="s" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", tricky},
    };
}

fixtures::Parts trickyOds()
{
    // text:s with c="3" gives three spaces, a second text:p joins the first with a newline, and
    // the float cell repeats over three columns. The 70000 repeated rows run past the last row
    // kept, and table b after them must still be read.
    return ods(
        R"(<table:table table:name="a&amp;b"><table:table-row><table:table-cell office:value-type="string"><text:p>x  &amp; <text:span>y</text:span><text:s text:c="3"/>z</text:p><text:p>2</text:p></table:table-cell>)"
        R"(<table:table-cell office:value-type="float" office:value="2" table:number-columns-repeated="3"/></table:table-row>)"
        R"(<table:table-row table:number-rows-repeated="70000"><table:table-cell office:value-type="boolean" office:boolean-value="true"/></table:table-row></table:table>)"
        R"(<table:table table:name="b"><table:table-row><table:table-cell><text:p>after</text:p></table:table-cell></table:table-row></table:table>)");
}

} // namespace

// Each test writes its own files into m_dir. QTemporaryDir removes the directory when the test
// object is destroyed.
class TestReadWorkbook : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_count = 0;

    // The counter prefix gives every call a new name even with the same suffix, such as "3.xlsx".
    // The file itself is not created here.
    std::string path(const char* name)
    {
        return m_dir.filePath(QString::number(++m_count) + name).toStdString();
    }
    std::string zipFile(const fixtures::Parts& parts, const char* name = ".xlsx")
    {
        const std::string p = path(name);
        // A failed write stops the whole run with qFatal instead of failing a single row.
        if (!fixtures::writeZip(p, parts))
            qFatal("cannot write %s", p.c_str());
        return p;
    }
    std::string bytesFile(const std::string& bytes, const char* name)
    {
        const std::string p = path(name);
        if (!fixtures::writeBytes(p, bytes))
            qFatal("cannot write %s", p.c_str());
        return p;
    }

private Q_SLOTS:
    void detectFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<wb::FileFormat>("format");
        using F = wb::FileFormat;
        auto add = [](const char* row, const std::string& file, F f) {
            QTest::newRow(row) << QString::fromStdString(file) << f;
        };
        // Content alone decides the format: an xlsx named .xls is still Xlsx, text named .xlsx is
        // Text, and HTML named .xls is Unknown.
        add("xlsx", zipFile(fixtures::xlsx("")), F::Xlsx);
        add("xlsx named .xls", zipFile(fixtures::xlsx(""), ".xls"), F::Xlsx);
        // A zip holding xl/workbook.bin is recognised as Xlsb, although readWorkbook refuses it
        // later as Unsupported.
        add("xlsb", zipFile({{"xl/workbook.bin", "x"}}, ".xlsb"), F::Xlsb);
        add("ods", zipFile(ods(""), ".ods"), F::Ods);
        // An OpenDocument package with a text mimetype is neither Ods nor Xlsx, so it falls back
        // to Zip.
        add("odt is only a zip",
            zipFile({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<a/>"}}),
            F::Zip);
        add("other zip", zipFile({{"readme.txt", "hello"}}), F::Zip);
        // A compound-file stream named either Workbook or Book counts as Xls.
        add("xls", bytesFile(fixtures::compoundFile({{"Workbook", biff8Workbook("")}}), ".xls"), F::Xls);
        add("biff5 xls", bytesFile(fixtures::compoundFile({{"Book", biff8Workbook("")}}), ".xls"), F::Xls);
        // A compound file holding an EncryptionInfo stream is an encrypted OOXML package, whatever
        // its extension says.
        add("encrypted xlsx", bytesFile(fixtures::compoundFile({{"EncryptionInfo", "x"}}), ".xlsx"),
            F::EncryptedOoxml);
        // Any other compound file is reported as Cfb.
        add("word document", bytesFile(fixtures::compoundFile({{"WordDocument", "x"}}), ".xls"), F::Cfb);
        add("biff2",
            bytesFile(std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8) + std::string(64, '\0'), ".xls"),
            F::OldBiff);
        add("utf-8 text", bytesFile("组别,姓名\r\n一组,张三\r\n", ".xlsx"), F::Text);
        // Bytes that are not UTF-8 and have no byte order mark are still Text.
        add("gb18030 text", bytesFile("\xD7\xE9\xB1\xF0,\xD0\xD5\xC3\xFB\n", ".csv"), F::Text);
        add("html named .xls", bytesFile("<html><table><tr><td>a</td></tr></table></html>", ".xls"),
            F::Unknown);
        add("png", bytesFile(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ".xlsx"), F::Unknown);
        // A path that was never written gives Unknown rather than an error.
        add("missing", path("missing.xlsx"), F::Unknown);
    }
    void detectFormat()
    {
        QFETCH(QString, file);
        QFETCH(wb::FileFormat, format);
        QCOMPARE(wb::detectFormat(file.toStdString()), format);
    }

    void xlsxCells_data()
    {
        QTest::addColumn<QString>("sheetData");
        QTest::addColumn<QString>("strings");
        QTest::addColumn<QString>("styles");
        QTest::addColumn<QString>("workbookPr");
        QTest::addColumn<QString>("expected");
        // Index 0 is plain text, index 1 has runs plus a phonetic run, index 2 is one preserved
        // space and index 3 has the _x000D_ escape. The expected "a\rb" shows the escape decoding
        // to a carriage return.
        const QString sst = QStringLiteral(
            R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">)"
            R"(<si><t>组1</t></si><si><r><t>漢字</t></r><r><rPr><b/></rPr><t>with</t></r><rPh sb="0" eb="2"><t>カンジ</t></rPh></si>)"
            R"(<si><t xml:space="preserve"> </t></si><si><t>a_x000D_b</t></si></sst>)");
        // The xf indices map as 0 to General, 1 to built-in 14 (a date), 2 to custom 164
        // "[Red]0.00" (not a date) and 3 to custom 165 (a date code with quoted Chinese text).
        const QString styles = QStringLiteral(
            R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="2">)"
            R"(<numFmt numFmtId="164" formatCode="[Red]0.00"/><numFmt numFmtId="165" formatCode="yyyy&quot;年&quot;m&quot;月&quot;"/></numFmts>)"
            R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)");
        auto row = [&](const char* name, const char* data, const char* expected, const QString& pr = {}) {
            QTest::newRow(name) << QString::fromUtf8(data) << sst << styles << pr
                                << QString::fromUtf8(expected);
        };
        row("shared strings, runs joined, phonetic dropped",
            R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2" t="s"><v>1</v></c></row>)",
            "组1\t漢字with\n");
        row("single space kept, escape decoded",
            R"(<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="s"><v>3</v></c></row>)", " \ta\rb\n");
        // The first row, without r, is row 1, the header that dump skips. The next row is row 2,
        // giving 2 and 3, and the third is row 3, with TRUE in A and nothing in B.
        row("rows and cells without r",
            R"(<row><c><v>1</v></c></row><row><c><v>2</v></c><c><v>3</v></c></row><row><c t="b"><v>1</v></c></row>)",
            "2\t3\nTRUE\t\n");
        // A9 and B9 carry only styles and are not stored, so the data ends at row 2.
        row("style-only cells do not count",
            R"(<row r="2"><c r="A2"><v>7</v></c></row><row r="9"><c r="A9" s="1"/><c r="B9" s="2"/></row>)",
            "7\t\n");
        // B4 holds an empty formula result and is stored, so the data runs to row 4. That gives
        // three lines, with rows 3 and 4 empty in A.
        row("empty formula text counts",
            R"(<row r="2"><c r="A2"><v>1</v></c></row><row r="4"><c r="B4" t="str"><f>""</f><v></v></c></row>)",
            "1\t\n\t\n\t\n");
        row("inline strings, errors, booleans",
            R"(<row r="2"><c r="A2" t="inlineStr"><is><t>行内</t></is></c><c r="B2" t="e"><v>#N/A</v></c></row>)"
            R"(<row r="3"><c r="A3" t="b"><v>0</v></c><c r="B3" t="str"><f>A1</f><v>x</v></c></row>)",
            "行内\t#N/A\nFALSE\tx\n");
        // s="9" points past the four xfs and is read as unstyled, so 1.5 stays a number. A3 with
        // date style 3 shows 41923.25 as 6:00:00 on 2014/10/11.
        row("date styles",
            R"(<row r="2"><c r="A2" s="1"><v>41923</v></c><c r="B2" s="2"><v>41923</v></c></row>)"
            R"(<row r="3"><c r="A3" s="3"><v>41923.25</v></c><c r="B3" s="9"><v>1.5</v></c></row>)",
            "2014/10/11\t41923\n2014/10/11 6:00:00\t1.5\n");
        // With date1904 set, the date-styled A2 shows 11 as 1904/1/12, while the unstyled B2 stays
        // 11.
        row("1904 dates", R"(<row r="2"><c r="A2" s="1"><v>11</v></c><c r="B2"><v>11</v></c></row>)",
            "1904/1/12\t11\n", QStringLiteral(R"(<workbookPr date1904="1"/>)"));
        row("iso date cells", R"(<row r="2"><c r="A2" t="d"><v>2014-10-11T12:00:00</v></c></row>)",
            "2014/10/11 12:00:00\t\n");
        // XFE is past the last column, and rows 1048576 and 99999999999 are past the last row
        // kept. None of them is stored, and none of them makes the read fail.
        row("absurd references ignored",
            R"(<row r="2"><c r="A2"><v>1</v></c><c r="XFE2"><v>2</v></c></row><row r="1048576"><c r="A1048576"><v>3</v></c></row>)"
            R"(<row r="99999999999"><c r="B99999999999"><v>4</v></c></row>)",
            "1\t\n");
        // Index 99 is past the four strings, so A2 is not stored, but B2 in the same row is still
        // read.
        row("unknown shared string index skipped",
            R"(<row r="2"><c r="A2" t="s"><v>99</v></c><c r="B2"><v>5</v></c></row>)", "\t5\n");
    }
    void xlsxCells()
    {
        QFETCH(QString, sheetData);
        QFETCH(QString, strings);
        QFETCH(QString, styles);
        QFETCH(QString, workbookPr);
        QFETCH(QString, expected);
        const std::string file = zipFile(fixtures::xlsx(sheetData.toStdString(), strings.toStdString(),
                                                        styles.toStdString(), workbookPr.toStdString()));
        const wb::ReadResult r = wb::readWorkbook(file);
        QCOMPARE(r.error, wb::ReadError::None);
        QVERIFY(r.workbook);
        QCOMPARE(r.workbook->sheets.size(), std::size_t(1));
        // The sheet name checked here is the one that fixtures::xlsx writes into its workbook
        // part.
        QCOMPARE(QString::fromStdString(r.workbook->sheets[0].name), QStringLiteral("数据"));
        QCOMPARE(dump(r.workbook->sheets[0]), expected);
    }

    void odsCells_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* table, const char* expected) {
            QTest::newRow(name) << QString::fromUtf8(table) << QString::fromUtf8(expected);
        };
        // The first row of each case is an empty header row, so dump starts at the second. Typed
        // cells take their value from office:value and related attributes, not the displayed text:
        // "1,50" is shown as 1.5, and 10.5 seconds rounds to 10:10:11.
        row("value types",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row>)"
            R"(<table:table-cell office:value-type="float" office:value="1.5"><text:p>1,50</text:p></table:table-cell>)"
            R"(<table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>)"
            R"(</table:table-row><table:table-row><table:table-cell office:value-type="date" office:date-value="2014-10-11T06:00:00"/>)"
            R"(<table:table-cell office:value-type="time" office:time-value="PT10H10M10.5S"/></table:table-row>)"
            R"(<table:table-row><table:table-cell office:value-type="percentage" office:value="0.25"/>)"
            R"(<table:table-cell office:value-type="currency" office:value="-3"/></table:table-row>)",
            "1.5\tFALSE\n2014/10/11 6:00:00\t10:10:11\n0.25\t-3\n");
        // Spans join with the text around them, text:s c="2" gives two spaces, text:tab gives a
        // tab, a line break gives a newline, and two paragraphs join with a newline. So A is "a b
        // c\td" and B is "x\ny\nz".
        row("paragraph runs and spaces",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row>)"
            R"(<table:table-cell office:value-type="string"><text:p><text:span>a</text:span> <text:span>b</text:span><text:s text:c="2"/>c<text:tab/>d</text:p></table:table-cell>)"
            R"(<table:table-cell office:value-type="string"><text:p>x<text:line-break/>y</text:p><text:p>z</text:p></table:table-cell></table:table-row>)",
            "a b  c\td\tx\ny\nz\n");
        row("repeated rows with values",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row table:number-rows-repeated="2">)"
            R"(<table:table-cell office:value-type="string" table:number-columns-repeated="2"><text:p>v</text:p></table:table-cell></table:table-row>)",
            "v\tv\nv\tv\n");
        // A covered cell is empty even when it carries a type and text.
        row("covered cells are empty",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row>)"
            R"(<table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>m</text:p></table:table-cell>)"
            R"(<table:covered-table-cell office:value-type="string"><text:p>hidden</text:p></table:covered-table-cell></table:table-row>)",
            "m\t\n");
        // Row 1 is the header, row 2 holds 1, and the 1048571 repeated rows cover rows 3 to
        // 1048573. The next row is row 1048574, far past the last row kept, so only 1 shows.
        row("huge empty repeats are only counted",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row><table:table-cell office:value-type="float" office:value="1"/></table:table-row>)"
            R"(<table:table-row table:number-rows-repeated="1048571"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)"
            R"(<table:table-row><table:table-cell office:value-type="float" office:value="2"/></table:table-row>)",
            "1\t\n");
        // A column repeat at the largest 64-bit value, and one larger than 64 bits can hold, push
        // the later cells past every column. Neither x nor y is stored.
        row("repeats past any sheet's last column",
            R"(<table:table-row><table:table-cell/></table:table-row><table:table-row><table:table-cell office:value-type="float" office:value="1"/>)"
            R"(<table:table-cell table:number-columns-repeated="9223372036854775807"/><table:table-cell table:number-columns-repeated="9223372036854775807"/>)"
            R"(<table:table-cell table:number-columns-repeated="2"/><table:table-cell><text:p>x</text:p></table:table-cell></table:table-row>)"
            R"(<table:table-row><table:table-cell table:number-columns-repeated="99999999999999999999"/><table:table-cell><text:p>y</text:p></table:table-cell></table:table-row>)",
            "1\t\n");
        // Rows inside table-header-rows and table-row-group count as ordinary rows, so 3 lands in
        // row 2.
        row("row groups",
            R"(<table:table-header-rows><table:table-row><table:table-cell/></table:table-row></table:table-header-rows>)"
            R"(<table:table-row-group><table:table-row><table:table-cell office:value-type="float" office:value="3"/></table:table-row></table:table-row-group>)",
            "3\t\n");
    }
    void odsCells()
    {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        // A second, empty table follows each case, so the read must give two sheets.
        const std::string tables = R"(<table:table table:name="名单">)" + table.toStdString() +
                                   R"(</table:table><table:table table:name="second"/>)";
        QElapsedTimer timer;
        timer.start();
        const wb::ReadResult r = wb::readWorkbook(zipFile(ods(tables), ".ods"));
        // The five-second bound makes sure the huge repeats are counted, not built one cell at a
        // time.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(r.error, wb::ReadError::None);
        QCOMPARE(r.workbook->sheets.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(r.workbook->sheets[0].name), QStringLiteral("名单"));
        QCOMPARE(dump(r.workbook->sheets[0]), expected);
    }

    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The first CSV line is row 1, the header, which dump leaves out.
        QTest::newRow("utf-8 with BOM, CRLF")
            << QByteArray("\xEF\xBB\xBF组别,姓名\r\n一组,张三\r\n") << QStringLiteral("一组\t张三\n");
        QTest::newRow("gb18030") << QByteArray("h\n\xD2\xBB\xD7\xE9,\xD5\xC5\xC8\xFD\n")
                                 << QStringLiteral("一组\t张三\n");
        // A doubled quote inside a quoted field becomes one quote, and 0012 keeps its leading
        // zeros because CSV fields stay text.
        QTest::newRow("quotes and commas") << QByteArray("h\n\"a,b\",\"say \"\"hi\"\"\"\n,0012\n")
                                           << QStringLiteral("a,b\tsay \"hi\"\n\t0012\n");
        QTest::newRow("no final newline") << QByteArray("h\nx,y") << QStringLiteral("x\ty\n");
        // A quote in the middle of an unquoted field starts a quoted stretch that runs across the
        // line break, so the field is "ab,\r\ncd". "" on its own is an empty field.
        QTest::newRow("quotes inside a field, line ends in quotes")
            << QByteArray("h\na\"b,\r\nc\"d,\"\"\n\"\",x\n") << QStringLiteral("ab,\r\ncd\t\n\tx\n");
        // A lone CR ends a line. The empty line at the end adds nothing to the dump.
        QTest::newRow("CR alone ends a line, empty fields")
            << QByteArray("h\rx,,y\r,z\r\r") << QStringLiteral("x\t\n\tz\n");
        // A quote that never closes runs to the end of the file, so "y,\nz" is one field in column
        // B.
        QTest::newRow("quote left open to the end")
            << QByteArray("h\nx,\"y,\nz") << QStringLiteral("x\ty,\nz\n");
        // Past a kilobyte the encoding check runs on four stretches at once, cut where characters
        // start: a character across the middle cut is still UTF-8, and one GB18030 character
        // across it makes the whole text GB18030 (read back below by the 张 in it).
        QByteArray names = "h";
        // Each line adds three UTF-8 bytes for 名, and the loop stops once the text passes 3000
        // bytes. count is kept for the expected text.
        int count = 0;
        for (; names.size() < 3000; ++count)
            names += "\nx,\xE5\x90\x8D"; // 名
        // Prepending to the header line shifts everything until the middle byte is a continuation
        // byte (top bits 10), so the middle cut lands inside a 名.
        while ((static_cast<unsigned char>(names.at(names.size() / 2)) & 0xC0) != 0x80)
            names.prepend('h');
        QTest::newRow("long UTF-8, a character across a cut")
            << names << QStringLiteral("x\t名\n").repeated(count);
        QByteArray ascii = "h";
        while (ascii.size() < 3000)
            ascii += "\nx,y";
        // The two bytes before the middle are replaced by 张 in GB18030. The expected text is left
        // null, so csv() checks only that 张 is read back.
        ascii.replace(ascii.size() / 2 - 1, 2, "\xD5\xC5"); // 张
        QTest::newRow("long GB18030 by one character across a cut") << ascii << QString();
    }
    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const wb::ReadResult r = wb::readWorkbook(bytesFile(bytes.toStdString(), ".csv"));
        QCOMPARE(r.error, wb::ReadError::None);
        // A null expected text means only the presence of 张 is checked, not the whole dump.
        if (expected.isNull())
            QVERIFY(dump(r.workbook->sheets[0]).contains(QStringLiteral("张")));
        else
            QCOMPARE(dump(r.workbook->sheets[0]), expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qulonglong>("cap");
        QTest::addColumn<wb::ReadError>("error");
        using E = wb::ReadError;
        // A cap of 0 keeps the default maxInflatedBytes, and errors() changes the limit only when
        // cap is nonzero.
        auto add = [](const char* row, const std::string& file, E e, qulonglong cap = 0) {
            QTest::newRow(row) << QString::fromStdString(file) << cap << e;
        };
        add("missing file", path("nothing.xlsx"), E::NotFound);
        // A missing parent directory also gives NotFound, not another error.
        add("missing folder", path("nowhere/x.xlsx"), E::NotFound);
        // The temporary directory itself exists but is not a file.
        add("folder", m_dir.path().toStdString(), E::NotAFile);
        add("zero bytes", bytesFile("", ".xlsx"), E::Empty);
        const std::string good = zipFile(fixtures::xlsx(R"(<row r="2"><c r="A2"><v>1</v></c></row>)"));
        QFile in(QString::fromStdString(good));
        in.open(QIODevice::ReadOnly);
        const QByteArray all = in.readAll();
        // The first half of a good package still starts like a zip, so it reads as Corrupt rather
        // than NotAWorkbook.
        add("truncated zip", bytesFile(all.left(all.size() / 2).toStdString(), ".xlsx"), E::Corrupt);
        add("png named .xlsx", bytesFile(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), ".xlsx"),
            E::NotAWorkbook);
        add("zip of something else", zipFile({{"readme.txt", "hello"}}), E::NotAWorkbook);
        // The byte order mark and the space before the HTML do not turn it into CSV text.
        add("web page named .xls",
            bytesFile("\xEF\xBB\xBF <html><body><table></table></body></html>", ".xls"), E::NotAWorkbook);
        add("word document", bytesFile(fixtures::compoundFile({{"WordDocument", "x"}}), ".xls"),
            E::NotAWorkbook);
        add("encrypted xlsx", bytesFile(fixtures::compoundFile({{"EncryptionInfo", "x"}}), ".xlsx"),
            E::Encrypted);
        // The extra global record, six bytes long, makes the workbook stream read as Encrypted.
        add("xls with FILEPASS",
            bytesFile(fixtures::compoundFile(
                          {{"Workbook", biff8Workbook(fixtures::record(0x002F, std::string(6, '\1')))}}),
                      ".xls"),
            E::Encrypted);
        add("xls without worksheets",
            bytesFile(fixtures::compoundFile({{"Workbook", biff8Workbook("")}}), ".xls"), E::NoWorksheet);
        // A Workbook stream of garbage bytes, and a compound file cut to 1000 bytes in the next
        // row, are both Corrupt.
        add("xls stream of garbage", bytesFile(fixtures::compoundFile({{"Workbook", "garbage"}}), ".xls"),
            E::Corrupt);
        add("truncated compound file",
            bytesFile(fixtures::compoundFile({{"Workbook", biff8Workbook("")}}).substr(0, 1000), ".xls"),
            E::Corrupt);
        add("xlsb", zipFile({{"xl/workbook.bin", "x"}}, ".xlsb"), E::Unsupported);
        add("biff2",
            bytesFile(std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8) + std::string(64, '\0'), ".xls"),
            E::Unsupported);
        fixtures::Parts bomb = fixtures::xlsx(R"(<row r="2"><c r="A2"><v>1</v></c></row>)");
        // 4 << 20 is 4194304 spaces put before <sheetData> in the sheet part, which is the last
        // part. With the 1 MiB cap passed below, inflating it exceeds the cap and the read stops
        // with TooLarge.
        bomb.back().second.insert(bomb.back().second.find("<sheetData>"), 4 << 20, ' ');
        add("zip bomb", zipFile(bomb), E::TooLarge, 1 << 20);
        {
            // Parts parsed as one tree have a cap of their own, below the one for sheets.
            std::string styles =
                R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs>)";
            // The 40 MiB of spaces inside cellXfs goes past the default cap for tree-parsed parts,
            // with no limits passed.
            styles.append(40 << 20, ' ');
            add("styles bomb", zipFile(fixtures::xlsx("", {}, styles + "</cellXfs></styleSheet>")),
                E::TooLarge);
        }
        {
            fixtures::Parts p = fixtures::xlsx("");
            // The sheet part is replaced by the fixture's document with a document type
            // declaration, and any DOCTYPE makes the read Corrupt.
            p.back().second = fixtures::kBillionLaughsSheet;
            add("doctype in a sheet", zipFile(p), E::Corrupt);
            p = fixtures::xlsx("");
            // p[2] is the workbook part of the fixture. The external DOCTYPE goes just before its
            // root element.
            p[2].second.insert(p[2].second.find("<workbook"), fixtures::kExternalDoctype);
            add("doctype in the workbook", zipFile(p), E::Corrupt);
        }
        add("broken sheet xml", zipFile(fixtures::xlsx(R"(<row r="2"><c r="A2"><v>1</v></row>)")),
            E::Corrupt);
        {
            fixtures::Parts p = fixtures::xlsx("");
            // Everything from <sheets> on is replaced by an empty sheets list, so the workbook
            // names no sheet.
            p[2].second.replace(p[2].second.find("<sheets>"), std::string::npos, "<sheets/></workbook>");
            add("workbook without sheets", zipFile(p), E::NoWorksheet);
        }
        // The manifest marks content.xml as encrypted, and that alone decides the result. The
        // content bytes are not XML.
        add("encrypted ods",
            zipFile({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"META-INF/manifest.xml",
                      "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                      "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>"},
                     {"content.xml", std::string("\x13\x37\xC0\xDE", 4)}},
                    ".ods"),
            E::Encrypted);
        // content.xml ends inside its root start tag.
        add("ods without content",
            zipFile({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                     {"content.xml", "<office:document-content"}},
                    ".ods"),
            E::Corrupt);
    }
    void errors()
    {
        QFETCH(QString, file);
        QFETCH(qulonglong, cap);
        QFETCH(wb::ReadError, error);
        wb::ReadLimits limits;
        if (cap)
            limits.maxInflatedBytes = cap;
        const wb::ReadResult r = wb::readWorkbook(file.toStdString(), limits);
        QCOMPARE(r.error, error);
        // Every failure must come with no workbook and with a description that is not empty.
        QVERIFY(!r.workbook);
        QVERIFY(!wb::describe(r.error).empty());
    }

    void describeTexts()
    {
        QCOMPARE(QString::fromStdString(wb::describe(wb::ReadError::NotFound)), QStringLiteral("文件不存在"));
        QCOMPARE(QString::fromStdString(wb::describe(wb::ReadError::Encrypted)),
                 QStringLiteral("工作簿已加密，无法读取"));
        wb::ReadResult r;
        r.error = wb::ReadError::Unsupported;
        r.detail = ".xlsb";
        // describe on a whole result appends the detail inside full-width parentheses.
        QCOMPARE(QString::fromStdString(wb::describe(r)), QStringLiteral("不支持此工作簿格式（.xlsb）"));
    }

    void contentDecidesNotExtension_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("expected");
        // Row 1 of the sheet is left empty as the header, and g and 9 go in row 2.
        const std::string sheet =
            R"(<row r="2"><c r="A2" t="inlineStr"><is><t>g</t></is></c><c r="B2"><v>9</v></c></row>)";
        QTest::newRow("xlsx named .xls")
            << QString::fromStdString(zipFile(fixtures::xlsx(sheet), ".xls")) << "g\t9\n";
        QTest::newRow("xlsx named .csv")
            << QString::fromStdString(zipFile(fixtures::xlsx(sheet), ".csv")) << "g\t9\n";
        // CSV bytes in a file named .xlsx are read as text, with h as the header line.
        QTest::newRow("csv named .xlsx")
            << QString::fromStdString(bytesFile("h\ng,9\n", ".xlsx")) << "g\t9\n";
        QTest::newRow("ods named .xlsx")
            << QString::fromStdString(zipFile(
                   ods(R"(<table:table table:name="t"><table:table-row><table:table-cell/></table:table-row>)"
                       R"(<table:table-row><table:table-cell office:value-type="string"><text:p>g</text:p></table:table-cell>)"
                       R"(<table:table-cell office:value-type="float" office:value="9"/></table:table-row></table:table>)"),
                   ".xlsx"))
            << "g\t9\n";
    }
    void contentDecidesNotExtension()
    {
        QFETCH(QString, file);
        QFETCH(QString, expected);
        const wb::ReadResult r = wb::readWorkbook(file.toStdString());
        QCOMPARE(r.error, wb::ReadError::None);
        QCOMPARE(dump(r.workbook->sheets[0]), expected);
    }

    void boundedInput()
    {
        // An enormous CSV line is one long cell, read in one pass.
        std::string line = "h\ng,";
        // 8 << 20 is 8388608 bytes in one field. B2 must hold all of them.
        line.append(8 << 20, 'x');
        QElapsedTimer timer;
        timer.start();
        wb::ReadResult r = wb::readWorkbook(bytesFile(line, ".csv"));
        QCOMPARE(r.error, wb::ReadError::None);
        QCOMPARE(r.workbook->sheets[0].cell(2, 2).text.size(), std::size_t(8 << 20));

        // Rows of values repeated without end stop at the last row we keep...
        const std::string rows =
            R"(<table:table table:name="t"><table:table-row table:number-rows-repeated="1048576">)"
            R"(<table:table-cell office:value-type="float" office:value="1"/></table:table-row></table:table>)";
        // The 1048576 repeated value rows stop at row 65536, the last row kept.
        r = wb::readWorkbook(zipFile(ods(rows), ".ods"));
        QCOMPARE(r.error, wb::ReadError::None);
        QCOMPARE(r.workbook->sheets[0].lastRow(), 65536);
        // ...and a whole grid of them hits the cell budget instead of the memory.
        const std::string grid =
            R"(<table:table table:name="t"><table:table-row table:number-rows-repeated="1048576">)"
            R"(<table:table-cell office:value-type="float" office:value="1" table:number-columns-repeated="16384"/></table:table-row></table:table>)";
        // 1048576 rows times 16384 columns of values runs into the cell budget, so the read fails
        // with TooLarge instead of storing them.
        r = wb::readWorkbook(zipFile(ods(grid), ".ods"));
        QCOMPARE(r.error, wb::ReadError::TooLarge);
        // A guard against a read that goes on without end, not a speed figure: the sanitizer
        // build on a busy machine takes 15 s for all of the above.
        QVERIFY(timer.elapsed() < 60000);

        // Rows below the last one kept are not read at all.
        wb::ReadLimits limits;
        // With maxRow at 3, row 4 is never read, so lastRow stays 3.
        limits.maxRow = 3;
        r = wb::readWorkbook(
            zipFile(fixtures::xlsx(
                R"(<row r="3"><c r="A3"><v>1</v></c></row><row r="4"><c r="A4"><v>1</v></c></row>)")),
            limits);
        QCOMPARE(r.workbook->sheets[0].lastRow(), 3);
    }

    // The text of the cells kept counts against maxTextBytes in every format: a read that would
    // keep one byte more than it allows fails.
    void textBudget_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qulonglong>("textBytes"); // what the cells kept hold
        // Every file holds three kept cells of five bytes, 15 in all: two cells in row 1 and one
        // in row 2 for CSV and xlsx, and one cell repeated over three rows for ods. So repeated
        // rows count once per row.
        const std::string cell = R"(<c t="inlineStr"><is><t>abcde</t></is></c>)";
        QTest::newRow("csv") << QString::fromStdString(bytesFile("abcde,abcde\n\"abcde\"\n", ".csv"))
                             << qulonglong(15);
        QTest::newRow("xlsx") << QString::fromStdString(
                                     zipFile(fixtures::xlsx("<row r=\"1\">" + cell + "</row><row r=\"2\">" +
                                                            cell + cell + "</row>")))
                              << qulonglong(15);
        QTest::newRow("ods")
            << QString::fromStdString(zipFile(
                   ods(R"(<table:table table:name="t"><table:table-row table:number-rows-repeated="3">)"
                       R"(<table:table-cell><text:p>abcde</text:p></table:table-cell>)"
                       R"(</table:table-row></table:table>)"),
                   ".ods"))
            << qulonglong(15);
    }
    void textBudget()
    {
        QFETCH(QString, file);
        QFETCH(qulonglong, textBytes);
        wb::ReadLimits limits;
        limits.maxTextBytes = textBytes;
        QCOMPARE(wb::readWorkbook(file.toStdString(), limits).error, wb::ReadError::None);
        // One byte under the total, 14, must already fail.
        limits.maxTextBytes = textBytes - 1;
        const wb::ReadResult r = wb::readWorkbook(file.toStdString(), limits);
        QCOMPARE(r.error, wb::ReadError::TooLarge);
        QVERIFY(!r.workbook);
    }

    // <text:s text:c="65536"/> makes 64 KB of spaces from 25 bytes of markup: a cell's text stops
    // growing where it passes the text budget, instead of filling 8 GB before the budget sees it.
    void odsSpacesWithinBudget()
    {
        std::string spaces;
        // 1 << 17 elements each asking for 65536 spaces adds up to 2^33 bytes, 8 GiB. The 1 MiB
        // text budget must stop the cell long before that.
        for (int i = 0; i < 1 << 17; ++i)
            spaces += R"(<text:s text:c="65536"/>)";
        const std::string file =
            zipFile(ods(R"(<table:table table:name="t"><table:table-row><table:table-cell>)"
                        "<text:p>a" +
                        spaces + "</text:p></table:table-cell></table:table-row></table:table>"),
                    ".ods");
        wb::ReadLimits limits;
        limits.maxTextBytes = 1 << 20;
        const wb::ReadResult r = wb::readWorkbook(file, limits);
        QCOMPARE(r.error, wb::ReadError::TooLarge);
    }

    // A read of a few columns, as the program reads a name list, holds little text however much a
    // file repeats: one long text over every row is refused, a full list of names of ordinary
    // length is read.
    void columnsBudget_data()
    {
        QTest::addColumn<int>("characters"); // of the one text repeated over 65,536 rows of A and B
        QTest::addColumn<int>("error");
        // 20 characters in two columns over 65536 rows is about 2.6 MB of text and reads. 65536
        // characters each comes to 8 GiB and must be refused.
        QTest::newRow("names") << 20 << int(wb::ReadError::None);
        QTest::newRow("64 KB texts") << 65536 << int(wb::ReadError::TooLarge);
    }
    void columnsBudget()
    {
        QFETCH(int, characters);
        QFETCH(int, error);
        const std::string file =
            zipFile(ods(R"(<table:table table:name="t"><table:table-row table:number-rows-repeated="65536">)"
                        R"(<table:table-cell table:number-columns-repeated="2"><text:p>)" +
                        std::string(static_cast<std::size_t>(characters), 'x') +
                        "</text:p></table:table-cell></table:table-row></table:table>"),
                    ".ods");
        // The read uses the limits that ReadLimits::columns(1, 2) returns.
        const wb::ReadResult r = wb::readWorkbook(file, wb::ReadLimits::columns(1, 2));
        QCOMPARE(int(r.error), error);
        if (r.error == wb::ReadError::None)
            QCOMPARE(r.workbook->sheets[0].lastRow(), 65536);
    }

    // A streamed part gives the same cells as the part inflated whole, wherever its chunks end,
    // and a window of columns gives the same cells as the whole sheet in those columns.
    void streamedAsWhole_data()
    {
        QTest::addColumn<QString>("file");
        // An empty holds, as in the corpus rows, is contained in any text, so those rows check
        // only that the streamed read matches the whole one.
        QTest::addColumn<QString>("holds"); // what the whole read must give, to show it read anything
        QTest::newRow("sheets_names.xlsx")
            << QStringLiteral(CQCX_TEST_DATA "/sheets_names.xlsx") << QStringLiteral("[抽选名单]");
        QTest::newRow("references, CR LF, CDATA, BOM")
            << QString::fromStdString(zipFile(trickyXlsx()))
            << QStringLiteral("1,1,2,-1:a&b中国\nc\n1,2,2,-1:<x>y<\n2,2,1,-1:1.5\n"
                              "2,3,3,-1:TRUE\n3,1,4,-1:#N/A\n");
        QTest::newRow("ods paragraphs") << QString::fromStdString(zipFile(trickyOds(), ".ods"))
                                        << QStringLiteral("[a&b]\n1,1,2,-1:x & y   z\n2\n1,2,1,-1:2\n");
        // If the corpus directory does not exist, entryList is empty and no rows are added.
        const QDir corpus(QStringLiteral(CQCX_SOURCE_DIR "/../shared/corpus"));
        for (const QString& name :
             corpus.entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.xlsm"), QStringLiteral("*.ods")}))
            QTest::newRow(qPrintable(name)) << corpus.filePath(name) << QString();
    }
    void streamedAsWhole()
    {
        QFETCH(QString, file);
        const std::string path = QFile::encodeName(file).toStdString();
        // With the first field at UINT64_MAX and no chunk function, this is the reference read.
        // The streamed reads below set the first field to 0 and give the chunk size through the
        // function.
        const wb::detail::Streaming whole{UINT64_MAX, {}};
        const std::string expected = fixtures::everyCell(readZip(path, {}, whole));
        QFETCH(QString, holds);
        QVERIFY2(QString::fromStdString(expected).contains(holds), expected.c_str());
        // The chunk sizes run from a single byte, which cuts every token and reference, up to 1
        // MiB.
        for (const std::size_t piece : {1, 2, 3, 7, 64, 4096, 1 << 20}) {
            wb::detail::Streaming streamed{0, [piece] { return piece; }};
            QCOMPARE(fixtures::everyCell(readZip(path, {}, streamed)), expected);
        }
        // Chunks of every size at once.
        std::size_t next = 0;
        // next lives outside the lambda and goes up on each call, so successive chunks cycle
        // through sizes 1 to 13.
        const wb::detail::Streaming varied{0, [&next] { return next++ % 13 + 1; }};
        QCOMPARE(fixtures::everyCell(readZip(path, {}, varied)), expected);

        wb::ReadLimits columnB;
        // firstColumn and maxColumn both at 2 restrict the read to column B.
        columnB.firstColumn = columnB.maxColumn = 2;
        const wb::ReadResult all = readZip(path, {}, whole);
        const wb::ReadResult onlyB = readZip(path, columnB, varied);
        // The window is compared only when the whole read succeeded. Otherwise there is nothing to
        // filter.
        if (all.error == wb::ReadError::None)
            QCOMPARE(fixtures::everyCell(onlyB), fixtures::everyCell(all, 2, 2));
    }

    // The shared strings past the last one a kept cell refers to are checked as any part is, in
    // a table of up to 16 MB; a larger one is left unread from there, as a sheet is past its last
    // row kept, so that damage there is not seen.
    void largeStringTable_data()
    {
        QTest::addColumn<int>("fillerMb");
        QTest::addColumn<bool>("usesCut"); // B2 refers to the string cut short, after the filler
        QTest::addColumn<int>("error");
        QTest::newRow("small table, damage past the strings used")
            << 1 << false << int(wb::ReadError::Corrupt);
        QTest::newRow("large table, damage past the strings used") << 17 << false << int(wb::ReadError::None);
        QTest::newRow("large table, damage among the strings used")
            << 17 << true << int(wb::ReadError::Corrupt);
    }
    void largeStringTable()
    {
        QFETCH(int, fillerMb);
        QFETCH(bool, usesCut);
        QFETCH(int, error);
        std::string strings =
            R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
            "<si><t>s0</t></si><si><t>s1</t></si>";
        const std::string filler = "<si><t>x</t></si>";
        // Each filler item is 17 bytes: 1 MiB gives 61680 items, and 17 MiB gives 1048576 items.
        const std::size_t count = (static_cast<std::size_t>(fillerMb) << 20) / filler.size();
        for (std::size_t i = 0; i < count; ++i)
            strings += filler;
        // The indices are 0 and 1 for s0 and s1, 2 to count + 1 for the filler, count + 2 for
        // "last" and count + 3 for the item cut short.
        strings += "<si><t>last</t></si><si><t>cut sho"; // and no end
        const std::string sheet = R"(<row r="2"><c r="A2" t="s"><v>0</v></c><c r="B2" t="s"><v>)" +
                                  std::to_string(usesCut ? count + 3 : 1) + "</v></c></row>";
        const wb::ReadResult r = wb::readWorkbook(zipFile(fixtures::xlsx(sheet, strings)));
        QCOMPARE(int(r.error), error);
        // The dump is checked only when the read succeeded, since the Corrupt rows give no
        // workbook.
        if (r.workbook)
            QCOMPARE(dump(r.workbook->sheets[0]), QStringLiteral("s0\ts1\n"));
    }

    // Ten sheets naming one part of 3 MB share the package's budget of twice the cap, streamed or
    // not: the fourth sheet is refused instead of the same part being inflated ten times.
    void sharedPartBudget()
    {
        std::string list, rels;
        // All ten relationships target the same worksheets/sheet1.xml, so every sheet reads the
        // same 3 MiB part.
        for (int i = 1; i <= 10; ++i) {
            const std::string n = std::to_string(i);
            list += "<sheet name=\"s" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
            rels +=
                "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet1.xml\"/>";
        }
        const std::string file = zipFile({
            {"xl/workbook.xml",
             "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
             "<sheets>" +
                 list + "</sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels +
                 "</Relationships>"},
            {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + std::string(3 << 20, ' ') +
                                             "<row r=\"1\"><c><v>1</v></c></row></sheetData></worksheet>"},
        });
        wb::ReadLimits limits;
        // With a 4 MiB cap the package budget is 8 MiB, less than ten reads of a bit over 3 MiB
        // each.
        limits.maxInflatedBytes = 4 << 20;
        // 0 streams every part and UINT64_MAX inflates every part whole. Both must be refused.
        for (const std::uint64_t wholeLimit : {std::uint64_t(0), UINT64_MAX}) {
            const wb::ReadResult r = wb::detail::readXlsx(file, limits, {wholeLimit, {}});
            QCOMPARE(r.error, wb::ReadError::TooLarge);
        }
        // A 16 MiB cap gives a 32 MiB budget, which covers all ten reads of about 30 MiB.
        limits.maxInflatedBytes = 16 << 20;
        QCOMPARE(wb::detail::readXlsx(file, limits, {0, {}}).workbook->sheets.size(), std::size_t(10));
    }

    // Inputs that once made a fuzz target fail; each must now read or fail cleanly.
    void fuzzRegressions_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("file");
        const QDir root(QStringLiteral(CQCX_SOURCE_DIR "/tests/fuzz/regressions"));
        // Each subdirectory name is a format name that writeFuzzInput takes, and each file in it
        // is one input.
        for (const QString& format : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& name : QDir(root.filePath(format)).entryList(QDir::Files))
                QTest::newRow(qPrintable(format + '/' + name))
                    << format << QDir(root.filePath(format)).filePath(name);
    }
    void fuzzRegressions()
    {
        QFETCH(QString, format);
        QFETCH(QString, file);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const std::string p = path(".fuzz");
        // writeFuzzInput turns the raw input for that format into a file that readWorkbook can
        // open.
        QVERIFY(fixtures::writeFuzzInput(format.toStdString(), in.readAll().toStdString(), p));
        const wb::ReadResult r = wb::readWorkbook(p);
        // The read passes if it gives either a workbook or an error. No data row count may exceed
        // 65535.
        QVERIFY(r.workbook || r.error != wb::ReadError::None);
        if (r.workbook)
            for (const wb::Sheet& sheet : r.workbook->sheets)
                QVERIFY(wb::dataRows(sheet, true) <= 65535);
    }

    void olderBiffRefused()
    {
        const QDir dir(QStringLiteral(CQCX_SOURCE_DIR "/../shared/corpus/older-biff"));
        const QStringList files = dir.entryList({QStringLiteral("*.xls")});
        // The corpus sits outside this source tree, so the test is skipped when it is missing.
        if (files.isEmpty())
            QSKIP("corpus not beside the source tree");
        for (const QString& f : files) {
            const wb::ReadResult r = wb::readWorkbook(dir.filePath(f).toStdString());
            // Each older BIFF file must be refused as Unsupported, not read or reported as
            // corrupt.
            QCOMPARE(r.error, wb::ReadError::Unsupported);
        }
    }
};

QTEST_GUILESS_MAIN(TestReadWorkbook)
#include "tst_readworkbook.moc"
