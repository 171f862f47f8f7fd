/*
 * Drives the main window's draw flow end to end with scripted randomness. Each test builds a Draw
 * fixture, which fills the pool through DrawState::rebuildPools, shows the window and refills the
 * group selector the way an import does. The test then clicks, fires the roll ticker or auto-stop
 * timer by hand, and checks the result list, button states, messages and remaining counts in
 * DrawState. Numbers reach the draw through env.random, which tests fill with push before a click,
 * or through ProductionNumbers, whose scripted clock makes the statistical test repeatable. Each
 * test constructs its own TestEnv, and cleanup checks that no window outlives it.
 */
#include "core/draw/drawengine.h"
#include "core/draw/random.h"
#include "gui/main/mainwindow.h"
#include "gui/settings/appearance.h"
#include "gui/ticker.h"
#include "mainwindowsteps.h"
#include "testenv.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <map>
#include <random>

namespace {

// The numbers the production source gives when the roll re-seeds it every 15 ms.
struct ProductionNumbers
{
    // The clock only moves inside feed, so the first reseed already reads start + 15.
    explicit ProductionNumbers(qint64 start) : clock(start) {}
    // One pick step: a re-seed, then one number, or two for a whole-pool pick.
    void feed(ScriptedRandom& to, bool wholePool)
    {
        // Advancing the clock before each reseed gives every pick its own seed, 15 apart. Seed run
        // 1 starts at 3,600,000, so its first reseed reads 3,600,015.
        clock += 15;
        source.reseed();
        to.push(source.next());
        // A whole-pool pick takes a second number, matching the extra value manualDraw pushes
        // after each whole-pool pick.
        if (wholePool)
            to.push(source.next());
    }
    // Declared before source, so it is initialised before the lambda can read it; the lambda
    // captures this, so a copy of the struct would still read the original's clock.
    qint64 clock;
    TimeSeededRandom source{[this] { return clock; }};
};

// Sums (observed − expected)² / expected over the keys of expected only. A line never drawn counts
// as 0, and lines absent from expected are ignored, which is why the caller also compares map
// sizes. Example: expected 100 and observed 90 adds 1.
double chiSquare(const std::map<QString, int>& counts, const std::map<QString, double>& expected)
{
    double sum = 0;
    for (const auto& [line, e] : expected) {
        const auto it = counts.find(line);
        const double c = it == counts.end() ? 0 : it->second;
        sum += (c - e) * (c - e) / e;
    }
    return sum;
}

// A window over a pool filled the way an import fills it.
struct Draw
{
    // Five default rows: 组1 holds 张华, 王五 and 钱七, and 组2 holds 小李 and 赵六. That is the layout the
    // positions in later tests refer to.
    explicit Draw(std::initializer_list<std::pair<const char*, const char*>> rows = {
                      {"组1", "张华"}, {"组2", "小李"}, {"组1", "王五"}, {"组2", "赵六"}, {"组1", "钱七"}})
    {
        std::vector<Entry> pool;
        for (auto [g, n] : rows)
            pool.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
        DrawState& s = state();
        // The pools are rebuilt before the window is shown.
        s.rebuildPools(pool);
        w = env.shell->showMain();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("main window not exposed");
        // An empty row list, as in gate, skips the workbook path, the counters and the selector
        // refill.
        if (!pool.empty()) {
            s.WorkbookPath = QStringLiteral("/data/names.xlsx");
            // One zero per group, so the default rows give {0, 0}, the value
            // presetsThroughTheWindow checks before the marker is on.
            s.GroupDrawCount.assign(static_cast<std::size_t>(s.groupCount()), 0);
            w->groupSelector->clear();
            // Item 0 stands for the whole pool, and item k stands for group k − 1 in GroupIndex
            // order. manyDrawsThroughTheWindow relies on this mapping through groups[k - 1].
            w->groupSelector->addItem(QStringLiteral("全部"));
            w->groupSelector->addItems(s.GroupIndex);
            w->startButton->setEnabled(true);
        }
    }
    DrawState& state() { return env.shell->drawState(); }
    void click() { QTest::mouseClick(w->startButton, Qt::LeftButton); }
    void pick(QComboBox* box, const QString& text) { MainSteps::pick(box, text); }
    // Each fire is one roll step. The click itself makes the first pick, so manualDraw rolls one
    // step fewer than it has picks.
    void roll(int steps)
    {
        for (int i = 0; i < steps; ++i)
            w->rollTicker()->fire();
    }
    void presets(std::initializer_list<std::pair<const char*, const char*>> list, const char* mode)
    {
        DrawState& s = state();
        s.PresetList.clear();
        for (auto [g, n] : list)
            s.PresetList.push_back({QString::fromUtf8(g), QString::fromUtf8(n)});
        // The count follows the list, so presets can be replaced whole between steps.
        s.PresetCount = static_cast<std::int32_t>(s.PresetList.size());
        s.PresetMode = QString::fromUtf8(mode);
    }
    void drawAt(int p) { MainSteps::drawAt(env, w, p); }
    QString results() const { return w->resultList->toPlainText(); }

