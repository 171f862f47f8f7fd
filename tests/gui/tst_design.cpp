// Twips, the unit of every designed window, to pixels and back.
#include "gui/design.h"
#include "gui/main/mainlayout.h"

#include <QTest>

class TestDesign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows fix 15 twips to a pixel, rounded to the nearest. For example, 9015 / 15 = 601
    // exactly, 7 / 15 ≈ 0.47 gives 0 and 8 / 15 ≈ 0.53 gives 1.
    void pixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("15") << 15 << 1;
        QTest::newRow("7 rounds down") << 7 << 0;
        QTest::newRow("8 rounds up") << 8 << 1;
        QTest::newRow("9015") << 9015 << 601;
        QTest::newRow("615") << 615 << 41;
    }
    void pixels()
    {
        QFETCH(int, twips);
        QFETCH(int, pixels);
        QCOMPARE(Design::pixels(twips), pixels);
    }

    void rectangles_data()
    {
        QTest::addColumn<QRectF>("twips");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("whole pixels") << QRectF(360, 240, 12255, 855) << QRect(24, 16, 817, 57);
        // Each side is divided by 15 on its own: 1430 / 15 ≈ 95.3 gives 95, while 11745, 975 and
        // 495 divide exactly to 783, 65 and 33.
        QTest::newRow("rounded to nearest") << QRectF(11745, 1430, 975, 495) << QRect(783, 95, 65, 33);
        QTest::newRow("client") << QRectF(0, 0, MainLayout::designWidth, MainLayout::designHeight)
                                << QRect(0, 0, 877, 528);
    }
    void rectangles()
    {
        QFETCH(QRectF, twips);
        QFETCH(QRect, pixels);
        QCOMPARE(Design::pixels(twips), pixels);
        // Checks the opposite conversion at the client size, so that pixels and twips invert each
        // other there; it repeats for each row.
        QCOMPARE(Design::twips(QSize(877, 528)), QSizeF(MainLayout::designWidth, MainLayout::designHeight));
    }
};

// No widget is built, so no QApplication is needed.
QTEST_GUILESS_MAIN(TestDesign)
#include "tst_design.moc"
