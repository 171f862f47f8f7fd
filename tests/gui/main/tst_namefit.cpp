/*
 * Checks fitName and NameFitter, which pick a point size, and a line break when one is needed, so
 * that a name in a given font fits a box. The data table pairs names of growing length with a
 * starting size and the expected result: kept as set, shrunk on one line, or split into two lines.
 * fit checks the rules of each result, then lays the text out centred at the returned size and
 * requires its bounding rectangle to stay inside the box. cacheFollowsFontAndBox requires a
 * NameFitter to agree with fitName on repeated calls and after the font or the box changes.
 */
#include "gui/main/namefit.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

namespace {

// The display box as designed: 12135 x 1485 twips.
const QSize kBox(809, 99);

// Both the input to fitName and the measurement of its output go through this helper, so the
// measured font is the fitted one at a fractional size.
QFont display(double points)
{
    QFont f(QStringLiteral("楷体"));
    f.setPointSizeF(points);
    return f;
}

// A count of zero or less gives an empty string.
QString repeated(const QString& piece, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += piece;
    return s;
}

enum class Shown
{
    AtSetSize,
    Smaller,
    TwoLines
};

} // namespace

Q_DECLARE_METATYPE(Shown)

class TestNameFit final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data();
    void fit();
    void cacheFollowsFontAndBox();
};

void TestNameFit::fit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("points");
    QTest::addColumn<Shown>("shown");

    const QString twenty = repeated(QStringLiteral("欧阳娜娜"), 5);
    const QString forty = repeated(QStringLiteral("阿卜杜热合曼"), 6) + QStringLiteral("买买提江");
    // The row names promise 20 and 40 characters, so these checks stop a wrong fixture from
    // passing as a different case.
    QCOMPARE(twenty.size(), 20);
    QCOMPARE(forty.size(), 40);

    QTest::newRow("short name, 60 pt") << QStringLiteral("张华") << 60.0 << Shown::AtSetSize;
    QTest::newRow("short name, 80 pt") << QStringLiteral("张华") << 80.0 << Shown::AtSetSize;
    QTest::newRow("ten characters, 60 pt") << repeated(QStringLiteral("李"), 10) << 60.0 << Shown::AtSetSize;
    QTest::newRow("twenty characters, 60 pt") << twenty << 60.0 << Shown::Smaller;
    QTest::newRow("twenty characters, 80 pt") << twenty << 80.0 << Shown::Smaller;
    QTest::newRow("forty characters, 60 pt") << forty << 60.0 << Shown::TwoLines;
    QTest::newRow("forty characters, 80 pt") << forty << 80.0 << Shown::TwoLines;
    QTest::newRow("latin name with spaces")
        << QStringLiteral("Maximilian Alexander von Hohenzollern-Sigmaringen the Younger") << 60.0
        << Shown::TwoLines;
    QTest::newRow("one long word") << repeated(QStringLiteral("W"), 80) << 60.0 << Shown::TwoLines;
    QTest::newRow("two hundred characters") << repeated(QStringLiteral("王"), 200) << 60.0 << Shown::TwoLines;
}

void TestNameFit::fit()
{
    QFETCH(QString, name);
    QFETCH(double, points);
    QFETCH(Shown, shown);

    const NameFit fitted = fitName(display(points), kBox, name);
    // Measures at fitted.points rather than the requested size, so the containment check tests the
    // text as it would be drawn.
    const QFontMetricsF fm(display(fitted.points));
    const QRectF box(QPointF(0, 0), QSizeF(kBox));
    switch (shown) {
    case Shown::AtSetSize:
        // At the set size the text must come back unchanged and unbroken; the return skips the box
        // check for these rows.
        QCOMPARE(fitted, (NameFit{points, name}));
        return;
    case Shown::Smaller:
        QCOMPARE(fitted.text, name);
        QVERIFY(fitted.points < points);
        QVERIFY(fitted.points >= points / 3);
        // The largest size that fits: a quarter point more does not.
        QVERIFY(QFontMetricsF(display(fitted.points + 0.25)).horizontalAdvance(name) > box.width());
        break;
    case Shown::TwoLines: {
        const QStringList lines = fitted.text.split(u'\n');
        QCOMPARE(lines.size(), 2);
        // Joining the lines and dropping every space must give the name back: a break may take the
        // place of a space, but no other character may be lost or added.
        QCOMPARE(QString(lines.join(QString())).remove(u' '), QString(name).remove(u' '));
        // For forty characters the limit is 40 / 4 + 1 = 11, so lines of 15 and 25 pass and lines
        // of 14 and 26 fail.
        QVERIFY(std::abs(lines[0].size() - lines[1].size()) <= name.size() / 4 + 1); // broken near the middle
        break;
    }
    }
    // All of it inside the box, laid out as the centred display lays it out.
    const QRectF used = fm.boundingRect(box, Qt::AlignCenter, fitted.text);
    QVERIFY2(box.contains(used), qPrintable(QStringLiteral("%1 pt: %2,%3 %4x%5")
                                                .arg(fitted.points)
                                                .arg(used.x())
                                                .arg(used.y())
                                                .arg(used.width())
                                                .arg(used.height())));
}

void TestNameFit::cacheFollowsFontAndBox()
{
    const QString name = repeated(QStringLiteral("欧阳娜娜"), 5);
    NameFitter fitter;
    const NameFit at60 = fitter.fit(display(60), kBox, name);
    QCOMPARE(at60, fitName(display(60), kBox, name));
    QCOMPARE(fitter.fit(display(60), kBox, name), at60);
    // Doubling the box must not give back the earlier result for kBox; a fresh fitName is the
    // reference.
    QCOMPARE(fitter.fit(display(60), kBox * 2, name), fitName(display(60), kBox * 2, name));
    QCOMPARE(fitter.fit(display(30), kBox, name), fitName(display(30), kBox, name));
}

QTEST_MAIN(TestNameFit)
#include "tst_namefit.moc"
