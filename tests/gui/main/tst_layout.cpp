#include "gui/main/mainlayout.h"

#include <QTest>

using namespace MainLayout;

namespace {
const QSizeF designed(designWidth, designHeight);
const QRectF title(360, 240, 12255, 855);
} // namespace

class TestLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableHoldsTwentyScaledControlsThenImage1()
    {
        const auto& t = designs();
        QCOMPARE(int(t.size()), 21);
        QCOMPARE(QString::fromUtf8(t.back().name), QStringLiteral("Image1"));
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
        QTest::newRow("double width")
            << QSizeF(2 * designWidth, designHeight) << QRectF(720, 240, 24510, 855) << 38.0;
        QTest::newRow("double height")
            << QSizeF(designWidth, 2 * designHeight) << QRectF(360, 480, 12255, 1710) << 76.0;
        QTest::newRow("half both") << QSizeF(designWidth / 2, designHeight / 2)
                                   << QRectF(180, 120, 6127.5, 427.5) << 19.0;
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
        const Ratios r = ratiosOf(QRectF(11745, 1430, 975, 495), 18, designed);
        Placement p;
        for (int i = 1; i <= 50; ++i)
            p = MainLayout::scale(r, QSizeF(designWidth * (1 + i % 7) / 3, designHeight * (1 + i % 5) / 4));
        p = MainLayout::scale(r, designed);
        QCOMPARE(p.twips, QRectF(11745, 1430, 975, 495));
        QCOMPARE(p.points, 18.0);
    }

    void usableFontSizes()
    {
        QVERIFY(usablePoints(0.5));
        QVERIFY(!usablePoints(0));
        QVERIFY(!usablePoints(-3));
        QVERIFY(!usablePoints(std::numeric_limits<double>::quiet_NaN()));
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
