/*
 * Checks NameList against sheets built in memory by FakeSpreadsheet. It covers counting the data
 * rows beneath a header row, reading entries, reading a comma-joined range from a chosen cell, and
 * parsing a position typed as text. Rows pass as vectors of string lists, one list per sheet row
 * from row 1, with the first string in column A.
 */
#include "fakespreadsheet.h"
#include "names/namelist.h"

#include <QTest>

using Rows = std::vector<QStringList>;
// Lets Rows serve as a QTest data column type.
Q_DECLARE_METATYPE(Rows)

class TestNameList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows show that the header row never counts, even when empty, and that gaps inside the
    // data do count. In "column B longer" the last filled cell of B is row 4 and of A is row 2,
    // giving 3 and 1.
    void dataRows_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<int>("longer");
        QTest::addColumn<int>("columnA");
        QTest::newRow("header only") << Rows{{"组别/类别", "姓名/代码"}} << 0 << 0;
        QTest::newRow("empty sheet") << Rows{} << 0 << 0;
        QTest::newRow("three rows") << Rows{{"h", "h"}, {"A", "a"}, {"B", "b"}, {"A", "c"}} << 3 << 3;
        QTest::newRow("column B longer") << Rows{{"h", "h"}, {"A", "a"}, {"", "b"}, {"", "c"}} << 3 << 1;
        QTest::newRow("column A longer") << Rows{{"h", "h"}, {"A", "a"}, {"B", ""}} << 2 << 2;
        QTest::newRow("gap inside the data") << Rows{{"h", "h"}, {"A", "a"}, {}, {"B", "b"}} << 3 << 3;
        QTest::newRow("names without header or groups") << Rows{{}, {"", "a"}} << 1 << 0;
    }
    void dataRows()
    {
        QFETCH(Rows, sheet);
        QFETCH(int, longer);
        QFETCH(int, columnA);
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"), sheet);
        QCOMPARE(NameList::dataRows(*s, NameList::Extent::LongerColumn), longer);
        QCOMPARE(NameList::dataRows(*s, NameList::Extent::ColumnA), columnA);
    }

    void dataRowsStopAtTheLastSheetRow()
    {
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"), {});
        // Row 65536 minus the header gives 65535; the cells further down, in either column, are
        // not counted.
        s->cells[65536][1] = QStringLiteral("last");
        s->cells[65537][1] = QStringLiteral("beyond");
        s->cells[70000][2] = QStringLiteral("beyond");
        QCOMPARE(NameList::dataRows(*s, NameList::Extent::LongerColumn), 65535);
    }

    void readRowsSkipsTheHeader()
    {
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"),
                                        {{"组别/类别", "姓名/代码"}, {"A", "a"}, {"", "b"}, {"B", ""}, {"A", "a"}});
        // Duplicates and half-empty rows come back as they stand, in sheet order.
        const std::vector<Entry> rows = NameList::readRows(*s, 4);
        const std::vector<Entry> want{{"A", "a"}, {"", "b"}, {"B", ""}, {"A", "a"}};
        QCOMPARE(rows, want);
    }

    void entryRange_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // "(none)" for no range
        // Each entry is the start column's cell, a colon, then the next column's cell; entries are
        // joined with commas from the start row down.
        const Rows table{{"组别", "姓名", "x"}, {"组1", "张华", "x"}, {"组2", "小李", "x"}, {"组1", "王五", "x"}};
        QTest::newRow("rows 2 to 4 from column A") << table << 2 << 1 << "组1:张华,组2:小李,组1:王五";
        QTest::newRow("the column after the start is the name") << table << 3 << 2 << "小李:x,王五:x";
        QTest::newRow("start at the header") << table << 1 << 1 << "组别:姓名,组1:张华,组2:小李,组1:王五";
        QTest::newRow("start at the last row") << table << 4 << 1 << "组1:王五";
        QTest::newRow("start just below the data") << table << 5 << 1 << "(none)";
        QTest::newRow("start far below the data") << table << 40 << 1 << "(none)";
        QTest::newRow("empty column, start row 2") << table << 2 << 5 << "(none)";
        // The rows show the range ending at the start column's last filled row, and at row 1 when
        // that column is empty. A start at row 1 then yields one empty entry ":", and a start at
        // row 2 yields none.
        QTest::newRow("empty column, start row 1") << table << 1 << 5 << ":";
        QTest::newRow("empty cells inside the range") << Rows{{}, {"a", ""}, {"", "b"}, {"c", "d"}} << 2 << 1 << "a:,:b,c:d";
    }
    void entryRange()
    {
        QFETCH(Rows, sheet);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"), sheet);
        const std::optional<QString> got = NameList::readEntryRange(*s, row, column);
        QCOMPARE(got.value_or(QStringLiteral("(none)")), text);
    }

    void entryRangeEndsAtRow65535()
    {
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"), {});
        // By content the column runs to row 65536, but reading stops at 65535, so only row 65534
        // gives an entry.
        s->cells[65534][1] = QStringLiteral("a");
        s->cells[65534][2] = QStringLiteral("b");
        s->cells[65536][1] = QStringLiteral("not read");
        QCOMPARE(NameList::readEntryRange(*s, 65534, 1).value_or(QString()), QStringLiteral("a:b"));
    }

    void position_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // 0: refused
        // Whole ASCII numbers from 1 to 32766 are accepted after trimming spaces; zero, 32767,
        // signs, fractions, full-width digits and overflowing text are refused.
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("32766") << "32766" << 32766;
        QTest::newRow("surrounding spaces") << " 3 " << 3;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("32767") << "32767" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("fraction") << "2.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "B" << 0;
        QTest::newRow("full-width digit") << "２" << 0;
        QTest::newRow("huge") << "99999999999" << 0;
    }
    void position()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        // A refusal maps to 0, which no accepted text yields.
        QCOMPARE(NameList::parsePosition(text).value_or(0), value);
    }
};

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
