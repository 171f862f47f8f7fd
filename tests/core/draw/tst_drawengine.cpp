/*
 * Qt Test cases for DrawEngine, the name-drawing logic. They cover parsing the auto-stop seconds,
 * starting, rolling and stopping draws over the whole pool or one group, the single-name and
 * exhausted cases, preset entries in list or random order, exclusion pairs, "不重复" across
 * selections, and re-confirming presets. The Engine fixture builds a DrawState from a five-row
 * pool in two groups and hands DrawEngine a ScriptedRandom. Values pushed into it settle the
 * engine's picks one by one, so every expected name can be worked out by position. The helpers
 * read a pool's drawable part as the first PoolRemaining entries of NamePool, or the first
 * GroupRemaining[k - 1] entries of GroupPool[k - 1].
 */
#include "core/draw/drawengine.h"
#include "scriptedrandom.h"

#include <QTest>
#include <random>

namespace {

// Builds Entry values from UTF-8 (group, name) literal pairs, keeping the given order.
std::vector<Entry> entries(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<Entry> out;
    for (auto [g, n] : list)
        out.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
    return out;
}

// The whole-pool selection: item 0 with the text "全部". noRepeat and privileged fill the third and
// fifth fields, and the fourth stays false.
DrawSelection whole(bool noRepeat = true, bool privileged = false)
{
    return {0, QStringLiteral("全部"), noRepeat, false, privileged};
}

// A selection of group k, which is 1-based: the tests read its counts at GroupRemaining[k - 1].
DrawSelection group(int k, const char* text, bool noRepeat = true, bool privileged = false)
{
    return {k, QString::fromUtf8(text), noRepeat, false, privileged};
}

// Names in the drawable part of the whole pool, in pool order; entries drawn under "不重复" lie past
// this prefix.
QStringList drawableNames(const DrawState& s)
{
    QStringList out;
    for (std::int32_t i = 0; i < s.PoolRemaining; ++i)
        out << s.NamePool[static_cast<std::size_t>(i)].name;
    return out;
}

QStringList groupNames(const DrawState& s, int k)
{
    return s.GroupPool[static_cast<std::size_t>(k - 1)].mid(
        0, s.GroupRemaining[static_cast<std::size_t>(k - 1)]);
}

// Lets comparisons ignore the order in which the engine leaves a pool.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Pool: 组1 张华, 组2 小李, 组1 王五, 组2 赵六, 组1 钱七.
struct Engine
{
    // Whole-pool rows 1 to 5 in this order. Group 1 (组1) holds 张华, 王五 and 钱七; group 2 (组2) holds
    // 小李 and 赵六.
    Engine()
        : Engine(
              entries({{"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}, {"组2", "赵六"}, {"组1", "钱七"}}))
    {
    }
    explicit Engine(std::vector<Entry> pool)
    {
        // canStart needs the workbook path as well as a pool. GroupDrawCount starts at one zero
        // per group, which the {0, 0} checks rely on.
        state.rebuildPools(std::move(pool));
        state.WorkbookPath = QStringLiteral("/data/names.xlsx");
        state.GroupDrawCount.assign(static_cast<std::size_t>(state.groupCount()), 0);
    }
    // Fills the preset list, its count and its mode; the tests use "顺序抽选" for list order and
    // "随机抽选" for random order.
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
        // A group draw takes one pushed value, the position in the group's drawable part. A
        // whole-pool draw takes two: the pool position, then a preset position. The preset value
        // is pushed even with no presets, with a range of at least 1.
        if (sel.item >= 1) {
            random.push(at(p, state.GroupRemaining[static_cast<std::size_t>(sel.item - 1)]));
        } else {
            random.push(at(p, state.PoolRemaining));
            random.push(at(e, std::max(state.PresetCount, 1)));
        }
        return engine.start(sel);
    }
    // One complete manual draw: a start and a stop with the same selection, returning the stop's
    // result.
    DrawResult drawAt(const DrawSelection& sel, int p, int e = 1)
    {
        startAt(sel, p, e);
        return engine.stop(sel);
    }

    DrawState state;
    ScriptedRandom random;
    // state and random are declared above engine, so they are built before it.
    DrawEngine engine{state, random};
};

} // namespace

class TestDrawEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Only bare decimal digits from 0 to 255 pass, with blanks around them trimmed. A sign, a
    // fraction, trailing letters or leading zeros ("0003") are refused, but a lone "0" is
    // accepted.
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
        // A refused text comes back empty and is compared as -1.
        QCOMPARE(got ? int(*got) : -1, seconds);
    }

