#include "core/draw/drawengine.h"
#include "scriptedrandom.h"

#include <QTest>

namespace {

std::vector<Entry> entries(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<Entry> out;
    for (auto [g, n] : list)
        out.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
    return out;
}

// The number that makes position(n) give p.
float at(int p, int n)
{
    return (static_cast<float>(p) - 0.5f) / static_cast<float>(n);
}

DrawSelection whole(bool noRepeat = true, bool privileged = false)
{
    return {0, QStringLiteral("全部"), noRepeat, false, privileged};
}

DrawSelection group(int k, const char* text, bool noRepeat = true, bool privileged = false)
{
    return {k, QString::fromUtf8(text), noRepeat, false, privileged};
}

QStringList drawableNames(const DrawState& s)
{
    QStringList out;
    for (std::int32_t i = 0; i < s.PoolRemaining; ++i)
        out << s.NamePool[static_cast<std::size_t>(i)].name;
    return out;
}

// Pool: 组1 张华, 组2 小李, 组1 王五, 组2 赵六, 组1 钱七.
struct Engine
{
    Engine()
    {
        state.rebuildPools(
            entries({{"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}, {"组2", "赵六"}, {"组1", "钱七"}}));
        state.WorkbookPath = QStringLiteral("/data/names.xlsx");
        state.GroupDrawCount.assign(2, 0);
    }
    void presets(std::initializer_list<std::pair<const char*, const char*>> list, const char* mode)
    {
        state.PresetList = entries(list);
        state.PresetCount = static_cast<std::int32_t>(state.PresetList.size());
        state.PresetMode = QString::fromUtf8(mode);
    }
    void exclude(std::initializer_list<std::pair<const char*, const char*>> list)
    {
        state.ExcludeList = entries(list);
        state.ExcludeCount = static_cast<std::int32_t>(state.ExcludeList.size());
    }
    // Starts a draw whose first pick shows whole-pool row p (and preset position e).
    DrawStart startAt(const DrawSelection& sel, int p, int e = 1)
    {
        if (sel.item >= 1) {
            random.push(at(p, state.GroupRemaining[static_cast<std::size_t>(sel.item - 1)]));
        } else {
            random.push(at(p, state.PoolRemaining));
            random.push(at(e, std::max(state.PresetCount, 1)));
        }
        return engine.start(sel);
    }
    DrawResult drawAt(const DrawSelection& sel, int p, int e = 1)
    {
        startAt(sel, p, e);
        return engine.stop(sel);
    }

    DrawState state;
    ScriptedRandom random;
    DrawEngine engine{state, random};
};

} // namespace

class TestDrawEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseSeconds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("seconds"); // -1: refused
        QTest::newRow("designed") << "3" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("largest") << "255" << 255;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("above 255") << "256" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("letters") << "abc" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("digit then letter") << "3n" << -1;
        QTest::newRow("long zeros") << "0003" << -1;
    }
    void parseSeconds()
    {
        QFETCH(QString, text);
        QFETCH(int, seconds);
        const auto got = DrawEngine::parseSeconds(text);
        QCOMPARE(got ? int(*got) : -1, seconds);
    }

    void gateNeedsAPool()
    {
        Engine e;
        QVERIFY(e.engine.canStart());
        e.state.WorkbookPath.clear();
        QVERIFY(!e.engine.canStart());
        DrawState onlyPath; // a preset-list import names a workbook before any pool exists
        onlyPath.WorkbookPath = QStringLiteral("/data/presets.xlsx");
        ScriptedRandom r;
        QVERIFY(!DrawEngine(onlyPath, r).canStart());
    }

    void rollPicksOncePerStepAfterAReseed()
    {
        Engine e;
        e.presets({{"组1", "张华"}, {"组2", "小李"}}, "随机抽选");
        e.random.push(at(4, 5));
        e.random.push(at(2, 2));
        QCOMPARE(e.engine.roll(whole()), QStringLiteral("赵六"));
        QCOMPARE(e.state.RollIndex, 4);
        QCOMPARE(e.state.PresetRollIndex, 2);
        QCOMPARE(e.random.reseeds, 1);
        QCOMPARE(e.random.draws, 2);

        e.random.push(at(2, 3));
        QCOMPARE(e.engine.roll(group(1, "组1")), QStringLiteral("王五"));
        QCOMPARE(e.random.reseeds, 2);
        QCOMPARE(e.random.draws, 3); // group rolls leave the preset position alone
        QCOMPARE(e.state.PresetRollIndex, 2);
    }

    // The first pick belongs to the start, so a stop right after it has a position of its draw.
    void startPicksFirst()
    {
        Engine e;
        e.state.RollIndex = 0;
        const DrawStart s = e.startAt(whole(), 3);
        QCOMPARE(int(s.kind), int(DrawStart::Kind::Rolling));
        QCOMPARE(s.display, QStringLiteral("王五"));
        QVERIFY(!s.armTimer);
        const DrawResult r = e.engine.stop(whole());
        QCOMPARE(r.display.value_or(QString()), QStringLiteral("王五"));
        QCOMPARE(r.line, QStringLiteral("组1:王五"));
    }

    void automaticCountdown_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("countdown");
        QTest::newRow("lowest of 5") << 5 << 0.0f << 1;
        QTest::newRow("highest of 5") << 5 << 0.999f << 5;
        QTest::newRow("middle of 3") << 3 << 0.5f << 2;
        QTest::newRow("zero gives one") << 0 << 0.999f << 1;
        QTest::newRow("255") << 255 << 0.9999f << 255;
    }
    void automaticCountdown()
    {
        QFETCH(int, seconds);
        QFETCH(float, r);
        QFETCH(int, countdown);
        Engine e;
        e.state.AutoStopSeconds = static_cast<std::uint8_t>(seconds);
        e.random.push(r);
        e.random.push(at(1, 5));
        DrawSelection sel = whole();
        sel.automatic = true;
        const DrawStart s = e.engine.start(sel);
        QVERIFY(s.armTimer);
        QCOMPARE(int(e.state.StopCountdown), countdown);
        for (int i = 1; i < countdown; ++i)
            QVERIFY(!e.engine.countdownTick());
        QVERIFY(e.engine.countdownTick());
        QCOMPARE(int(e.state.StopCountdown), 0);
        QVERIFY(e.engine.countdownTick()); // never wraps below zero
    }