    TestEnv env;
    MainWindow* w = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows its
// namesake reads with QFETCH.
class TestMainWindowDraw : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test.
    void initTestCase() { Appearance::registerFontSubstitutes(); }
    // Runs after every test function, including each data row.
    void cleanup() { verifyNoWindowOpen(); }

    // A group may be called "全部" itself: its item draws from that group, item 0 from everyone.
    void groupNamedLikeTheWholePool()
    {
        // Group 全部 holds 甲 and 丙, and group B holds 乙 and 丁.
        Draw d({{"全部", "甲"}, {"B", "乙"}, {"全部", "丙"}, {"B", "丁"}});
        // setCurrentIndex alone emits no activated signal, which is the signal the window answers
        // to. The test emits it by hand to act as a user's pick.
        d.w->groupSelector->setCurrentIndex(1);
        Q_EMIT d.w->groupSelector->activated(1);
        // Position 2 of group 全部 is 丙, which leaves 甲 as its only name.
        d.drawAt(2);
        QCOMPARE(d.results(), QStringLiteral("全部:丙"));
        d.click(); // the one left in the group comes at once
        QCOMPARE(d.env.desktop.messageTexts(),
                 QStringList{QStringLiteral("您所选择的组别【全部】只剩最后一个了，抽中者为：甲")});
        QCOMPARE(d.results(), QStringLiteral("全部:丙\n全部:甲"));
        // The selected group is empty, so start is off even though B still has names.
        QVERIFY(!d.w->startButton->isEnabled());
        d.w->groupSelector->setCurrentIndex(0);
        Q_EMIT d.w->groupSelector->activated(0);
        // Item 0 means everyone, and B's two names keep it drawable.
        QVERIFY(d.w->startButton->isEnabled());
        // 乙 and 丁 are left after both of group 全部's names were drawn.
        QCOMPARE(d.state().PoolRemaining, 2);
    }

    // Many draws through the window with the production random source (its clock scripted, so
    // every run is the same): under "不重复" nobody comes twice, whatever the sequence of
    // selections, until everything is drawn; under "重  复" each selection gives its rows
    // equally often.
    void manyDrawsThroughTheWindow()
    {
        const QStringList groups{"组1", "组2", "组3"};
        // 组1 holds 甲 twice: two rows, two entries.
        const std::initializer_list<std::pair<const char*, const char*>> rows = {
            {"组1", "甲"}, {"组2", "乙"}, {"组3", "丙"}, {"组1", "丁"}, {"组2", "戊"},
            {"组3", "己"}, {"组1", "庚"}, {"组2", "辛"}, {"组3", "壬"}, {"组1", "癸"},
            {"组2", "子"}, {"组3", "丑"}, {"组1", "甲"}};
        auto pickItem = [](Draw& d, int k) {
            d.w->groupSelector->setCurrentIndex(k);
            Q_EMIT d.w->groupSelector->activated(k);
        };
        // The numbers are queued before the click, because the click makes the first pick. Item 0
        // takes two numbers per pick.
        auto drawOnce = [](Draw& d, ProductionNumbers& numbers) {
            numbers.feed(d.env.random, d.w->groupSelector->currentIndex() == 0);
            d.w->startButton->click();
            // A click that began a roll is stopped at once on the queued pick. A single-name start
            // finishes without rolling, so it needs no second click.
            if (d.w->startButton->text() == QStringLiteral("停 止"))
                d.w->startButton->click();
        };

        // Eight runs, each with its own clock start and its own sequence of selector items.
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            Draw d(rows);
            d.pick(d.w->repeatSelector, QStringLiteral("不重复"));
            ProductionNumbers numbers(seed * 3'600'000);
            std::mt19937 choose(seed);
            // The guard caps the loop at 400 steps; it normally ends when PoolRemaining reaches 0.
            for (int guard = 0; guard < 400 && d.state().PoolRemaining > 0; ++guard) {
                // Values 0..3 cover item 0 and the three groups.
                pickItem(d, static_cast<int>(choose() % 4));
                // Items for exhausted groups leave start disabled, so they are skipped without
                // drawing.
                if (d.w->startButton->isEnabled())
                    drawOnce(d, numbers);
            }
            const QStringList lines = d.results().split(u'\n', Qt::SkipEmptyParts);
            // 13 lines means every row was drawn exactly once.
            QCOMPARE(lines.size(), 13);
            QCOMPARE(lines.count(QStringLiteral("组1:甲")), 2);
            // 13 lines but 12 distinct ones, because 组1:甲 stands for two rows.
            QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 12);
            QCOMPARE(d.state().GroupRemaining, (std::vector<std::int32_t>{0, 0, 0}));
            for (int k = 0; k <= 3; ++k) {
                pickItem(d, k);
                QVERIFY(!d.w->startButton->isEnabled());
            }
        }