    void gateNeedsAPool()
    {
        Engine e;
        QVERIFY(e.engine.canStart());
        e.state.WorkbookPath.clear();
        QVERIFY(!e.engine.canStart());
        // A path alone is not enough: canStart fails while the state has no pool.
        DrawState onlyPath; // a preset-list import names a workbook before any pool exists
        onlyPath.WorkbookPath = QStringLiteral("/data/presets.xlsx");
        ScriptedRandom r;
        QVERIFY(!DrawEngine(onlyPath, r).canStart());
    }

    // A whole-pool roll with presets uses two values after a single reseed. Position 4 of 5 gives
    // row 4, 赵六, and preset position 2 is stored. A group roll reseeds again and uses one value:
    // position 2 of 组1's [张华, 王五, 钱七] gives 王五.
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
        // Position 3 of the pool is 王五. A manual start reports Rolling and arms no timer, and the
        // stop that follows gives that same pick as "组1:王五".
        const DrawStart s = e.startAt(whole(), 3);
        QCOMPARE(int(s.kind), int(DrawStart::Kind::Rolling));
        QCOMPARE(s.display, QStringLiteral("王五"));
        QVERIFY(!s.armTimer);
        const DrawResult r = e.engine.stop(whole());
        QCOMPARE(r.display.value_or(QString()), QStringLiteral("王五"));
        QCOMPARE(r.line, QStringLiteral("组1:王五"));
    }

    // The rows fit a countdown of floor(r × seconds) + 1, never below 1. For example, 3 seconds
    // with r = 0.5 gives floor(1.5) + 1 = 2, and 0 seconds gives 1.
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
        // An automatic start takes the countdown value first, then the pool position.
        e.random.push(r);
        e.random.push(at(1, 5));
        DrawSelection sel = whole();
        sel.automatic = true;
        const DrawStart s = e.engine.start(sel);
        QVERIFY(s.armTimer);
        QCOMPARE(int(e.state.StopCountdown), countdown);
        // countdownTick returns false until the countdown reaches zero, then true on that tick.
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
    // With one name left, start gives it at once without any random pick and reports the selection
    // exhausted. The name leaves play under "重  复" as well.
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