    void singleNameStart_data()
    {
        QTest::addColumn<bool>("noRepeat");
        QTest::newRow("不重复") << true;
        QTest::newRow("重  复") << false;
    }
    void singleNameStart()
    {
        QFETCH(bool, noRepeat);
        Engine e;
        e.state.PoolRemaining = 1;
        DrawStart s = e.engine.start(whole(noRepeat));
        QCOMPARE(int(s.kind), int(DrawStart::Kind::SingleName));
        QCOMPARE(s.message, QStringLiteral("您所选择的组别【全部】只剩最后一个了，抽中者为：张华"));
        QCOMPARE(s.line, QStringLiteral("组1:张华"));
        QVERIFY(s.exhausted);
        QCOMPARE(e.state.PoolRemaining, 0);
        QCOMPARE(e.random.draws, 0);

        e.state.GroupRemaining[1] = 1;
        s = e.engine.start(group(2, "组2", noRepeat));
        QCOMPARE(s.message, QStringLiteral("您所选择的组别【组2】只剩最后一个了，抽中者为：小李"));
        QCOMPARE(s.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.GroupRemaining[1], 0);
    }

    void emptySelectionIsRefused()
    {
        Engine e;
        e.state.GroupRemaining[0] = 0;
        const DrawStart s = e.engine.start(group(1, "组1"));
        QCOMPARE(int(s.kind), int(DrawStart::Kind::Refused));
        QCOMPARE(s.message, QStringLiteral("您所选择的组别【组1】已经全部抽过了！"));
        QVERIFY(s.exhausted);
        QCOMPARE(e.random.draws, 0);
    }

