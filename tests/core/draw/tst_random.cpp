#include "core/draw/random.h"

#include <QTest>
#include <cmath>
#include <vector>

namespace {

// Chi-square of counts against equal expectations.
double chiSquare(const std::vector<int>& counts, int total)
{
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double sum = 0;
    for (int c : counts)
        sum += (c - expected) * (c - expected) / expected;
    return sum;
}

// A bound that a uniform source exceeds with a probability far below one in a million: the
// degrees of freedom plus eight standard deviations of the distribution.
double generousBound(int cells)
{
    const double df = cells - 1;
    return df + 8.0 * std::sqrt(2.0 * df);
}

} // namespace

// The production source: re-seeded from the clock before every pick, as the roll does it. The
// clock is scripted, so every run sees the same numbers.
class TestRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void uniformAfterReseeds_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<qint64>("start"); // the first clock value, in ms since midnight
        QTest::addColumn<int>("step");     // ms between two picks
        for (int n : {2, 3, 7, 10, 50, 120}) {
            QTest::addRow("n=%d, every ms from midnight", n) << n << qint64(0) << 1;
            QTest::addRow("n=%d, roll pace from noon", n) << n << qint64(12 * 3600 * 1000) << 15;
            QTest::addRow("n=%d, every second near midnight", n) << n << qint64(86'000'000) << 1000;
        }
    }
    void uniformAfterReseeds()
    {
        QFETCH(int, n);
        QFETCH(qint64, start);
        QFETCH(int, step);
        qint64 now = start;
        TimeSeededRandom random([&now] { return now; });
        const int total = 200 * n;
        std::vector<int> counts(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < total; ++i) {
            random.reseed();
            const std::int32_t p = random.position(n);
            QVERIFY(p >= 1 && p <= n);
            ++counts[static_cast<std::size_t>(p - 1)];
            now = (now + step) % (24 * 3600 * 1000);
        }
        const double chi = chiSquare(counts, total);
        QVERIFY2(chi < generousBound(n), qPrintable(QStringLiteral("chi-square %1").arg(chi)));
    }

    // Several picks within one millisecond continue the sequence instead of repeating its start.
    void sameMillisecondContinues()
    {
        qint64 now = 45'296'789;
        TimeSeededRandom random([&now] { return now; });
        TimeSeededRandom once([&now] { return now; });
        once.reseed();
        std::vector<float> picks;
        for (int i = 0; i < 100; ++i) {
            random.reseed();
            picks.push_back(random.next());
            QCOMPARE(picks.back(), once.next());
        }
        int sameAsFirst = 0;
        for (float r : picks)
            sameAsFirst += r == picks.front();
        QCOMPARE(sameAsFirst, 1);
        // A new millisecond starts a new sequence.
        ++now;
        random.reseed();
        QVERIFY(random.next() != picks.front());
    }

    void numbersStayInsideTheUnitInterval()
    {
        qint64 now = 0;
        TimeSeededRandom random([&now] { return now; });
        for (int i = 0; i < 100'000; ++i) {
            random.reseed();
            const float r = random.next();
            QVERIFY(r >= 0.0f && r < 1.0f);
            ++now;
        }
    }
};

QTEST_GUILESS_MAIN(TestRandom)
#include "tst_random.moc"