        // The 重  复 phase uses one window for all four items, so nothing drawn leaves the pool
        // between them.
        Draw d(rows);
        d.pick(d.w->repeatSelector, QStringLiteral("重  复"));
        ProductionNumbers numbers(45'000'000);
        for (int k = 0; k <= 3; ++k) {
            pickItem(d, k);
            // Clearing keeps only this item's lines in the result list.
            d.w->clearButton->click();
            std::map<QString, double> expected;
            int size = 0;
            // Expected weight is the number of rows per line. For k = 1, 组1 has five rows: 甲
            // twice, plus 丁, 庚 and 癸.
            for (const auto& [g, n] : rows) {
                const QString group = QString::fromUtf8(g);
                if (k == 0 || group == groups[k - 1]) {
                    expected[group + u':' + QString::fromUtf8(n)] += 1;
                    ++size;
                }
            }
            // 100 draws per row. For k = 1 that is 500 draws, so 甲 expects 200 and the other three
            // lines expect 100 each.
            const int draws = 100 * size;
            for (auto& [line, e] : expected)
                e = e * draws / size;
            for (int i = 0; i < draws; ++i)
                drawOnce(d, numbers);
            std::map<QString, int> counts;
            const QStringList lines = d.results().split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), draws);
            for (const QString& line : lines)
                ++counts[line];
            // Every expected line must appear at least once.
            QCOMPARE(counts.size(), expected.size());
            const double df = static_cast<double>(expected.size()) - 1;
            const double chi = chiSquare(counts, expected);
            // df = 3 for k = 1, so the bound is 3 + 8·√6 ≈ 22.6. For k = 0, with 12 lines, df = 11
            // and the bound is about 64.
            QVERIFY2(chi < df + 8 * std::sqrt(2 * df),
                     qPrintable(QStringLiteral("item %1: chi-square %2").arg(k).arg(chi)));
            // Under 重  复 all 13 rows stay in the pool.
            QCOMPARE(d.state().PoolRemaining, 13);
        }
    }

    // Without a pool the click only asks for an import; nothing else changes.
    void gate_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::newRow("nothing imported") << "";
        QTest::newRow("only a preset workbook named") << "/data/presets.xlsx";
    }
    void gate()
    {
        QFETCH(QString, workbook);
        // No rows, so the constructor leaves the selector unfilled and the workbook path unset.
        Draw d({});
        // Set after construction; neither row's path comes with a pool.
        d.state().WorkbookPath = workbook;
        d.click();
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(!d.w->startHint->isHidden());
        QVERIFY(d.env.desktop.messages.isEmpty());
        // No random number was consumed.
        QCOMPARE(d.env.random.draws, 0);
        QVERIFY(!d.w->rollTicker()->isEnabled());
    }

    void manualDraw_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("repeat");
        // The last value is the position of the expected name. Position 4 of the five rows is 赵六,
        // and position 1 of 组2's two rows is 小李.
        QTest::addColumn<QList<int>>("picks"); // start, then each roll step
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("poolLeft");
        // GroupRemaining[1] is 组2, which starts with two names.
        QTest::addColumn<int>("groupLeft"); // of group 2
        QTest::newRow("whole pool, 不重复") << "全部"
                                            << "不重复" << QList<int>{1, 3, 4} << "组2:赵六" << 4 << 1;
        QTest::newRow("whole pool, 重  复") << "全部"
                                            << "重  复" << QList<int>{5, 2} << "组2:小李" << 5 << 2;
        QTest::newRow("group, 不重复") << "组2"
                                       << "不重复" << QList<int>{2, 1} << "组2:小李" << 4 << 1;
        QTest::newRow("group, 重  复") << "组2"
                                       << "重  复" << QList<int>{1, 2, 2} << "组2:赵六" << 5 << 2;
    }
    void manualDraw()
    {
        QFETCH(QString, group);
        QFETCH(QString, repeat);
        QFETCH(QList<int>, picks);
        QFETCH(QString, line);
        QFETCH(int, poolLeft);
        QFETCH(int, groupLeft);
        Draw d;
        d.pick(d.w->groupSelector, group);
        d.pick(d.w->repeatSelector, repeat);
        // A whole-pool pick consumes two numbers, so a 0.0f follows each queued pick.
        const bool whole = group == QStringLiteral("全部");
        const QString name = line.section(':', 1);
        for (int p : picks) {
            // Picks range over the five rows for the whole pool, or over 组2's two rows.
            d.env.random.push(at(p, whole ? 5 : 2));
            if (whole)
                d.env.random.push(0.0f);
        }
        d.click();
        QCOMPARE(d.w->startButton->text(), QStringLiteral("停 止"));
        QVERIFY(d.w->startHint->isHidden());
        QVERIFY(d.w->rollTicker()->isRunning());
        QVERIFY(!d.w->groupSelector->isEnabled()); // the selection cannot change under a rolling draw
        // The click made the first pick, so only the remaining picks need roll steps.
        d.roll(int(picks.size()) - 1);
        QCOMPARE(d.w->nameDisplay->text(), name);
        QCOMPARE(d.env.random.reseeds, int(picks.size())); // a fresh seed before every pick
        // Stopping records the name shown at the last roll step.
        d.click();
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(d.w->startButton->isEnabled());
        QCOMPARE(d.w->nameDisplay->text(), name);
        QCOMPARE(d.results(), line);
        QCOMPARE(d.state().PoolRemaining, poolLeft);
        // Under 不重复 the draw leaves both the pool and 组2. Under 重  复 the counts stay at 5 and 2.
        QCOMPARE(d.state().GroupRemaining[1], groupLeft);
        QVERIFY(!d.w->rollTicker()->isEnabled());
        QVERIFY(d.w->groupSelector->isEnabled());
        // After a draw, the cursor sits at the end of the result list.
        QCOMPARE(d.w->resultList->textCursor().position(), d.results().size());
        d.roll(3); // a late tick of the roll changes nothing
        QCOMPARE(d.w->nameDisplay->text(), name);
    }

    // The first pick comes with the start, so an immediate stop gives a name of this draw.
    void immediateStop()
    {
        Draw d;
        d.state().RollIndex = 0;
        // Position 3 of the five default rows is 王五.
        d.env.random.push(at(3, 5));
        d.env.random.push(0.0f);
        d.click();
        // The name shows before any roll tick.
        QCOMPARE(d.w->nameDisplay->text(), QStringLiteral("王五"));
        d.click();
        QCOMPARE(d.results(), QStringLiteral("组1:王五"));
    }

    void resultLinesJoinWithoutTrailingBreak()
    {
        Draw d;
        // Drawing 张华 lets the last row, 钱七, take position 1, so the second draw at position 1
        // gives 钱七.
        d.drawAt(1);
        d.drawAt(1);
        QCOMPARE(d.results(), QStringLiteral("组1:张华\n组1:钱七"));
        // Two of the five rows are gone.
        QCOMPARE(d.state().PoolRemaining, 3);
    }

    void singleNameStart_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("手动") << "手动";
        QTest::newRow("自动") << "自动";
    }
    void singleNameStart()
    {
        QFETCH(QString, mode);
        // A one-row pool makes the click take the single-name path at once.
        Draw d({{"组1", "张华"}});
        d.pick(d.w->modeSelector, mode);
        d.click();
        QCOMPARE(d.env.desktop.messageTexts(),
                 QStringList{QStringLiteral("您所选择的组别【全部】只剩最后一个了，抽中者为：张华")});
        QCOMPARE(d.w->nameDisplay->text(), QStringLiteral("张华"));
        QCOMPARE(d.results(), QStringLiteral("\n组1:张华")); // this path always starts a new line
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(!d.w->startButton->isEnabled());
        QCOMPARE(d.state().PoolRemaining, 0);
        QVERIFY(!d.w->autoStopTimer->isEnabled());
        QVERIFY(!d.w->rollTicker()->isEnabled());
        // The last name is given without consuming any random number.
        QCOMPARE(d.env.random.draws, 0);
    }

    void groupOfThreeDrawnThrice()
    {
        Draw d;
        // 组1 holds 张华, 王五 and 钱七.
        d.pick(d.w->groupSelector, QStringLiteral("组1"));
        // Position 3 is 钱七. 张华 then comes at position 1, leaving 王五 as the last one.
        d.drawAt(3);
        d.drawAt(1);
        QVERIFY(d.w->startButton->isEnabled());
        d.click();
        QCOMPARE(d.env.desktop.messages.size(), 1);
        QVERIFY(
            d.env.desktop.messages[0].text.startsWith(QStringLiteral("您所选择的组别【组1】只剩最后一个了")));
        QCOMPARE(d.state().GroupRemaining[0], 0);
        QVERIFY(!d.w->startButton->isEnabled());
        QCOMPARE(d.results(), QStringLiteral("组1:钱七\n组1:张华\n组1:王五"));
        // (no comment)
        QCOMPARE(d.state().PoolRemaining, 2); // they left the whole pool as well
        // Picking the exhausted group tells so; the whole pool has names left.
        d.pick(d.w->groupSelector, QStringLiteral("组1"));
        // Picking an exhausted group shows this message and keeps start off.
        QCOMPARE(d.env.desktop.messages.last().text, QStringLiteral("您所选择的组别【组1】已经全部抽过了！"));
        QVERIFY(!d.w->startButton->isEnabled());
        d.pick(d.w->groupSelector, QStringLiteral("全部"));
        QVERIFY(d.w->startButton->isEnabled());
        // Switching to 全部 adds no message.
        QCOMPARE(d.env.desktop.messages.size(), 2);
    }

    // The import refills the group selector from outside: only the user's picks count.
    void selectorIgnoresProgrammaticChanges()
    {
        Draw d;
        // An exhausted 组1 means a user's pick of item 1 would message and disable start.
        d.state().GroupRemaining[0] = 0;
        // setCurrentIndex, clear and addItems raise no activated signal. The window therefore
        // neither messages nor disables start.
        d.w->groupSelector->setCurrentIndex(1);
        d.w->groupSelector->clear();
        d.w->groupSelector->addItems({QStringLiteral("全部"), QStringLiteral("组1"), QStringLiteral("组2")});
        d.w->groupSelector->setCurrentIndex(1);
        QVERIFY(d.env.desktop.messages.isEmpty());
        QVERIFY(d.w->startButton->isEnabled());
    }

    void wholePoolExhausted()
    {
        Draw d({{"组1", "张华"}, {"组2", "小李"}});
        // Position 1 is 张华, which leaves only 小李.
        d.drawAt(1);
        d.click(); // the last one by the single-name start
        QVERIFY(!d.w->startButton->isEnabled());
        d.pick(d.w->groupSelector, QStringLiteral("全部"));
        QCOMPARE(d.env.desktop.messages.last().text,
                 QStringLiteral("您所选择的组别【全部】已经全部抽过了！"));
        QVERIFY(!d.w->startButton->isEnabled());
    }

    void automaticDraw_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<float>("r");
        QTest::addColumn<int>("countdown");
        QTest::newRow("5 seconds, highest") << "5" << 0.99f << 5;
        // The rows pin the countdown the r value yields for each maximum. Zero seconds still
        // counts down one tick.
        QTest::newRow("3 seconds, middle") << "3" << 0.5f << 2;
        QTest::newRow("0 gives one") << "0" << 0.7f << 1;
    }
    void automaticDraw()
    {
        QFETCH(QString, seconds);
        QFETCH(float, r);
        QFETCH(int, countdown);
        Draw d;
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        QVERIFY(!d.w->secondsEdit->isHidden() && !d.w->secondsLabel->isHidden() &&
                !d.w->secondsHelpButton->isHidden());
        d.w->secondsEdit->setText(seconds);
        // The countdown value is consumed first, then the pick, then the whole-pool second value.
        d.env.random.push(r);
        // Position 2 of the five rows is 小李.
        d.env.random.push(at(2, 5));
        d.env.random.push(0.0f);
        d.click();
        QCOMPARE(int(d.state().AutoStopSeconds), seconds.toInt());
        QCOMPARE(int(d.state().StopCountdown), countdown);
        // During an automatic draw, start stays off until the countdown ends.
        QVERIFY(!d.w->startButton->isEnabled());
        QVERIFY(d.w->autoStopTimer->isRunning());
        QCOMPARE(d.w->autoStopTimer->interval(), 1000);
        QCOMPARE(d.w->nameDisplay->text(), QStringLiteral("小李"));
        // Every tick before the last keeps the roll going and records nothing.
        for (int i = 1; i < countdown; ++i) {
            d.w->autoStopTimer->fire();
            QCOMPARE(d.w->startButton->text(), QStringLiteral("停 止"));
        }
        QVERIFY(d.results().isEmpty());
        // The last tick stops the draw and records the name shown.
        d.w->autoStopTimer->fire();
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(d.w->startButton->isEnabled());
        QVERIFY(!d.w->autoStopTimer->isEnabled());
        QVERIFY(!d.w->rollTicker()->isEnabled());
        QCOMPARE(d.w->nameDisplay->text(), QStringLiteral("小李"));
        QCOMPARE(d.results(), QStringLiteral("组2:小李"));
        QCOMPARE(d.state().PoolRemaining, 4);
        d.w->autoStopTimer->fire(); // a stray tick after the end finishes nothing
        QCOMPARE(d.results(), QStringLiteral("组2:小李"));
    }

    // Two names under "不重复": the timer gives one, the next click the last one at once.
    void automaticThenSingleName()
    {
        Draw d({{"组1", "张华"}, {"组2", "小李"}});
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        // A 0.0f countdown value ends the draw after a single tick.
        d.env.random.push(0.0f);
        d.env.random.push(at(2, 2));
        d.click();
        d.w->autoStopTimer->fire();
        QCOMPARE(d.results(), QStringLiteral("组2:小李"));
        QVERIFY(d.w->startButton->isEnabled());
        // Only 张华 remains, so the click takes the single-name path.
        d.click();
        QCOMPARE(d.results(), QStringLiteral("组2:小李\n组1:张华"));
        QVERIFY(!d.w->startButton->isEnabled());
    }

    // Seconds that are not a whole number 0..255 refuse the click with a message.
    void secondsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("negative") << "-1";
        QTest::newRow("above 255") << "256";
        QTest::newRow("fraction") << "2.5";
    }
    void secondsRefused()
    {
        QFETCH(QString, text);
        Draw d;
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        d.w->secondsEdit->setText(text);
        d.click();
        // The expected message comes from DrawEngine::secondsRefusal for the same text.
        QCOMPARE(d.env.desktop.messageTexts(), QStringList{DrawEngine::secondsRefusal(text)});
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(d.w->startButton->isEnabled());
        QVERIFY(!d.w->startHint->isHidden());
        QVERIFY(!d.w->autoStopTimer->isEnabled());
        QCOMPARE(d.env.random.draws, 0);
        // A refused input leaves the stored seconds at 3, the value the window starts with.
        QCOMPARE(int(d.state().AutoStopSeconds), 3);
    }

    // Whatever enables 开始 during an automatic draw, a stop also ends the countdown.
    void everyStopEndsTheCountdown()
    {
        Draw d;
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        d.env.random.push(0.99f);
        d.env.random.push(at(1, 5));
        d.env.random.push(0.0f);
        d.click();
        // Forces start on mid-countdown, whatever could do so in the window.
        d.w->startButton->setEnabled(true);
        // The manual stop records the pick and must also stop the countdown timer.
        d.click();
        QCOMPARE(d.results(), QStringLiteral("组1:张华"));
        QVERIFY(!d.w->autoStopTimer->isEnabled());
        // Ticks after the stop add no line and remove no name.
        for (int i = 0; i < 3; ++i)
            d.w->autoStopTimer->fire();
        QCOMPARE(d.results(), QStringLiteral("组1:张华"));
        QCOMPARE(d.state().PoolRemaining, 4);
    }

    void closeDuringADraw_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("手动") << "手动";
        QTest::newRow("自动") << "自动";
    }
    void closeDuringADraw()
    {
        QFETCH(QString, mode);
        Draw d;
        d.pick(d.w->modeSelector, mode);
        d.click();
        // QPointer turns null once the window is deleted, so its deletion can be checked after the
        // exit ticks.
        QPointer<MainWindow> w = d.w;
        // The close comes in the middle of a running draw.
        QTest::mouseClick(w->closeButton, Qt::LeftButton);
        QVERIFY(w->isHidden());
        QCOMPARE(w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(!w->autoStopTimer->isEnabled());
        QVERIFY(!w->rollTicker()->isEnabled());
        QVERIFY(d.results().isEmpty());
        // Closing stops the draw without recording it.
        QCOMPARE(d.state().PoolRemaining, 5);
        // Sixty exit ticks end with the window deleted.
        for (int i = 0; i < 60; ++i)
            w->exitTimer->fire();
        QVERIFY(w.isNull());
        QCOMPARE(d.state().PoolRemaining, 5);
    }

    void clearKeepsDrawnNamesOut()
    {
        Draw d;
        // Position 2 of the five rows is 小李.
        d.drawAt(2);
        QTest::mouseClick(d.w->clearButton, Qt::LeftButton);
        QVERIFY(d.results().isEmpty());
        QVERIFY(d.w->nameDisplay->text().isEmpty());
        QVERIFY(!d.w->startHint->isHidden());
        QCOMPARE(d.w->startHint->text(), QStringLiteral("请点击开始按钮开始抽签……"));
        // Clearing the list does not return 小李 to the pool.
        QCOMPARE(d.state().PoolRemaining, 4);
        d.drawAt(2); // the last row took the drawn one's place
        QCOMPARE(d.results(), QStringLiteral("组1:钱七"));
        QVERIFY(!d.results().contains(QStringLiteral("小李")));
    }

    void secondsHint()
    {
        Draw d;
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        QTest::mouseClick(d.w->secondsHelpButton, Qt::LeftButton);
        QCOMPARE(d.env.desktop.messages.size(), 1);
        QCOMPARE(
            d.env.desktop.messages[0].text,
            QStringLiteral("     请在文本框中输入一个正整数值，这是在抽签模式为自动模式下自动停止的最大秒数，"
                           "如输入5，那代表在点击开始按钮后，在1-5秒之间随机停止！"));
        // The hint message has no title.
        QVERIFY(d.env.desktop.messages[0].title.isEmpty());
        // Going back to 手动 hides all three seconds widgets again.
        d.pick(d.w->modeSelector, QStringLiteral("手动"));
        QVERIFY(d.w->secondsEdit->isHidden() && d.w->secondsLabel->isHidden() &&
                d.w->secondsHelpButton->isHidden());
    }

    // N flips the marker from anywhere in the window, also while typing in the seconds box.
    void markerKey()
    {
        Draw d;
        // Each N press toggles the marker's visibility.
        QTest::keyClick(d.w, Qt::Key_N);
        QVERIFY(!d.w->presetMarker->isHidden());
        QTest::keyClick(d.w, Qt::Key_N);
        QVERIFY(d.w->presetMarker->isHidden());
        QTest::keyClick(d.w->startButton, Qt::Key_N);
        QVERIFY(!d.w->presetMarker->isHidden()); // once, though the press climbs to the window
        QTest::keyClick(d.w->menuBar(), Qt::Key_N);
        QVERIFY(d.w->presetMarker->isHidden());
        QTest::keyClick(d.w->menuBar(), Qt::Key_N);
        QVERIFY(!d.w->presetMarker->isHidden());
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        d.w->secondsEdit->setFocus();
        // In the seconds box, N both flips the marker and is typed.
        QTest::keyClick(d.w->secondsEdit, Qt::Key_N);
        QVERIFY(d.w->presetMarker->isHidden());
        // The box's starting 3 followed by the typed n.
        QCOMPARE(d.w->secondsEdit->text(), QStringLiteral("3n"));
        // An A press in the result list leaves the marker alone.
        QTest::keyClick(d.w->resultList, Qt::Key_A);
        QTest::keyClick(d.w, Qt::Key_M); // opens the privileged settings, leaves the marker
        QVERIFY(d.w->presetMarker->isHidden());
    }

    // With the marker on, list-order presets come first, counted across whole-pool and
    // group-1 stops; with it off they have no effect.
    void presetsThroughTheWindow()
    {
        Draw d;
        d.presets({{"组1", "张华"}, {"组2", "小李"}}, "顺序抽选");
        d.pick(d.w->repeatSelector, QStringLiteral("重  复"));
        // With the marker off, position 5 gives 钱七, and the presets are ignored and not counted.
        d.drawAt(5);
        QCOMPARE(d.results(), QStringLiteral("组1:钱七"));
        QCOMPARE(d.state().GroupDrawCount, (std::vector<std::int32_t>{0, 0}));
        // Turns the marker on, so from here presets come first.
        QTest::keyClick(d.w, Qt::Key_N);
        d.pick(d.w->groupSelector, QStringLiteral("组1"));
        // Position 3 would be 钱七, but the first preset, 张华, comes instead.
        d.drawAt(3);
        QCOMPARE(d.results().split('\n').last(), QStringLiteral("组1:张华"));
        d.pick(d.w->groupSelector, QStringLiteral("全部"));
        // The second preset comes on a whole-pool stop.
        d.drawAt(5);
        QCOMPARE(d.w->nameDisplay->text(), QStringLiteral("小李"));
        QCOMPARE(d.results().split('\n').last(), QStringLiteral("组2:小李"));
        // With both presets used, position 5 gives 钱七 again; under 重  复 the pool still has all
        // five rows.
        d.drawAt(5);
        QCOMPARE(d.results().split('\n').last(), QStringLiteral("组1:钱七"));
        // The three stops after the marker went on are all counted at index 0.
        QCOMPARE(d.state().GroupDrawCount, (std::vector<std::int32_t>{3, 0}));
    }

    // An automatic draw never uses the presets; the next manual stop goes on where it stood.
    void automaticDrawSkipsPresets()
    {
        Draw d;
        d.presets({{"组1", "张华"}, {"组2", "小李"}}, "随机抽选");
        QTest::keyClick(d.w, Qt::Key_N);
        d.pick(d.w->modeSelector, QStringLiteral("自动"));
        // Countdown value, then position 4 of five rows, which is 赵六, then the whole-pool second
        // value.
        d.env.random.push(0.0f);
        d.env.random.push(at(4, 5));
        d.env.random.push(at(1, 2));
        d.click();
        d.w->autoStopTimer->fire();
        QCOMPARE(d.results(), QStringLiteral("组2:赵六"));
        // The automatic draw left the presets untouched.
        QCOMPARE(d.state().PresetCount, 2);
        QCOMPARE(d.state().GroupDrawCount, (std::vector<std::int32_t>{0, 0}));
        d.pick(d.w->modeSelector, QStringLiteral("手动"));
        // The pool now has four rows; this second value selects which preset the manual stop
        // takes.
        d.env.random.push(at(1, 4));
        d.env.random.push(at(2, 2));
        d.click();
        d.click();
        QCOMPARE(d.results().split('\n').last(), QStringLiteral("组2:小李"));
        // The manual stop used one preset.
        QCOMPARE(d.state().PresetCount, 1);
    }

    void exclusionLeavingNobodyTellsSo()
    {
        Draw d;
        DrawState& s = d.state();
        s.ExcludeList = {{QStringLiteral("组2"), QStringLiteral("小李")},
                         {QStringLiteral("组2"), QStringLiteral("赵六")}};
        // Both 组2 names are excluded.
        s.ExcludeCount = 2;
        QTest::keyClick(d.w, Qt::Key_N);
        d.pick(d.w->groupSelector, QStringLiteral("组2"));
        // With the marker on and every 组2 name excluded, the draw has nobody to give.
        d.drawAt(1);
        QCOMPARE(d.env.desktop.messages.size(), 1);
        QVERIFY(d.env.desktop.messages[0].text.contains(QStringLiteral("排除名单")));
        QVERIFY(d.results().isEmpty());
        QVERIFY(d.w->nameDisplay->text().isEmpty());
        // Nothing left 组2, and start is back in its idle state.
        QCOMPARE(s.GroupRemaining[1], 2);
        QCOMPARE(d.w->startButton->text(), QStringLiteral("开 始"));
        QVERIFY(d.w->startButton->isEnabled());
    }
};

// Generates main for the test binary, running every slot of TestMainWindowDraw.
QTEST_MAIN(TestMainWindowDraw)
#include "tst_mainwindow_draw.moc"
