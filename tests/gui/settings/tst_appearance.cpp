/*
 * Checks the Appearance helpers. Integer colour values become colours, with red in the low byte
 * and blue in the third, and values with the high bit set follow palette roles off Windows;
 * colours also turn back into values. A widget keeps the value it was given and follows palette
 * changes, a font text is parsed and applied, and 楷体 and 宋体 resolve to distinct substitute faces.
 * initTestCase registers the substitutes and installs a palette with a different colour for each
 * role; the later tests depend on that palette.
 */
#include "gui/settings/appearance.h"

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

// Colour values to colours and back, the colour a control keeps, applying a font text, and the
// substitute faces that make 楷体 and 宋体 look like themselves.
class TestAppearance final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void resolveRgb_data();
    void resolveRgb();
    void systemColoursFollowPalette_data();
    void systemColoursFollowPalette();
    void rgbValueRoundTrip();
    void controlKeepsItsColourValue_data();
    void controlKeepsItsColourValue();
    void textBoxColourLeavesItsScrollBars_data();
    void textBoxColourLeavesItsScrollBars();
    void untouchedControlReadsItsTextColour();
    void systemColourFollowsSchemeChange();
    void applyFontSpec();
    void substitutesResolve_data();
    void substitutesResolve();
    void kaiAndSongLookDifferent();
};

void TestAppearance::initTestCase()
{
    Appearance::registerFontSubstitutes();
    // A palette whose roles differ, so that a wrong role shows up.
    QPalette pal = QApplication::palette();
    // Each role gets its own colour, so resolving through the wrong role gives a visibly wrong
    // result.
    pal.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::WindowText, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::Light, QColor(10, 11, 12));
    QApplication::setPalette(pal);
}

void TestAppearance::resolveRgb_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red is the low byte") << 255 << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
    // 16711680 is 0xFF0000; the bytes run red, green, blue from low to high, so this value is pure
    // blue.
    QTest::newRow("blue is the third byte") << 16711680 << QColor(0, 0, 255);
    QTest::newRow("title default grey") << 0x404040 << QColor(0x40, 0x40, 0x40);
    QTest::newRow("marker pink") << 0xFF80FF << QColor(0xFF, 0x80, 0xFF);
    QTest::newRow("white") << 0xFFFFFF << QColor(255, 255, 255);
}

void TestAppearance::resolveRgb()
{
    QFETCH(int, value);
    QFETCH(QColor, colour);
    QCOMPARE(Appearance::resolveColour(value), colour);
}

void TestAppearance::systemColoursFollowPalette_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    // Index 8 resolves to the Text role (1,2,3), not WindowText (7,8,9); index 18 resolves to
    // ButtonText and index 20 to Light.
    QTest::newRow("8 window text") << int(0x80000008u) << QColor(1, 2, 3);
    QTest::newRow("18 button text") << int(0x80000012u) << QColor(4, 5, 6);
    QTest::newRow("20 button highlight") << int(0x80000014u) << QColor(10, 11, 12);
}

void TestAppearance::systemColoursFollowPalette()
{
#ifdef Q_OS_WIN
    QSKIP("Windows system colours come from Windows itself (tst_windows)");
#endif
    QFETCH(int, value);
    QFETCH(QColor, colour);
    QCOMPARE(Appearance::resolveColour(value), colour);
}

void TestAppearance::rgbValueRoundTrip()
{
    for (int value : {0, 255, 0x00FF00, 16711680, 0x123456, 0xFFFFFF})
        QCOMPARE(Appearance::rgbValue(Appearance::resolveColour(value)), value);
    // Any colour spec works: an HSV pure red also gives 255.
    QCOMPARE(Appearance::rgbValue(QColor::fromHsv(0, 255, 255)), 255);
}

void TestAppearance::controlKeepsItsColourValue_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("rgb") << 255;
    QTest::newRow("black") << 0;
    // -2147483640 is int(0x80000008), the same value as the "8 window text" row; -2147483630 is
    // int(0x80000012).
    QTest::newRow("system window text") << -2147483640;
    QTest::newRow("system button text") << -2147483630;
}

void TestAppearance::controlKeepsItsColourValue()
{
    QFETCH(int, value);
    QLabel label;
    QTextEdit edit;
    // The stored value reads back unchanged for both kinds of widget, including system values that
    // resolve through the palette.
    for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&edit)}) {
        Appearance::setColourValue(w, value);
        QCOMPARE(Appearance::colourValue(w), value);
        QCOMPARE(w->palette().color(QPalette::Text), Appearance::resolveColour(value));
    }
    // A label also gets its WindowText role set, which is the role a label paints with.
    QCOMPARE(label.palette().color(QPalette::WindowText), Appearance::resolveColour(value));
}

// The drawn list's colour paints its text, never the arrows of its scroll bars.
void TestAppearance::textBoxColourLeavesItsScrollBars_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("rgb") << 255;
    QTest::newRow("system window text") << -2147483640;
}