    void plainStop_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("noRepeat");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("poolLeft");
        QTest::addColumn<int>("groupLeft"); // of group 1
        QTest::newRow("whole, 不重复") << 0 << true << 2 << "小李"
                                       << "组2:小李" << 4 << 3;
        QTest::newRow("whole, 重  复") << 0 << false << 2 << "小李"
                                       << "组2:小李" << 5 << 3;
        QTest::newRow("group 1, 不重复") << 1 << true << 3 << "钱七"
                                         << "组1:钱七" << 5 << 2;
        QTest::newRow("group 1, 重  复") << 1 << false << 3 << "钱七"
                                         << "组1:钱七" << 5 << 3;
    }
    void plainStop()
    {
        QFETCH(int, item);
        QFETCH(bool, noRepeat);
        QFETCH(int, position);
        QFETCH(QString, name);
        QFETCH(QString, line);
        QFETCH(int, poolLeft);
        QFETCH(int, groupLeft);
        Engine e;
        const DrawSelection sel = item ? group(1, "组1", noRepeat) : whole(noRepeat);
        const DrawResult r = e.drawAt(sel, position);
        QCOMPARE(r.display.value_or(QString()), name);
        QCOMPARE(r.line, line);
        QVERIFY(r.message.isEmpty());
        QVERIFY(!r.exhausted);
        QCOMPARE(e.state.PoolRemaining, poolLeft);
        QCOMPARE(e.state.GroupRemaining[0], groupLeft);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{0, 0})); // marker hidden: no count
    }

    void lastStopExhausts()
    {
        Engine e;
        e.state.GroupRemaining[1] = 2;
        DrawResult r = e.drawAt(group(2, "组2"), 1);
        QVERIFY(!r.exhausted);
        e.state.GroupRemaining[1] = 1;
        e.state.RollIndex = 1;
        r = e.engine.stop(group(2, "组2"));
        QVERIFY(r.exhausted);
        QCOMPARE(e.engine.exhaustedPick(group(2, "组2")).value_or(QString()),
                 QStringLiteral("您所选择的组别【组2】已经全部抽过了！"));
        QVERIFY(!e.engine.exhaustedPick(whole()));
        e.state.PoolRemaining = 0;
        QCOMPARE(e.engine.exhaustedPick({-1, QStringLiteral("全部"), true, false, false}).value_or(QString()),
                 QStringLiteral("您所选择的组别【全部】已经全部抽过了！"));
    }

    // List order: stop c of the sequence gives entry c while c <= P, whatever rolled.
    void presetsInListOrder_data()
    {
        QTest::addColumn<bool>("noRepeat");
        QTest::newRow("重  复") << false;
        QTest::newRow("不重复") << true;
    }
    void presetsInListOrder()
    {
        QFETCH(bool, noRepeat);
        Engine e;
        e.presets({{"组1", "张华"}, {"组2", "小李"}}, "顺序抽选");
        DrawResult r = e.drawAt(whole(noRepeat, true), 5);
        QCOMPARE(r.display.value_or(QString()), QStringLiteral("张华"));
        QCOMPARE(r.line, QStringLiteral("组1:张华"));
        QCOMPARE(e.state.PoolRemaining, noRepeat ? 4 : 5);
        QCOMPARE(drawableNames(e.state).contains(QStringLiteral("张华")), !noRepeat);
        r = e.drawAt(whole(noRepeat, true), 1);
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        const QString rolled = e.state.NamePool[0].group + ':' + e.state.NamePool[0].name;
        r = e.drawAt(whole(noRepeat, true), 1);
        QCOMPARE(r.line, rolled);         // past the presets: the rolled row
        QCOMPARE(e.state.PresetCount, 2); // list order never changes the list
        QCOMPARE(e.state.GroupDrawCount[0], 3);
    }

    // Under "不重复" a given preset entry takes out its own pool row only while that row is
    // drawable; no other row leaves play in its place.
    void presetEntryRow_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("drawnBefore");
        QTest::addColumn<int>("poolLeft");
        QTest::newRow("drawable row") << "组1:王五" << false << 4;
        QTest::newRow("row already drawn") << "组1:王五" << true << 4;
        QTest::newRow("no such row") << "组9:外人" << false << 5;
    }
    void presetEntryRow()
    {
        QFETCH(QString, preset);
        QFETCH(bool, drawnBefore);
        QFETCH(int, poolLeft);
        Engine e;
        e.state.PresetList = {{preset.section(':', 0, 0), preset.section(':', 1)}};
        e.state.PresetCount = 1;
        e.state.PresetMode = QStringLiteral("顺序抽选");
        if (drawnBefore)
            e.state.RemoveFromPool(3); // 王五 leaves play first
        const QStringList before = drawableNames(e.state);
        const DrawResult r = e.drawAt(whole(true, true), 1);
        QCOMPARE(r.line, preset);
        QCOMPARE(e.state.PoolRemaining, poolLeft);
        QStringList expected = before;
        expected.removeOne(preset.section(':', 1));
        const QStringList after = drawableNames(e.state);
        QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(expected.begin(), expected.end()));
    }

    // Random order: each preset entry comes exactly once, in the rolled order, then rolled names.
    void presetsInRandomOrder_data()
    {
        QTest::addColumn<bool>("noRepeat");
        QTest::addColumn<QString>("mode");
        QTest::newRow("随机抽选, 不重复") << true << "随机抽选";
        QTest::newRow("随机抽选, 重  复") << false << "随机抽选";
        QTest::newRow("empty mode, 重  复") << false << "";
    }
    void presetsInRandomOrder()
    {
        QFETCH(bool, noRepeat);
        QFETCH(QString, mode);
        Engine e;
        e.presets({{"组1", "张华"}, {"组2", "小李"}, {"组2", "赵六"}}, mode.toUtf8().constData());
        QStringList given;
        // Entries in play shrink 3, 2, 1: picking the last each time gives 3, then 2, then 1.
        for (int left = 3; left >= 1; --left) {
            const DrawResult r = e.drawAt(whole(noRepeat, true), 1, left);
            given << r.line;
        }
        QCOMPARE(given, (QStringList{"组2:赵六", "组2:小李", "组1:张华"}));
        QCOMPARE(e.state.PresetCount, 0);
        const QString rolled = e.state.NamePool[0].group + ':' + e.state.NamePool[0].name;
        const DrawResult r = e.drawAt(whole(noRepeat, true), 1);
        QCOMPARE(r.line, rolled);
        QCOMPARE(e.state.PoolRemaining, noRepeat ? 1 : 5);
    }

    // A group draw gives that group's preset entries: list order by the group's stop count,
    // random order among the group's entries still in play.
    void presetsWithAGroup_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QList<float>>("picks"); // random order: pick among the group's entries
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("list order") << "顺序抽选" << QList<float>{}
                                    << QStringList{"组1:王五", "组1:张华", "组1:钱七"};
        QTest::newRow("random order") << "随机抽选" << QList<float>{at(2, 2), at(1, 1)}
                                      << QStringList{"组1:张华", "组1:王五", "组1:钱七"};
    }
    void presetsWithAGroup()
    {
        QFETCH(QString, mode);
        QFETCH(QList<float>, picks);
        QFETCH(QStringList, lines);
        Engine e;
        e.presets({{"组1", "王五"}, {"组2", "小李"}, {"组1", "张华"}}, mode.toUtf8().constData());
        QStringList got;
        for (int i = 0; i < 2; ++i) {
            e.random.push(at(3 - i, e.state.GroupRemaining[0])); // the roll: last drawable position
            e.engine.start(group(1, "组1", true, true));
            if (i < picks.size())
                e.random.push(picks[i]);
            got << e.engine.stop(group(1, "组1", true, true)).line;
        }
        QCOMPARE(e.state.GroupRemaining[0], 1); // each given entry left the group's drawable part
        // With the group's entries used up the stop gives the rolled name.
        e.state.GroupRemaining[0] = 3;
        e.random.push(at(1, 3));
        e.engine.start(group(1, "组1", true, true));
        got << e.engine.stop(group(1, "组1", true, true)).line;
        QCOMPARE(got, lines);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{3, 0}));
        QCOMPARE(e.state.PoolRemaining, 5); // the whole pool is another copy
        // The other group's entry is untouched by group 1's draws.
        QVERIFY(std::any_of(e.state.PresetList.begin(), e.state.PresetList.begin() + e.state.PresetCount,
                            [](const Entry& x) { return x.name == QStringLiteral("小李"); }));
    }

    void presetOfAGroupAlreadyDrawnTakesNothingElse()
    {
        Engine e;
        e.presets({{"组1", "王五"}}, "顺序抽选");
        e.state.RemoveFromGroup(1, 2); // 王五 already drawn in group 1
        e.random.push(at(1, 2));
        e.engine.start(group(1, "组1", true, true));
        const DrawResult r = e.engine.stop(group(1, "组1", true, true));
        QCOMPARE(r.line, QStringLiteral("组1:王五"));
        QCOMPARE(e.state.GroupRemaining[0], 2);
    }

    void stopsCountPerGroupWithGroupOneShared()
    {
        Engine e;
        e.presets({{"组1", "张华"}, {"组2", "小李"}}, "顺序抽选");
        e.state.GroupDrawCount.clear(); // a fresh window load empties the counts
        e.drawAt(group(1, "组1", false, true), 1);
        const DrawResult r = e.drawAt(whole(false, true), 1);
        QCOMPARE(r.line, QStringLiteral("组2:小李")); // stop 2 of the whole-pool sequence
        e.drawAt(group(2, "组2", false, true), 1);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{2, 1}));
    }

    void hiddenMarkerIgnoresPresetsAndExclusions()
    {
        Engine e;
        e.presets({{"组1", "张华"}}, "顺序抽选");
        e.exclude({{"组2", "小李"}});
        const DrawResult r = e.drawAt(whole(true, false), 2);
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.PresetCount, 1);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{0, 0}));
    }

    void automaticStopIsAlwaysPlain()
    {
        Engine e;
        e.presets({{"组1", "张华"}}, "随机抽选");
        e.exclude({{"组2", "小李"}});
        DrawSelection sel = whole(true, true);
        sel.automatic = true;
        e.random.push(0.0f);
        e.random.push(at(2, 5));
        e.engine.start(sel);
        const DrawResult r = e.engine.autoStop(sel);
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.PresetCount, 1);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{0, 0}));
    }

    // A rolled entry that matches an exclusion pair is never the result.
    void exclusion_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("rolled");
        QTest::addColumn<float>("repick");
        QTest::addColumn<QString>("line"); // empty: nobody left
        QTest::addColumn<int>("left");     // drawable left in the selection
        QTest::newRow("whole, not excluded") << 0 << 1 << 0.0f << "组1:张华" << 4;
        QTest::newRow("whole, excluded, re-picked") << 0 << 2 << at(3, 3) << "组1:钱七" << 4;
        QTest::newRow("group 2, excluded, re-picked") << 2 << 1 << at(1, 1) << "组2:赵六" << 1;
        QTest::newRow("group name differs: not excluded") << 1 << 2 << 0.0f << "组1:王五" << 2;
    }
    void exclusion()
    {
        QFETCH(int, item);
        QFETCH(int, rolled);
        QFETCH(float, repick);
        QFETCH(QString, line);
        QFETCH(int, left);
        Engine e;
        e.exclude({{"组2", "小李"}, {"组1", "王五"}});
        if (item == 1) // 王五 excluded only as a member of 组2, which he is not
            e.state.ExcludeList = entries({{"组2", "王五"}});
        const DrawSelection sel =
            item ? group(item, item == 1 ? "组1" : "组2", true, true) : whole(true, true);
        e.startAt(sel, rolled);
        e.random.push(repick);
        const DrawResult r = e.engine.stop(sel);
        QCOMPARE(r.line, line);
        QCOMPARE(item ? e.state.GroupRemaining[static_cast<std::size_t>(item - 1)] : e.state.PoolRemaining,
                 left);
    }

    void exclusionLeavingNobody()
    {
        Engine e;
        e.exclude({{"组2", "小李"}, {"组2", "赵六"}});
        const DrawSelection sel = group(2, "组2", true, true);
        e.startAt(sel, 1);
        const DrawResult r = e.engine.stop(sel);
        QVERIFY(r.line.isEmpty());
        QCOMPARE(r.message,
                 QStringLiteral("您所选择的组别【组2】剩下的名单都在排除名单中，本次没有抽出任何人！"));
        QCOMPARE(r.display.value_or(QStringLiteral("unset")), QString());
        QCOMPARE(e.state.GroupRemaining[1], 2);
        QCOMPARE(e.state.GroupDrawCount[1], 1);
    }

    void presetsComeBeforeExclusions()
    {
        Engine e;
        e.presets({{"组2", "小李"}}, "顺序抽选");
        e.exclude({{"组2", "小李"}});
        DrawResult r = e.drawAt(whole(true, true), 1);
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        // Past the presets the rolled name is checked again: 小李 no longer drawable anyway,
        // 赵六 rolled and not excluded.
        r = e.drawAt(whole(true, true), drawableNames(e.state).indexOf(QStringLiteral("赵六")) + 1);
        QCOMPARE(r.line, QStringLiteral("组2:赵六"));
    }

    // A pool rebuilt while a draw rolls must not make the stop read outside it.
    void stopAfterThePoolShrankStaysInside()
    {
        Engine e;
        e.startAt(whole(), 5);
        e.state.rebuildPools(entries({{"组1", "张华"}, {"组2", "小李"}}));
        e.random.push(at(2, 2));
        const DrawResult r = e.engine.stop(whole());
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.PoolRemaining, 1);
    }
};

QTEST_GUILESS_MAIN(TestDrawEngine)
#include "tst_drawengine.moc"
