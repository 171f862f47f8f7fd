/*
 * Checks the layout arithmetic behind the main window without showing any widget. It covers the
 * design table, ratios taken against the designed client size, placements scaled from those
 * ratios, fitting a window into a screen's available area, and which point sizes count as usable.
 * Each scale row derives ratios once from the title rectangle at 38 points. Across the rows,
 * horizontal values follow the client width, while vertical values and the font follow its height.
 */
#include "gui/main/mainlayout.h"

#include <QTest>

using namespace MainLayout;

namespace {
// The client size the ratios are taken against. Scaling back to exactly this size must return the
// designed rectangle and points unchanged.
const QSizeF designed(designWidth, designHeight);
// Title rectangle in twips. The main window test expects the same rectangle for titlename.
const QRectF title(360, 240, 12255, 855);
} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHoldsTwentyScaledControlsThenImage1()
    {
        const auto& t = designs();
        // The table has 21 rows: the scaledCount controls that scale with the window, followed by
        // Image1 as the last row.
        QCOMPARE(int(t.size()), 21);
        QCOMPARE(QString::fromUtf8(t.back().name), QStringLiteral("Image1"));
        // None of the first scaledCount rows may be a timer or Image1; a failing row prints its
        // name.
        for (int i = 0; i < scaledCount; ++i) {
            const QString name = QString::fromUtf8(t[static_cast<std::size_t>(i)].name);
            QVERIFY2(!name.contains(QStringLiteral("Timer")) && name != QStringLiteral("Image1"),
                     qPrintable(name));
        }
    }

    void scale_data()
    {
        QTest::addColumn<QSizeF>("client");
        QTest::addColumn<QRectF>("twips");
        QTest::addColumn<double>("points");
        QTest::newRow("designed size") << designed << title << 38.0;
        // Doubling the width doubles left and width (360 to 720, 12255 to 24510) but leaves the 38
        // points, since fonts follow the height only.
        QTest::newRow("double width")
            << QSizeF(2 * designWidth, designHeight) << QRectF(720, 240, 24510, 855) << 38.0;
        // Doubling the height doubles top and height (240 to 480, 855 to 1710) and also the
        // points, 38 to 76.
        QTest::newRow("double height")
            << QSizeF(designWidth, 2 * designHeight) << QRectF(360, 480, 12255, 1710) << 76.0;
        // Halving both gives fractional twips such as 6127.5 and 427.5, so placements keep
        // unrounded values.
        QTest::newRow("half both") << QSizeF(designWidth / 2, designHeight / 2)
                                   << QRectF(180, 120, 6127.5, 427.5) << 19.0;
        // A zero client area gives zero for every value, including the points, instead of failing.
        QTest::newRow("zero area") << QSizeF(0, 0) << QRectF(0, 0, 0, 0) << 0.0;
    }
    void scale()
    {
        QFETCH(QSizeF, client);
        QFETCH(QRectF, twips);
        QFETCH(double, points);
        const Ratios r = ratiosOf(title, 38, designed);
        const Placement p = MainLayout::scale(r, client);
        QCOMPARE(p.twips, twips);
        QCOMPARE(p.points, points);
    }

    // Every run starts from the ratios, so resizing back and forth leaves no drift.
    void noDriftAcrossResizes()
    {
        // Ratios are computed once. The 50 sizes use widths of (1 + i % 7) / 3 of the design, from
        // 1/3 to 7/3, and heights of (1 + i % 5) / 4, from 1/4 to 5/4. Returning to the designed
        // size must then give back the exact rectangle.
        const Ratios r = ratiosOf(QRectF(11745, 1430, 975, 495), 18, designed);
        Placement p;
        for (int i = 1; i <= 50; ++i)
            p = MainLayout::scale(r, QSizeF(designWidth * (1 + i % 7) / 3, designHeight * (1 + i % 5) / 4));
        p = MainLayout::scale(r, designed);
        QCOMPARE(p.twips, QRectF(11745, 1430, 975, 495));
        QCOMPARE(p.points, 18.0);
    }

    // The window stays inside the available area of its screen.
    void placeWindow_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("placed");
        // The window is centred with the remainder dropped: left = (1920 - 877) / 2 = 521, top =
        // (1040 - 548) / 2 = 246.
        QTest::newRow("fits: same size, centred")
            << QSize(877, 548) << QRect(0, 0, 1920, 1040) << QRect(521, 246, 877, 548);
        // Both sides are too large, so the result is exactly the available rectangle.
        QTest::newRow("scale 2 on 1280 x 800: the available size")
            << QSize(1754, 1096) << QRect(0, 0, 1280, 800) << QRect(0, 0, 1280, 800);
        // Only the width is cut, to 800 at the left edge. The height is kept and centred: (800 -
        // 548) / 2 = 126.
        QTest::newRow("only too wide") << QSize(877, 548) << QRect(0, 0, 800, 800) << QRect(0, 126, 800, 548);
        // Only the height is cut, to 500, starting at the panel edge y = 32. The width is centred:
        // (1024 - 877) / 2 = 73.
        QTest::newRow("only too high, panel on top")
            << QSize(877, 548) << QRect(0, 32, 1024, 500) << QRect(73, 32, 877, 500);
        // Centring is relative to the screen's own origin: 1920 + (1280 - 877) / 2 = 2121, and
        // (1024 - 548) / 2 = 238.
        QTest::newRow("second screen")
            << QSize(877, 548) << QRect(1920, 0, 1280, 1024) << QRect(2121, 238, 877, 548);
    }
    void placeWindow()
    {
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QRect, placed);
        const QRect got = MainLayout::placeWindow(wanted, available);
        QCOMPARE(got, placed);
        // In every row the result lies wholly inside the available area.
        QVERIFY(available.contains(got));
    }

    void usableFontSizes()
    {
        // Any positive size is accepted, however small. Zero, negative values and NaN are refused.
        QVERIFY(usablePoints(0.5));
        QVERIFY(!usablePoints(0));
        QVERIFY(!usablePoints(-3));
        QVERIFY(!usablePoints(std::numeric_limits<double>::quiet_NaN()));
    }
};

// Only pure functions are exercised, so the run uses an application object without a GUI.
QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