void TestAppearance::textBoxColourLeavesItsScrollBars()
{
    QFETCH(int, value);
    QPlainTextEdit list;
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The last FontSpec field is the colour value.
    Appearance::applyFontSpec(&list, FontSpec{QStringLiteral("楷体"), false, false, 21.75f, value});
    QCOMPARE(list.palette().color(QPalette::Text), Appearance::resolveColour(value));
    const QPalette bar = list.verticalScrollBar()->palette();
    // The scroll bar keeps the application palette, so only the text takes the colour.
    QCOMPARE(bar.color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
    QCOMPARE(bar.color(QPalette::WindowText), QApplication::palette().color(QPalette::WindowText));
}

void TestAppearance::untouchedControlReadsItsTextColour()
{
    QLabel label;
    QPalette pal = label.palette();
    pal.setColor(label.foregroundRole(), QColor(0x12, 0x34, 0x56));
    label.setPalette(pal);
    // A label never given a value reads its foreground colour: red 0x12, green 0x34 and blue 0x56
    // give 0x563412.
    QCOMPARE(Appearance::colourValue(&label), 0x563412);
}

void TestAppearance::systemColourFollowsSchemeChange()
{
#ifdef Q_OS_WIN
    QSKIP("Windows system colours come from Windows itself (tst_windows)");
#endif
    QLabel system;
    QLabel rgb;
    Appearance::setColourValue(&system, -2147483640);
    Appearance::setColourValue(&rgb, 0x00FF00);
    const QPalette saved = QApplication::palette();
    QPalette scheme = saved;
    scheme.setColor(QPalette::Active, QPalette::Text, QColor(200, 100, 50));
    QApplication::setPalette(scheme);
    // The system value follows a live change of the Text role and still reads back as the system
    // value, while the RGB label keeps its colour.
    QCOMPARE(system.palette().color(QPalette::WindowText), QColor(200, 100, 50));
    QCOMPARE(Appearance::colourValue(&system), -2147483640);
    QCOMPARE(rgb.palette().color(QPalette::WindowText), QColor(0, 255, 0));
    // Restores the palette so later tests see the initTestCase colours again.
    QApplication::setPalette(saved);
    QCOMPARE(system.palette().color(QPalette::WindowText), QColor(1, 2, 3));
}

void TestAppearance::applyFontSpec()
{
    QLabel label;
    label.setFont(QFont(QStringLiteral("宋体"), 9));
    // The font text gives face, style, size and colour; 粗斜体 sets both bold and italic, and 常规
    // clears both.
    const std::optional<FontSpec> fontSpec = FontSpec::parse(QStringLiteral("楷体,粗斜体,21.75,-2147483640"));
    QVERIFY(fontSpec);
    Appearance::applyFontSpec(&label, *fontSpec);
    QCOMPARE(label.font().family(), QStringLiteral("楷体"));
    QVERIFY(label.font().bold());
    QVERIFY(label.font().italic());
    QCOMPARE(label.font().pointSizeF(), 21.75);
    QCOMPARE(Appearance::colourValue(&label), -2147483640);

    Appearance::applyFontSpec(&label, *FontSpec::parse(QStringLiteral("宋体,常规,38,0")));
    QVERIFY(!label.font().bold());
    QVERIFY(!label.font().italic());
    QCOMPARE(Appearance::colourValue(&label), 0);
}

void TestAppearance::substitutesResolve_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("resolved");
    // The expected substitute families must be installed for these rows to pass.
    QTest::newRow("楷体") << "楷体"
                          << "AR PL UKai CN";
    QTest::newRow("宋体") << "宋体"
                          << "AR PL UMing CN";
}

void TestAppearance::substitutesResolve()
{
#ifdef Q_OS_WIN
    QSKIP("Windows uses its own fonts and fallback, no substitutes");
#endif
    QFETCH(QString, face);
    QFETCH(QString, resolved);
    const QFont font(face, 24);
    QCOMPARE(font.family(), face); // the name shown and stored stays Chinese
    QCOMPARE(QFontInfo(font).family(), resolved);
}

namespace {
QImage render(const QString& face)
{
    // Greyscale on a white background, so dark pixels count as ink.
    QImage image(240, 60, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(QFont(face, 28));
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("抽签程序"));
    return image;
}
} // namespace

void TestAppearance::kaiAndSongLookDifferent()
{
#ifdef Q_OS_WIN
    QSKIP("Windows uses its own fonts and fallback, no substitutes");
#endif
    const QImage kai = render(QStringLiteral("楷体"));
    const QImage song = render(QStringLiteral("宋体"));
    const QImage kaiAgain = render(QStringLiteral("楷体"));
    QCOMPARE(kai, kaiAgain); // rendering is repeatable, so a difference means a different face
    int differing = 0, inked = 0;
    for (int y = 0; y < kai.height(); ++y)
        for (int x = 0; x < kai.width(); ++x) {
            const int a = qGray(kai.pixel(x, y)), b = qGray(song.pixel(x, y));
            // Ink is a 楷体 pixel darker than 128; a pixel differs when the two greys are more than
            // 96 apart.
            inked += a < 128;
            differing += std::abs(a - b) > 96;
        }
    QVERIFY2(inked > 200, "nothing was drawn");
    // At least a quarter of the inked count must differ; for example, 1000 inked pixels need more
    // than 250 differing pixels.
    QVERIFY2(differing > inked / 4,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(inked)));
}

QTEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
