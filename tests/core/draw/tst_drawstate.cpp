#include "core/draw/drawstate.h"

#include <QTest>

namespace {
std::vector<Entry> rows(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<Entry> out;
    for (auto [g, n] : list)
        out.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
    return out;
}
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
    void rebuildGroupsInOrderOfFirstAppearance()
    {
        DrawState s;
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
        QTest::newRow("inside the prefix") << 5 << 2 << QStringList{"1", "5", "3", "4", "2"};
        QTest::newRow("at the boundary") << 5 << 5 << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("first row") << 3 << 1 << QStringList{"3", "2", "1", "4", "5"};
    }
    void removeFromPool()
    {
        QFETCH(int, remaining);
        QFETCH(int, p);
        QFETCH(QStringList, after);
        DrawState s;
        s.rebuildPools(rows({{"g", "1"}, {"g", "2"}, {"g", "3"}, {"g", "4"}, {"g", "5"}}));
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
        s.RemoveFromGroup(1, 1);
        QCOMPARE(s.GroupPool[0], (QStringList{"a3", "a2", "a1"}));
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
        QTest::newRow("joined texts match across the split") << "a"
                                                             << "bc" << 3;
        QTest::newRow("first of two") << "组1"
                                      << "张华" << 1;
        QTest::newRow("drawn row behind the boundary") << "z"
                                                       << "last" << 5;
        QTest::newRow("none") << "组1"
                              << "小李" << 0;
        QTest::newRow("case counts") << "Z"
                                     << "last" << 0;
    }
    void findPoolRow()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(int, row);
        DrawState s;
        s.rebuildPools(rows({{"组1", "张华"}, {"组2", "小李"}, {"ab", "c"}, {"组1", "张华"}, {"z", "last"}}));
        s.PoolRemaining = 2;
        const auto found = s.FindPoolRow(group, name);
        QCOMPARE(found.value_or(0), row);
    }
};

QTEST_GUILESS_MAIN(TestDrawState)
#include "tst_drawstate.moc"
