/*
 * Checks NameList against in-memory sheets built by FakeSpreadsheet, with 1-based rows and columns
 * and row 1 as the header. dataRows counts the rows under the header, up to the last used row of
 * either column A or B, or of column A alone. readRows turns that many rows into entries and
 * leaves out nameless ones. readEntryRange reads group:name pairs from a start cell into one text.
 * DrawState::rebuildPools groups entries by their first appearance, and parsePosition accepts only
 * whole numbers from 1 to 32766.
 */
#include "core/names/namelist.h"
#include "fakespreadsheet.h"

#include <QTest>
#include <map>

using Rows = std::vector<QStringList>;
Q_DECLARE_METATYPE(Rows)

class TestNameList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dataRows_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<int>("longer");
        QTest::addColumn<int>("columnA");
        // Expected values: rows counted over the longer of columns A and B, then over column A
        // alone.
        QTest::newRow("header only") << Rows{{"组别/类别", "姓名/代码"}} << 0 << 0;
        QTest::newRow("empty sheet") << Rows{} << 0 << 0;
        QTest::newRow("three rows") << Rows{{"h", "h"}, {"A", "a"}, {"B", "b"}, {"A", "c"}} << 3 << 3;
        // Column A ends at row 2 while B goes on to row 4, so the two extents give 1 and 3.
        QTest::newRow("column B longer") << Rows{{"h", "h"}, {"A", "a"}, {"", "b"}, {"", "c"}} << 3 << 1;
        QTest::newRow("column A longer") << Rows{{"h", "h"}, {"A", "a"}, {"B", ""}} << 2 << 2;
        // The count runs to the last used row, not to the first empty one, so the empty row in the
        // middle is counted.
        QTest::newRow("gap inside the data") << Rows{{"h", "h"}, {"A", "a"}, {}, {"B", "b"}} << 3 << 3;
        // An empty first row still counts as the header, so the single name below it gives 1 data
        // row and column A gives 0.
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
        // Cells here are keyed by row then column. Row 65536 is the last row read, so the count is
        // 65535 rows under the header. Cells further down, in either column, are ignored.
        s->cells[65536][1] = QStringLiteral("last");
        s->cells[65537][1] = QStringLiteral("beyond");
        s->cells[70000][2] = QStringLiteral("beyond");
        QCOMPARE(NameList::dataRows(*s, NameList::Extent::LongerColumn), 65535);
    }

    void readRowsSkipsTheHeader()
    {
        auto s = FakeSpreadsheet::sheet(
            QStringLiteral("S"), {{"组别/类别", "姓名/代码"}, {"A", "a"}, {"", "b"}, {"B", "c"}, {"A", "a"}});
        // Reads the 4 rows under the header. An empty group is kept as it is, and the duplicate
        // row "A"/"a" appears twice, since nothing here removes duplicates.
        const std::vector<Entry> rows = NameList::readRows(*s, 4);
        const std::vector<Entry> want{{"A", "a"}, {"", "b"}, {"B", "c"}, {"A", "a"}};
        QCOMPARE(rows, want);
    }

    // A row whose name is empty (or blank) is no entry: nothing to show and nothing to list.
    void readRowsLeavesOutRowsWithoutAName_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<QStringList>("entries"); // group|name
        QTest::newRow("a group without a name")
            << Rows{{"h", "h"}, {"A", "a"}, {"B", ""}, {"A", "b"}} << QStringList{"A|a", "A|b"};
        // dataRows finds 2 rows, but both names in column B are empty, so no entry comes out.
        QTest::newRow("names in column A only") << Rows{{"h", "h"}, {"张华"}, {"小李"}} << QStringList{};
        // A name made only of an ASCII space or of the ideographic space U+3000 counts as blank
        // and is left out. A row with an empty group is kept.
        QTest::newRow("blank names") << Rows{{"h", "h"}, {"A", " "}, {"A", "\u3000"}, {"", "x"}}
                                     << QStringList{"|x"};
        QTest::newRow("an empty row inside the data")
            << Rows{{"h", "h"}, {"A", "a"}, {}, {"B", "b"}} << QStringList{"A|a", "B|b"};
    }
    void readRowsLeavesOutRowsWithoutAName()
    {
        QFETCH(Rows, sheet);
        QFETCH(QStringList, entries);
        auto s = FakeSpreadsheet::sheet(QStringLiteral("S"), sheet);
        QStringList got;
        for (const Entry& e : NameList::readRows(*s, NameList::dataRows(*s, NameList::Extent::LongerColumn)))
            got << e.group + QLatin1Char('|') + e.name;
        QCOMPARE(got, entries);
    }

    void entryRange_data()
    {
        QTest::addColumn<Rows>("sheet");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text"); // "(none)" for no range
        const Rows table{
            {"组别", "姓名", "x"}, {"组1", "张华", "x"}, {"组2", "小李", "x"}, {"组1", "王五", "x"}};
        QTest::newRow("rows 2 to 4 from column A") << table << 2 << 1 << "组1:张华,组2:小李,组1:王五";
        // Starting at column B makes column C the name column, so the rows read as "小李:x" and
        // "王五:x".
        QTest::newRow("the column after the start is the name") << table << 3 << 2 << "小李:x,王五:x";
        QTest::newRow("start at the header") << table << 1 << 1 << "组别:姓名,组1:张华,组2:小李,组1:王五";
        QTest::newRow("start at the last row") << table << 4 << 1 << "组1:王五";
        // A start row past the last used row gives no range at all, not an empty text.
        QTest::newRow("start just below the data") << table << 5 << 1 << "(none)";
        QTest::newRow("start far below the data") << table << 40 << 1 << "(none)";
        QTest::newRow("empty column, start row 2") << table << 2 << 5 << "(none)";
        // In an empty column, starting at row 1 still gives one entry with both halves empty,
        // while starting at row 2 gives none.
        QTest::newRow("empty column, start row 1") << table << 1 << 5 << ":";
        // Inside a range, empty cells stay as empty halves ("a:" and ":b"), unlike readRows, which
        // leaves out rows without a name.
        QTest::newRow("empty cells inside the range")
            << Rows{{}, {"a", ""}, {"", "b"}, {"c", "d"}} << 2 << 1 << "a:,:b,c:d";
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
        s->cells[65534][1] = QStringLiteral("a");
        s->cells[65534][2] = QStringLiteral("b");
        s->cells[65536][1] = QStringLiteral("not read");
        // The range stops at row 65535, so a start at 65534 reads two rows. Only row 65534 holds
        // data, and row 65536 is never read, unlike dataRows, which counts up to 65536.
        QCOMPARE(NameList::readEntryRange(*s, 65534, 1).value_or(QString()), QStringLiteral("a:b"));
    }

    // The pools of a whole sheet against a plain recount: every row's name at one place of its
    // own group, groups in order of first appearance, also with a group on every row, where the
    // group table is at its fullest.
    void poolsOfAWholeSheet_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("a few groups") << 7;
        QTest::newRow("thousands of groups") << 5000;
        QTest::newRow("a group on every row") << 65535;
    }
    void poolsOfAWholeSheet()
    {
        QFETCH(int, groups);
        std::vector<Entry> rows;
        for (int r = 1; r <= 65535; ++r)
            rows.push_back({QString::number((r * 7919) % groups), QString::number(r)});
        std::vector<QString> firstSeen;
        std::map<QString, QStringList> expected;
        for (const Entry& e : rows) {
            if (!expected.count(e.group))
                firstSeen.push_back(e.group);
            expected[e.group].append(e.name);
        }
        // The expected pools are built by a plain recount above: groups in order of first
        // appearance, each with its names in row order.
        DrawState s;
        s.rebuildPools(rows);
        QCOMPARE(s.groupCount(), static_cast<int>(firstSeen.size()));
        int largest = 0;
        // Group numbers run from 1 to groupCount, while the arrays are 0-based, hence k - 1.
        for (int k = 1; k <= s.groupCount(); ++k) {
            const QString& g = s.GroupIndex[k - 1];
            QCOMPARE(g, firstSeen[static_cast<std::size_t>(k - 1)]);
            QCOMPARE(s.GroupPool[static_cast<std::size_t>(k - 1)], expected[g]);
            QCOMPARE(s.GroupRemaining[static_cast<std::size_t>(k - 1)], expected[g].size());
            largest = std::max(largest, static_cast<int>(expected[g].size()));
        }
        QCOMPARE(s.MaxGroupSize, largest);
        // Nothing has been drawn yet, so every one of the 65535 entries is still in the pool.
        QCOMPARE(s.PoolRemaining, 65535);
    }

    void position_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // 0: refused
        QTest::newRow("1") << "1" << 1;
        // 32766 is the largest accepted value, and 32767 is refused.
        QTest::newRow("32766") << "32766" << 32766;
        // Surrounding ASCII spaces are ignored, but only ASCII digits count, so a full-width "２"
        // is refused.
        QTest::newRow("surrounding spaces") << " 3 " << 3;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("32767") << "32767" << 0;
        QTest::newRow("negative") << "-2" << 0;
        QTest::newRow("fraction") << "2.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "B" << 0;
        QTest::newRow("full-width digit") << "２" << 0;
        // A number too large for the accepted range is refused, not wrapped around.
        QTest::newRow("huge") << "99999999999" << 0;
    }
    void position()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(NameList::parsePosition(text).value_or(0), value);
    }
};

QTEST_GUILESS_MAIN(TestNameList)
#include "tst_namelist.moc"
