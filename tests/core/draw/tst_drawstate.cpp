/*
 * Exercises DrawState's draw pools through its public fields and methods. rebuildPools fills a
 * whole-row pool and one pool per group from a list of entries. Each removal call moves the drawn
 * item behind a shrinking drawable prefix by exchanging it with the prefix's last item. Every test
 * builds a fresh state, applies removals in a fixed order and then checks orders, counters and row
 * lookups, so the expected lists spell out the exchange rule exactly. Positions and data rows are
 * 1-based throughout, and group 0 in rowAt stands for the whole pool.
 */
#include "core/draw/drawstate.h"

#include <QTest>

namespace {
// Builds entries from group and name literal pairs, decoded as UTF-8 so the non-ASCII test data
// reaches the code intact; list order is data-row order, row 1 first.
std::vector<Entry> rows(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<Entry> out;
    for (auto [g, n] : list)
        out.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
    return out;
}
// Flattens a pool to its names in current storage order, so comparisons see the effect of every
// exchange.
QStringList names(const std::vector<Entry>& pool)
{
    QStringList out;
    for (const Entry& e : pool)
        out << e.name;
    return out;
}
} // namespace

class TestDrawState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Groups are numbered by first appearance and compared case-sensitively, and an empty group
    // text forms a group of its own. Here "A" is group 1 with two rows, and "a" is a separate
    // fourth group. MaxGroupSize is the size of the largest group, 2.
    void rebuildGroupsInOrderOfFirstAppearance()
    {
        DrawState s;
        // Set before the rebuild to show that the rebuild leaves this counter untouched.
        s.GroupDrawCount = {7};
        s.rebuildPools(rows({{"A", "a1"}, {"B", "b1"}, {"A", "a2"}, {"", "x"}, {"a", "lower"}}));
        QCOMPARE(s.PoolRemaining, 5);
        QCOMPARE(s.GroupIndex, (QStringList{"A", "B", "", "a"}));
        QCOMPARE(s.GroupPool[0], (QStringList{"a1", "a2"}));
        QCOMPARE(s.GroupPool[1], (QStringList{"b1"}));
        QCOMPARE(s.GroupRemaining, (std::vector<std::int32_t>{2, 1, 1, 1}));
        QCOMPARE(s.MaxGroupSize, 2);
        QCOMPARE(s.GroupDrawCount, std::vector<std::int32_t>{7}); // callers reset the counters
    }

    void removeFromPool_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("p");
        QTest::addColumn<QStringList>("after");
        // RemoveFromPool(p) exchanges position p with position remaining and then shrinks the
        // prefix. With 5 remaining and p 2, items 2 and 5 trade places, giving 1 5 3 4 2.
        QTest::newRow("inside the prefix") << 5 << 2 << QStringList{"1", "5", "3", "4", "2"};
        // p equal to the last drawable position exchanges the item with itself, so the order stays
        // unchanged.
        QTest::newRow("at the boundary") << 5 << 5 << QStringList{"1", "2", "3", "4", "5"};
        // With a prefix of only 3, position 1 trades with position 3, and the items at 4 and 5
        // beyond the prefix stay put.
        QTest::newRow("first row") << 3 << 1 << QStringList{"3", "2", "1", "4", "5"};
    }
    void removeFromPool()
    {
        QFETCH(int, remaining);
        QFETCH(int, p);
        QFETCH(QStringList, after);
        DrawState s;
        s.rebuildPools(rows({{"g", "1"}, {"g", "2"}, {"g", "3"}, {"g", "4"}, {"g", "5"}}));
        // Overrides the count the rebuild set, to test a drawable prefix shorter than the pool.
        s.PoolRemaining = remaining;
        s.RemoveFromPool(p);
        QCOMPARE(names(s.NamePool), after);
        QCOMPARE(s.PoolRemaining, remaining - 1);
        QCOMPARE(s.GroupRemaining[0], 5); // the group pools are independent copies
    }

    void drawnRowsCollectAtTheEnd()
    {
        DrawState s;
        s.rebuildPools(rows({{"g", "1"}, {"g", "2"}, {"g", "3"}, {"g", "4"}, {"g", "5"}}));
        // Trace: 1 2 3 4 5, then swap 2,5 gives 1 5 3 4 2, swap 1,4 gives 4 5 3 1 2, and swap 1,3
        // gives 3 5 4 1 2. The drawn items 2, 1 and 4 end up in reverse draw order behind a prefix
        // of 2.
        s.RemoveFromPool(2);
        s.RemoveFromPool(1);
        s.RemoveFromPool(1);
        QCOMPARE(names(s.NamePool).mid(2), (QStringList{"4", "1", "2"})); // first drawn at row R
        QCOMPARE(s.PoolRemaining, 2);
    }

    void removeFromGroupLeavesThePool()
    {
        DrawState s;
        s.rebuildPools(rows({{"A", "a1"}, {"B", "b1"}, {"A", "a2"}, {"A", "a3"}}));
        // Group A holds a1 a2 a3, so removing its position 1 trades it with position 3. The
        // whole-row pool is kept apart, so PoolRemaining stays 4 after all three group removals.
        s.RemoveFromGroup(1, 1);
        QCOMPARE(s.GroupPool[0], (QStringList{"a3", "a2", "a1"}));
        // Position 2 is now the last drawable one, so it trades with itself; the call after it
        // empties the group.
        s.RemoveFromGroup(1, 2);
        s.RemoveFromGroup(1, 1);
        QCOMPARE(s.GroupRemaining[0], 0);
        QCOMPARE(s.PoolRemaining, 4);
    }

    void removePresetEntry()
    {
        DrawState s;
        s.PresetList = rows({{"g", "1"}, {"g", "2"}, {"g", "3"}});
        s.PresetCount = 3;
        // The same exchange rule applies to the preset list: position 1 trades with position 3,
        // the last counted one.
        s.RemovePresetEntry(1);
        QCOMPARE(names(s.PresetList), (QStringList{"3", "2", "1"}));
        QCOMPARE(s.PresetCount, 2);
    }

    void findPoolRow_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row"); // 0: none
        QTest::newRow("exact") << "组2"
                               << "小李" << 2;
        // "a"+"bc" and "ab"+"c" join to the same text, but only row 3 matches field by field.
        QTest::newRow("group and name are two fields, not one joined text") << "a"
                                                                            << "bc" << 0;
        QTest::newRow("the row split the other way") << "ab"
                                                     << "c" << 3;
        QTest::newRow("numbers: 1 and 23 is not 12 and 3") << "1"
                                                           << "23" << 0;
        // ASCII spaces are removed from both the query and the stored row. The ideographic space
        // U+3000 below is kept, so it prevents a match.
        QTest::newRow("ASCII spaces ignored in the entry") << " 组 2"
                                                           << "小 李 " << 2;
        QTest::newRow("ASCII spaces ignored in the row") << "G"
                                                         << "JohnSmith" << 7;
        QTest::newRow("ideographic space counts") << "组2"
                                                  << "小\u3000李" << 0;
        // Rows 1 and 4 are identical and both in play, so the lower row is given.
        QTest::newRow("first of two") << "组1"
                                      << "张华" << 1;
        // Row 5 has been drawn, yet with no copy of it in play it is still reported; the lookup
        // returns data rows, not pool positions.
        QTest::newRow("drawn row behind the boundary") << "z"
                                                       << "last" << 5;
        QTest::newRow("none") << "组1"
                              << "小李" << 0;
        // Matching is case-sensitive, so an upper-case group finds nothing.
        QTest::newRow("case counts") << "Z"
                                     << "last" << 0;
    }
    void findPoolRow()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(int, row);
        DrawState s;
        s.rebuildPools(rows({{"组1", "张华"},
                             {"组2", "小李"},
                             {"ab", "c"},
                             {"组1", "张华"},
                             {"z", "last"},
                             {"12", "3"},
                             {" G ", "John Smith"}}));
        // Position 5 trades with position 7, so pool order no longer equals row order. The
        // expected rows show that the lookup still answers in data rows.
        s.RemoveFromPool(5); // "z" "last" drawn
        const auto found = s.FindPoolRow(group, name);
        QCOMPARE(found.value_or(0), row);
    }

    // Two rows with the same group and name are two entries: once the first has left play the
    // lookup gives the second, and only when both have left does it give a drawn row again.
    void findPoolRowPrefersARowInPlay()
    {
        DrawState s;
        s.rebuildPools(rows({{"组1", "张华"}, {"组2", "小李"}, {"组1", "张华"}}));
        // Both matching rows are in play, so the lower one, row 1, is given.
        QCOMPARE(s.FindPoolRow(QStringLiteral("组1"), QStringLiteral("张华")).value_or(0), 1);
        s.TakeOutRow(1);
        QCOMPARE(s.FindPoolRow(QStringLiteral("组1"), QStringLiteral("张华")).value_or(0), 3);
        s.TakeOutRow(3);
        QCOMPARE(s.FindPoolRow(QStringLiteral("组1"), QStringLiteral("张华")).value_or(0), 1);
    }

    // Taking a row out of play takes it out of the whole pool and out of its group, wherever
    // earlier exchanges have moved it; the other rows stay in play in both.
    void takeOutRow_data()
    {
        QTest::addColumn<QList<int>>("taken"); // data rows, in the order they leave play
        QTest::addColumn<int>("poolLeft");
        QTest::addColumn<QList<int>>("groupLeft");
        QTest::newRow("one row") << QList<int>{3} << 4 << QList<int>{2, 2};
        // The rows are A a1, B b1, A a2, B b2, A a3, so group A holds rows 1 3 5 and group B rows
        // 2 4. Taking row 1 first moves row 5 to position 1 before row 5 itself is taken, and the
        // three takes empty group A.
        QTest::newRow("rows moved by earlier exchanges") << QList<int>{1, 5, 3} << 2 << QList<int>{0, 2};
        QTest::newRow("a whole group") << QList<int>{2, 4} << 3 << QList<int>{3, 0};
        // Taking a row that is already out changes nothing, so the counts stay at 4 and 3, 1.
        QTest::newRow("twice the same row") << QList<int>{2, 2} << 4 << QList<int>{3, 1};
    }
    void takeOutRow()
    {
        QFETCH(QList<int>, taken);
        QFETCH(int, poolLeft);
        QFETCH(QList<int>, groupLeft);
        DrawState s;
        s.rebuildPools(rows({{"A", "a1"}, {"B", "b1"}, {"A", "a2"}, {"B", "b2"}, {"A", "a3"}}));
        for (int r : taken)
            s.TakeOutRow(r);
        QCOMPARE(s.PoolRemaining, poolLeft);
        QCOMPARE(s.GroupRemaining, (std::vector<std::int32_t>(groupLeft.begin(), groupLeft.end())));
        // Each row must agree across all three views: in play, in the whole pool and in its group.
        for (int r = 1; r <= 5; ++r) {
            const bool out = taken.contains(r);
            QCOMPARE(s.RowInPlay(r), !out);
            QCOMPARE(s.RowInPool(r), !out);
            QCOMPARE(s.RowInGroup(r), !out);
        }
        // The drawable prefixes hold exactly the rows in play, in both kinds of pool.
        QStringList inPool;
        // Collects the drawable prefix of the whole pool and of every group. Once sorted, the two
        // lists must hold the same names, one for each distinct row not taken.
        for (std::int32_t p = 1; p <= s.PoolRemaining; ++p)
            inPool << s.NamePool[static_cast<std::size_t>(p - 1)].name;
        QStringList inGroups;
        for (int k = 1; k <= s.groupCount(); ++k)
            for (std::int32_t p = 1; p <= s.GroupRemaining[static_cast<std::size_t>(k - 1)]; ++p) {
                inGroups << s.GroupPool[static_cast<std::size_t>(k - 1)][p - 1];
                // rowAt maps a group position back to its data row, and rowEntry must return the
                // name stored at that position.
                QCOMPARE(s.rowAt(k, p) >= 1, true);
                QCOMPARE(s.rowEntry(s.rowAt(k, p)).name, inGroups.last());
            }
        inPool.sort();
        inGroups.sort();
        QCOMPARE(inPool, inGroups);
        // Duplicates in taken count only once.
        QCOMPARE(inPool.size(), 5 - QSet<int>(taken.begin(), taken.end()).size());
    }

    // The row behind a position follows the exchanges of the single-pool removals.
    void rowAtFollowsTheExchanges()
    {
        DrawState s;
        s.rebuildPools(rows({{"A", "a1"}, {"B", "b1"}, {"A", "a2"}, {"A", "a3"}}));
        // Position 1 trades with position 4, so row 4 now sits at position 1 and row 1 at position
        // 4.
        s.RemoveFromPool(1);
        QCOMPARE(s.rowAt(0, 1), 4);
        QCOMPARE(s.rowAt(0, 4), 1);
        // Group 1 is A with rows 1 3 4; its position 1 trades with position 3, moving row 4 to the
        // front.
        s.RemoveFromGroup(1, 1);
        QCOMPARE(s.rowAt(1, 1), 4);
        QCOMPARE(s.rowAt(1, 3), 1);
        QVERIFY(!s.RowInPool(1));
        QVERIFY(!s.RowInGroup(1));
        QVERIFY(!s.RowInPlay(1));
        QVERIFY(s.RowInPlay(4));
        // rowGroup gives 1-based group numbers in first-appearance order, so A is 1 and B is 2.
        QCOMPARE(s.rowGroup(4), 1);
        QCOMPARE(s.rowGroup(2), 2);
    }
};

QTEST_GUILESS_MAIN(TestDrawState)
#include "tst_drawstate.moc"