        // Group 2 is cut to one drawable entry, its first: 小李.
        e.state.GroupRemaining[1] = 1;
        s = e.engine.start(group(2, "组2", noRepeat));
        QCOMPARE(s.message, QStringLiteral("您所选择的组别【组2】只剩最后一个了，抽中者为：小李"));
        QCOMPARE(s.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.GroupRemaining[1], 0);
    }

    // A group with nothing left is refused with a message, and no random value is used.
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

    // Whole pool, position 2 is 小李 of 组2. Under "不重复" the pool drops from 5 to 4, and group 1
    // keeps 3 because 小李 is not in it. Group 1, position 3 is 钱七, which under "不重复" leaves both
    // the group (2) and the pool (4). Under "重  复" no count changes.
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
                                         << "组1:钱七" << 4 << 2;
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

    // A stop that takes a group's last drawable entry reports exhausted. exhaustedPick gives a
    // message only for a selection with nothing left, and it does so for item -1 once the pool is
    // empty.
    void lastStopExhausts()
    {
        Engine e;
        e.state.GroupRemaining[1] = 2;
        DrawResult r = e.drawAt(group(2, "组2"), 1);
        QVERIFY(!r.exhausted);
        e.state.GroupRemaining[1] = 1;
        // RollIndex is set directly so the stop takes position 1 without a new start.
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
    // In list order the first privileged stop gives 张华 although position 5 was rolled, and the
    // second gives 小李. The third, with the list used up, gives the rolled row. Whole-pool stops
    // are counted in group 1's slot, so GroupDrawCount[0] reaches 3.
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
        // Read before the third draw, since position 1 picks NamePool[0].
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
    // Row 3 is 王五's 1-based row in the pool. Whether that row was drawn before or does not exist,
    // the preset is still given. Only a drawable row of its own leaves play, so the pool stays at
    // 4 or 5.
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
        // removeOne does nothing for a name that is not in the pool.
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
    // The third argument of drawAt is the preset position. Pushing the current number of entries
    // left picks the last one in play each time, giving 赵六, then 小李, then 张华. The "empty mode" row
    // expects the same order as "随机抽选".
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
        // Under "不重复" three presets and one rolled name each left the pool: 5 - 4 = 1.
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
    // Group 1's preset entries are 王五 and 张华. List order follows group 1's stop count and gives
    // 王五, then 张华. Random order picks position 2 of 2 (张华), then 1 of 1 (王五). Once both are given,
    // the third stop falls back to the rolled position, which the expected 钱七 is checked against.
    void presetsWithAGroup()
    {
        QFETCH(QString, mode);
        QFETCH(QList<float>, picks);
        QFETCH(QStringList, lines);
        Engine e;
        e.presets({{"组1", "王五"}, {"组2", "小李"}, {"组1", "张华"}}, mode.toUtf8().constData());
        QStringList got;
        for (int i = 0; i < 2; ++i) {
            // The rolled position is the last drawable one (3, then 2), so a preset result always
            // differs from a plain pick.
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
        // Two presets and one rolled name each left the whole pool: 5 - 3 = 2.
        QCOMPARE(e.state.PoolRemaining, 2); // under "不重复" each left the whole pool too
        // The other group's entry is untouched by group 1's draws.
        QVERIFY(std::any_of(e.state.PresetList.begin(), e.state.PresetList.begin() + e.state.PresetCount,
                            [](const Entry& x) { return x.name == QStringLiteral("小李"); }));
    }

    void presetOfAGroupAlreadyDrawnTakesNothingElse()
    {
        Engine e;
        e.presets({{"组1", "王五"}}, "顺序抽选");
        // Position 2 of group 1 is 王五.
        e.state.RemoveFromGroup(1, 2); // 王五 already drawn in group 1
        e.random.push(at(1, 2));
        e.engine.start(group(1, "组1", true, true));
        const DrawResult r = e.engine.stop(group(1, "组1", true, true));
        // The preset is still given, but group 1 stays at 2: no other entry leaves in its place.
        QCOMPARE(r.line, QStringLiteral("组1:王五"));
        QCOMPARE(e.state.GroupRemaining[0], 2);
    }

    // After a group 1 stop, the whole-pool stop is the second of their shared sequence and gives
    // the second entry, 小李. Group 2 counts on its own, so the cleared counts end as {2, 1}.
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
        // With the marker hidden, the preset and the exclusion are both ignored: position 2 gives
        // the excluded 小李, and no stop is counted.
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
        // Pushed values: the countdown first, then pool position 2, 小李.
        e.random.push(0.0f);
        e.random.push(at(2, 5));
        e.engine.start(sel);
        // An automatic stop gives the excluded 小李, leaves the preset list whole and counts
        // nothing.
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
        // Pool rows 2 (小李) and 3 (王五) are excluded, leaving 张华, 赵六 and 钱七 for a whole-pool
        // re-pick. Position 3 of those 3 gives 钱七. In group 2, rolled 小李 leaves only 赵六, so the
        // re-pick is position 1 of 1.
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

    // With all of group 2 excluded, the stop draws nobody. The line is empty, display holds an
    // empty string rather than no value, and the group keeps both entries, yet the stop is counted
    // for group 2.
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
        // The preset is given even though the same entry is excluded.
        DrawResult r = e.drawAt(whole(true, true), 1);
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        // Past the presets the rolled name is checked again: 小李 no longer drawable anyway,
        // 赵六 rolled and not excluded.
        r = e.drawAt(whole(true, true), drawableNames(e.state).indexOf(QStringLiteral("赵六")) + 1);
        QCOMPARE(r.line, QStringLiteral("组2:赵六"));
    }

    // The preset's own row leaves play, found by group and name as two fields: "1:23" is not
    // the row (12, 3), which stays drawable and comes out in a later stop.
    void presetTakesOutItsOwnRow()
    {
        // The results are checked as three separate lines: the loop draws until one entry is left,
        // and the start then hands over the last one.
        Engine e(entries({{"12", "3"}, {"1", "23"}, {"5", "9"}}));
        e.presets({{"1", "23"}}, "顺序抽选");
        QStringList lines;
        lines << e.drawAt(whole(true, true), 1).line;
        QCOMPARE(lines.first(), QStringLiteral("1:23"));
        QCOMPARE(sorted(drawableNames(e.state)), (QStringList{"3", "9"}));
        while (e.state.PoolRemaining > 1)
            lines << e.drawAt(whole(true, true), 1).line;
        lines << e.engine.start(whole(true, true)).line; // the last one, given at once
        QCOMPARE(sorted(lines), (QStringList{"12:3", "1:23", "5:9"}));
    }

    // The single name left is given at once, but never an excluded one while the marker is on
    // and the draw is manual: then nobody is drawn, nothing leaves play and no line is added.
    void singleNameStartRespectsExclusions_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<bool>("privileged");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("line"); // empty: refused
        QTest::newRow("group, last name excluded") << 2 << "组2:小李" << true << false << "";
        QTest::newRow("whole pool, last name excluded") << 0 << "组1:张华" << true << false << "";
        QTest::newRow("group, someone else excluded") << 2 << "组2:赵六" << true << false << "组2:小李";
        QTest::newRow("marker hidden") << 2 << "组2:小李" << false << false << "组2:小李";
        QTest::newRow("automatic draw") << 2 << "组2:小李" << true << true << "组2:小李";
    }
    void singleNameStartRespectsExclusions()
    {
        QFETCH(int, item);
        QFETCH(QString, excluded);
        QFETCH(bool, privileged);
        QFETCH(bool, automatic);
        QFETCH(QString, line);
        Engine e;
        e.state.ExcludeList = {{excluded.section(':', 0, 0), excluded.section(':', 1)}};
        e.state.ExcludeCount = 1;
        DrawSelection sel = item ? group(item, "组2", true, privileged) : whole(true, privileged);
        sel.automatic = automatic;
        if (item)
            e.state.GroupRemaining[static_cast<std::size_t>(item - 1)] = 1;
        else
            e.state.PoolRemaining = 1;
        const DrawStart s = e.engine.start(sel);
        QCOMPARE(s.line, line);
        if (line.isEmpty()) {
            QCOMPARE(int(s.kind), int(DrawStart::Kind::Refused));
            QCOMPARE(s.message, QStringLiteral("您所选择的组别【") + sel.text +
                                    QStringLiteral("】剩下的名单都在排除名单中，本次没有抽出任何人！"));
            QVERIFY(!s.exhausted);
            QCOMPARE(item ? e.state.GroupRemaining[1] : e.state.PoolRemaining, 1);
            // A refused start changes no count. Group case: pool 5, group 1 3, group 2 1.
            // Whole-pool case: pool 1, groups 3 and 2.
            QCOMPARE(e.state.PoolRemaining + e.state.GroupRemaining[0] + e.state.GroupRemaining[1],
                     item ? 5 + 3 + 1 : 1 + 3 + 2);
        } else {
            QCOMPARE(int(s.kind), int(DrawStart::Kind::SingleName));
            QVERIFY(s.exhausted);
        }
    }

    // A group literally named "全部" is a group: the item decides, not the text.
    void groupNamedLikeTheWholePool()
    {
        // Group 1 is [甲, 丙]; position 2 gives 丙. The next start has one left and gives 甲 at once,
        // which exhausts the group while 乙 keeps the whole pool open.
        Engine e(entries({{"全部", "甲"}, {"B", "乙"}, {"全部", "丙"}}));
        const DrawSelection sel = group(1, "全部");
        e.random.push(at(2, 2));
        const DrawStart s = e.engine.start(sel);
        QCOMPARE(s.display, QStringLiteral("丙"));
        const DrawResult r = e.engine.stop(sel);
        QCOMPARE(r.line, QStringLiteral("全部:丙"));
        QVERIFY(!r.exhausted);
        const DrawStart last = e.engine.start(sel);
        QCOMPARE(int(last.kind), int(DrawStart::Kind::SingleName));
        QCOMPARE(last.line, QStringLiteral("全部:甲"));
        QVERIFY(e.engine.exhausted(sel));
        QVERIFY(!e.engine.exhausted(whole()));
        QCOMPARE(drawableNames(e.state), QStringList{"乙"});
    }

    // Under "不重复" a drawn entry leaves every pool it is in, whichever selection it came from.
    void noRepeatAcrossSelections_data()
    {
        QTest::addColumn<QList<int>>("items");     // the selection of each draw
        QTest::addColumn<QList<int>>("positions"); // the rolled position in it
        QTest::addColumn<bool>("noRepeat");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("poolLeft");
        QTest::addColumn<QStringList>("group1Left");
        // Group 1 position 2 is 王五. After that, whole-pool position 3 gives 钱七 under "不重复" but 王五
        // again under "重  复", where nobody leaves.
        QTest::newRow("group, then the whole pool")
            << QList<int>{1, 0} << QList<int>{2, 3} << true << QStringList{"组1:王五", "组1:钱七"}
            << QStringList{"小李", "张华", "赵六"} << QStringList{"张华"};
        QTest::newRow("the whole pool, then the group")
            << QList<int>{0, 1} << QList<int>{3, 2} << true << QStringList{"组1:王五", "组1:钱七"}
            << QStringList{"小李", "张华", "赵六"} << QStringList{"张华"};
        QTest::newRow("重  复 keeps everyone")
            << QList<int>{1, 0} << QList<int>{2, 3} << false << QStringList{"组1:王五", "组1:王五"}
            << QStringList{"小李", "张华", "王五", "赵六", "钱七"} << QStringList{"张华", "王五", "钱七"};
    }
    void noRepeatAcrossSelections()
    {
        QFETCH(QList<int>, items);
        QFETCH(QList<int>, positions);
        QFETCH(bool, noRepeat);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, poolLeft);
        QFETCH(QStringList, group1Left);
        Engine e;
        QStringList got;
        for (int i = 0; i < items.size(); ++i) {
            const DrawSelection sel = items[i] ? group(items[i], "组1", noRepeat) : whole(noRepeat);
            got << e.drawAt(sel, positions[i]).line;
        }
        QCOMPARE(got, lines);
        QCOMPARE(sorted(drawableNames(e.state)), poolLeft);
        QCOMPARE(sorted(groupNames(e.state, 1)), group1Left);
    }

    // Counts follow: a group whose people were all drawn from the whole pool is exhausted, its
    // pick says so and a start is refused; the whole pool runs out with the groups.
    void exhaustionFollowsAcrossSelections()
    {
        Engine e;
        e.drawAt(whole(), 2); // 小李
        // 赵六's position is looked up because the test does not fix how the drawable part is
        // ordered after a removal.
        e.drawAt(whole(), drawableNames(e.state).indexOf(QStringLiteral("赵六")) + 1);
        QCOMPARE(e.state.GroupRemaining[1], 0);
        QCOMPARE(e.engine.exhaustedPick(group(2, "组2")).value_or(QString()),
                 QStringLiteral("您所选择的组别【组2】已经全部抽过了！"));
        QCOMPARE(int(e.engine.start(group(2, "组2")).kind), int(DrawStart::Kind::Refused));
        e.drawAt(group(1, "组1"), 1);
        e.drawAt(group(1, "组1"), 1);
        const DrawStart last = e.engine.start(group(1, "组1")); // the last one, given at once
        QCOMPARE(int(last.kind), int(DrawStart::Kind::SingleName));
        QCOMPARE(e.state.PoolRemaining, 0);
        QCOMPARE(e.engine.exhaustedPick(whole()).value_or(QString()),
                 QStringLiteral("您所选择的组别【全部】已经全部抽过了！"));
    }

    // Presets follow too: a preset given from the whole pool leaves its group, and one given
    // in its group leaves the whole pool; two rows with the same group and name stay two.
    void presetsLeaveEveryPool()
    {
        // Rows 1 and 3 are both 组1:张华. The whole-pool preset overrides rolled 小李 and takes row 1,
        // which also leaves group 1. The group 1 preset then takes row 3. r.row tells the two
        // apart.
        Engine e(entries({{"组1", "张华"}, {"组2", "小李"}, {"组1", "张华"}, {"组1", "王五"}}));
        e.presets({{"组1", "张华"}, {"组1", "张华"}}, "顺序抽选");
        DrawResult r = e.drawAt(whole(true, true), 2);
        QCOMPARE(r.line, QStringLiteral("组1:张华"));
        QCOMPARE(r.row, 1);
        QVERIFY(!e.state.RowInPlay(1));
        QCOMPARE(sorted(groupNames(e.state, 1)), (QStringList{"张华", "王五"}));
        r = e.drawAt(group(1, "组1", true, true), 2);
        QCOMPARE(r.line, QStringLiteral("组1:张华"));
        QCOMPARE(r.row, 3); // the other row of the same name: each result names its own row
        QCOMPARE(groupNames(e.state, 1), QStringList{"王五"});
        QCOMPARE(sorted(drawableNames(e.state)), (QStringList{"小李", "王五"}));
    }

    // Every sequence of selections under "不重复" gives each row exactly once and then runs dry.
    void noRepeatNeverGivesAnyoneTwice()
    {
        // 30 rows spread over 组1 to 组4, plus a second 组1:人0, give 31 rows. Each of 20 seeds draws
        // random selections under "不重复" until the pool is empty. The guard bounds the loop.
        std::vector<Entry> pool;
        for (int i = 0; i < 30; ++i)
            pool.push_back({QStringLiteral("组%1").arg(i % 4 + 1), QStringLiteral("人%1").arg(i)});
        const Entry twin = pool.front();
        pool.push_back(twin); // the same group and name twice: two entries
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Engine e(pool);
            std::mt19937 pick(seed);
            QStringList lines;
            QSet<std::int32_t> rowsGiven;
            for (int guard = 0; guard < 1000 && e.state.PoolRemaining > 0; ++guard) {
                // 0 is the whole pool, and 1 to 4 are 组1 to 组4.
                const int k = static_cast<int>(pick() % 5);
                const DrawSelection sel =
                    k ? group(k, QStringLiteral("组%1").arg(k).toUtf8().constData(), true) : whole(true);
                const std::int32_t left =
                    k ? e.state.GroupRemaining[static_cast<std::size_t>(k - 1)] : e.state.PoolRemaining;
                // An empty selection must report exhausted rather than be drawn from.
                if (left == 0) {
                    QVERIFY(e.engine.exhaustedPick(sel));
                    continue;
                }
                // A position from 1 to left, passed to the engine through startAt.
                const int p = static_cast<int>(pick() % static_cast<std::uint32_t>(left)) + 1;
                const DrawStart s = e.startAt(sel, p);
                if (s.kind == DrawStart::Kind::SingleName) {
                    lines << s.line;
                    rowsGiven.insert(s.row);
                } else {
                    const DrawResult r = e.engine.stop(sel);
                    lines << r.line;
                    rowsGiven.insert(r.row);
                    // The reported row must hold the name that was displayed.
                    QCOMPARE(e.state.rowEntry(r.row).name, r.display.value_or(QString()));
                }
                std::int32_t inGroups = 0;
                for (std::int32_t g : e.state.GroupRemaining)
                    inGroups += g;
                // Under "不重复" the group counts must always add up to the pool count.
                QCOMPARE(inGroups, e.state.PoolRemaining);
            }
            // 31 results from 31 different rows, with the twin's line appearing twice, so there
            // are 30 distinct lines.
            QCOMPARE(lines.size(), 31);
            QCOMPARE(rowsGiven.size(), 31); // every row once, the twins apart
            QCOMPARE(lines.count(QStringLiteral("组1:人0")), 2);
            QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 30);
            for (int k = 1; k <= 4; ++k)
                QCOMPARE(e.state.GroupRemaining[static_cast<std::size_t>(k - 1)], 0);
        }
    }

    // Presets and exclusions match pool entries with ASCII spaces left out on both sides; the
    // pool keeps its texts, and a given preset shows the row as it stands in the pool.
    void spacesIgnoredInMatching_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("preset");  // empty: none
        QTest::addColumn<QString>("exclude"); // empty: none
        QTest::addColumn<int>("rolled");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("poolLeft");
        // The pool texts hold spaces: " 组 1" and " 李四 ". "组1:JohnSmith" matches row 1. When a
        // rolled entry is excluded, the re-pick takes the second of the two left, 王五. A given
        // preset line shows the pool's own text, spaces included.
        QTest::newRow("exclusion, whole pool")
            << 0 << ""
            << "组1:JohnSmith" << 1 << " 组 1:王五" << QStringList{" 李四 ", "John Smith"};
        QTest::newRow("exclusion, group")
            << 1 << ""
            << "组1:李四" << 2 << " 组 1:王五" << QStringList{" 李四 ", "John Smith"};
        QTest::newRow("preset, whole pool") << 0 << "组1:JohnSmith"
                                            << "" << 3 << " 组 1:John Smith" << QStringList{" 李四 ", "王五"};
        QTest::newRow("preset, group") << 1 << "组1:李四"
                                       << "" << 1 << " 组 1: 李四 " << QStringList{"John Smith", "王五"};
    }
    void spacesIgnoredInMatching()
    {
        QFETCH(int, item);
        QFETCH(QString, preset);
        QFETCH(QString, exclude);
        QFETCH(int, rolled);
        QFETCH(QString, line);
        QFETCH(QStringList, poolLeft);
        Engine e(entries({{" 组 1", "John Smith"}, {" 组 1", " 李四 "}, {" 组 1", "王五"}}));
        if (!preset.isEmpty()) {
            e.state.PresetList = {{preset.section(':', 0, 0), preset.section(':', 1)}};
            e.state.PresetCount = 1;
            e.state.PresetMode = QStringLiteral("顺序抽选");
        }
        if (!exclude.isEmpty())
            e.state.ExcludeList = {{exclude.section(':', 0, 0), exclude.section(':', 1)}};
        e.state.ExcludeCount = exclude.isEmpty() ? 0 : 1;
        const DrawSelection sel = item ? group(1, " 组 1", true, true) : whole(true, true);
        e.startAt(sel, rolled);
        e.random.push(at(2, 2)); // a re-pick takes the second of the two left
        const DrawResult r = e.engine.stop(sel);
        QCOMPARE(r.line, line);
        QCOMPARE(sorted(drawableNames(e.state)), poolLeft);
        // There is only one group, so the whole pool and group 1 must leave the same names.
        QCOMPARE(sorted(groupNames(e.state, 1)), poolLeft);
    }

    // Confirming the privileged settings with a changed preset list (or mode) starts the list
    // order afresh; confirming the same list keeps where the sequence stood.
    void confirmingPresets_data()
    {
        QTest::addColumn<QStringList>("confirmed");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("next");
        QTest::addColumn<std::int32_t>("count");
        QTest::newRow("unchanged") << QStringList{"组1:张华", "组2:小李", "组1:王五"} << "顺序抽选"
                                   << "组1:王五" << std::int32_t(2);
        QTest::newRow("changed") << QStringList{"组2:赵六", "组1:钱七"} << "顺序抽选"
                                 << "组2:赵六" << std::int32_t(0);
        QTest::newRow("same entries, other order")
            << QStringList{"组1:王五", "组2:小李", "组1:张华"} << "顺序抽选"
            << "组1:王五" << std::int32_t(0);
        QTest::newRow("mode changed") << QStringList{"组1:张华", "组2:小李", "组1:王五"} << "随机抽选"
                                      << "" << std::int32_t(0);
    }
    // Three stops in list order: whole gives 张华 (group 1 count 1), group 2 gives its preset 小李
    // (group 2 count 1), whole gives the sequence's second entry (group 1 count 2). Re-confirming
    // the same list keeps both counts, so the next whole stop gives 王五. A different list, the same
    // entries reordered, or a changed mode, reset both counts to 0.
    void confirmingPresets()
    {
        QFETCH(QStringList, confirmed);
        QFETCH(QString, mode);
        QFETCH(QString, next);
        QFETCH(std::int32_t, count);
        Engine e;
        e.state.ConfirmPresets(entries({{"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}}),
                               QStringLiteral("顺序抽选"));
        e.drawAt(whole(false, true), 1);
        e.drawAt(group(2, "组2", false, true), 1);
        e.drawAt(whole(false, true), 1);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{2, 1}));
        std::vector<Entry> list;
        for (const QString& x : confirmed)
            list.push_back({x.section(':', 0, 0), x.section(':', 1)});
        e.state.ConfirmPresets(list, mode);
        QCOMPARE(e.state.GroupDrawCount[0], count);
        // Group 2's count survives only when the confirmed list is unchanged.
        QCOMPARE(e.state.GroupDrawCount[1], count ? 1 : 0);
        QCOMPARE(e.state.PresetCount, static_cast<std::int32_t>(list.size()));
        QCOMPARE(e.state.PresetMode, mode);
        if (!next.isEmpty())
            QCOMPARE(e.drawAt(whole(false, true), 1).line, next);
    }

    // In random order an unchanged list keeps the entries already given out of play.
    void confirmingPresetsInRandomOrderKeepsTheGiven()
    {
        // Giving 小李 (preset position 2 of 2) leaves one entry. Confirming the same two entries
        // keeps that, so the next draw gives 张华. Confirming a list of only 张华 differs from the
        // earlier one, so it starts afresh with one entry and zero counts.
        Engine e;
        e.state.ConfirmPresets(entries({{"组1", "张华"}, {"组2", "小李"}}), QStringLiteral("随机抽选"));
        e.drawAt(whole(false, true), 1, 2);
        QCOMPARE(e.state.PresetCount, 1);
        e.state.ConfirmPresets(entries({{"组1", "张华"}, {"组2", "小李"}}), QStringLiteral("随机抽选"));
        QCOMPARE(e.state.PresetCount, 1);
        QCOMPARE(e.drawAt(whole(false, true), 1, 1).line, QStringLiteral("组1:张华"));
        e.state.ConfirmPresets(entries({{"组1", "张华"}}), QStringLiteral("随机抽选"));
        QCOMPARE(e.state.PresetCount, 1);
        QCOMPARE(e.state.GroupDrawCount, (std::vector<std::int32_t>{0, 0}));
    }

    // A pool rebuilt while a draw rolls must not make the stop read outside it.
    void stopAfterThePoolShrankStaysInside()
    {
        Engine e;
        // The roll is at position 5. The pool is then rebuilt with two rows, and the stop must
        // pick within those: position 2 of 2 gives 小李, leaving 1 under "不重复".
        e.startAt(whole(), 5);
        e.state.rebuildPools(entries({{"组1", "张华"}, {"组2", "小李"}}));
        e.random.push(at(2, 2));
        const DrawResult r = e.engine.stop(whole());
        QCOMPARE(r.line, QStringLiteral("组2:小李"));
        QCOMPARE(e.state.PoolRemaining, 1);
    }
};

// Runs the test object with a non-GUI Qt application.
QTEST_GUILESS_MAIN(TestDrawEngine)
#include "tst_drawengine.moc"
