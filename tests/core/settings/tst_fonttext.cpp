/*
 * Checks FontSpec against the four comma-separated fields name, style, size and colour. parse
 * either gives a FontSpec or nothing. styleWord and compose write the texts that parse reads back,
 * and sizeText writes a size that converts back to the same float. The three font defaults from
 * the settings schema must parse, because a load falls back to them.
 */
#include "core/settings/fonttext.h"
#include "core/settings/settingsschema.h"

#include <QTest>

// The four-field font text: reading (style words, sizes, colours, what cannot be applied),
// the style word and size text the settings window writes, and the composed text.
class TestFontSpec final : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void unusable_data();
    void unusable();
    void styleWordBothWays_data();
    void styleWordBothWays();
    void sizeText_data();
    void sizeText();
    void compose();
    void defaultsAreUsable();
};

void TestFontSpec::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<float>("size");
    QTest::addColumn<int>("colour");

    // The three defaults, each with the fields parse must find in it. The display and list colours
    // are negative values in the system-colour range accepted below.
    QTest::newRow("标题默认") << settingFallback(SettingKey::TitleFont) << "楷体" << false << false << 38.0f
                              << 0;
    QTest::newRow("显示框默认") << settingFallback(SettingKey::DisplayFont) << "楷体" << false << false
                                << 60.0f << -2147483630;
    QTest::newRow("列表默认") << settingFallback(SettingKey::ResultListFont) << "楷体" << false << false
                              << 21.75f << -2147483640;
    QTest::newRow("宋体粗斜体红") << "宋体,粗斜体,24,255"
                                  << "宋体" << true << true << 24.0f << 255;
    QTest::newRow("粗体") << "宋体,粗体,12,0"
                          << "宋体" << true << false << 12.0f << 0;
    QTest::newRow("斜体") << "宋体,斜体,12,0"
                          << "宋体" << false << true << 12.0f << 0;
    // The style field is searched for 粗 and 斜 in any order, so "斜粗" means bold italic, and a word
    // with neither, such as "Bold" or an empty field, means regular.
    QTest::newRow("斜粗 reversed") << "宋体,斜粗,12,0"
                                   << "宋体" << true << true << 12.0f << 0;
    QTest::newRow("粗 alone") << "宋体,粗,12,0"
                              << "宋体" << true << false << 12.0f << 0;
    QTest::newRow("unknown style word") << "宋体,Bold,12,0"
                                        << "宋体" << false << false << 12.0f << 0;
    QTest::newRow("empty style") << "宋体,,12,0"
                                 << "宋体" << false << false << 12.0f << 0;
    // Only the first four fields count; anything after them is ignored, even when it is not a
    // number.
    QTest::newRow("fifth field ignored") << "宋体,粗体,24,255,junk"
                                         << "宋体" << true << false << 24.0f << 255;
    QTest::newRow("fifth field not a number") << "楷体,常规,38,0,,x,y"
                                              << "楷体" << false << false << 38.0f << 0;
    QTest::newRow("blue") << "黑体,常规,9.75,16711680"
                          << "黑体" << false << false << 9.75f << 16711680;
    // Plain colours run from 0 to 16777215, the highest 24-bit value.
    QTest::newRow("white, highest rgb") << "a,常规,1,16777215"
                                        << "a" << false << false << 1.0f << 16777215;
    // Negative colours from -2147483648 to -2147483393 are accepted and keep their bits as system
    // colours: 0x80000000 to 0x800000FF, with indexes 0 to 255.
    QTest::newRow("system colour 0") << "a,常规,1,-2147483648"
                                     << "a" << false << false << 1.0f << int(0x80000000u);
    QTest::newRow("system colour 255") << "a,常规,1,-2147483393"
                                       << "a" << false << false << 1.0f << int(0x800000FFu);
    // The name is kept with its spaces, while the numbers below are read with surrounding spaces
    // ignored.
    QTest::newRow("name kept untrimmed") << " 楷体 ,常规,38,0"
                                         << " 楷体 " << false << false << 38.0f << 0;
    QTest::newRow("spaces around numbers") << "楷体,常规, 38 , 0 "
                                           << "楷体" << false << false << 38.0f << 0;
    QTest::newRow("empty name") << ",常规,38,0"
                                << "" << false << false << 38.0f << 0;
}

void TestFontSpec::parse()
{
    QFETCH(QString, text);
    const std::optional<FontSpec> fontSpec = FontSpec::parse(text);
    QVERIFY(fontSpec);
    QTEST(fontSpec->name, "name");
    QTEST(fontSpec->bold, "bold");
    QTEST(fontSpec->italic, "italic");
    QTEST(fontSpec->size, "size");
    // The colour is converted to int to match the int column, so system colours compare as the
    // negative numbers written in the text.
    QTEST(int(fontSpec->colour), "colour");
}

void TestFontSpec::unusable_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    // Fewer than four fields cannot be used.
    QTest::newRow("three fields") << "楷体,常规,38";
    QTest::newRow("size not a number") << "楷体,常规,大,0";
    QTest::newRow("size empty") << "楷体,常规,,0";
    QTest::newRow("size zero") << "楷体,常规,0,0";
    QTest::newRow("size negative") << "楷体,常规,-12,0";
    // The size must be a finite number above zero and small enough to use, so 1e9, inf and nan are
    // refused along with zero and negatives.
    QTest::newRow("size 1e9") << "楷体,常规,1e9,0";
    // Above zero as a double, zero as the float a font size is kept in.
    QTest::newRow("size 1e-50") << "楷体,常规,1e-50,0";
    QTest::newRow("size inf") << "楷体,常规,inf,0";
    QTest::newRow("size nan") << "楷体,常规,nan,0";
    // The colour must be a whole number, within the 24-bit range or a system colour: 4294967296
    // does not fit in 32 bits, 16777216 and -1 fall in neither range, and -2147483392 would be
    // system-colour index 256.
    QTest::newRow("colour not a number") << "楷体,常规,38,red";
    QTest::newRow("colour decimal") << "楷体,常规,38,1.5";
    QTest::newRow("colour empty") << "楷体,常规,38,";
    QTest::newRow("colour over 32 bits") << "楷体,常规,38,4294967296";
    QTest::newRow("colour over rgb range") << "楷体,常规,38,16777216";
    QTest::newRow("colour -1") << "楷体,常规,38,-1";
    QTest::newRow("system colour index 256") << "楷体,常规,38,-2147483392";
    // A name of 1 MiB is refused, so names are limited in length somewhere below that.
    QTest::newRow("name of 1 MB") << QString(1 << 20, QLatin1Char('x')) + QStringLiteral(",常规,38,0");
}

void TestFontSpec::unusable()
{
    QFETCH(QString, text);
    QVERIFY(!FontSpec::parse(text));
}

void TestFontSpec::styleWordBothWays_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("word");
    QTest::newRow("regular") << false << false << "常规";
    QTest::newRow("bold") << true << false << "粗体";
    QTest::newRow("italic") << false << true << "斜体";
    QTest::newRow("bold italic") << true << true << "粗斜体";
}

void TestFontSpec::styleWordBothWays()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, word);
    QCOMPARE(FontSpec::styleWord(bold, italic), word);
    const std::optional<FontSpec> back =
        FontSpec::parse(FontSpec::compose(QStringLiteral("宋体"), word, QStringLiteral("12"), 0));
    QVERIFY(back);
    QCOMPARE(back->bold, bold);
    QCOMPARE(back->italic, italic);
}

void TestFontSpec::sizeText_data()
{
    QTest::addColumn<float>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 38.0f << "38";
    QTest::newRow("sixty") << 60.0f << "60";
    QTest::newRow("quarter") << 21.75f << "21.75";
    QTest::newRow("three quarters") << 38.25f << "38.25";
    QTest::newRow("big whole") << 99.75f << "99.75";
    QTest::newRow("tenth, single precision") << 10.1f << "10.1";
    QTest::newRow("scaled odd") << 57.3377f << "57.3377";
    // The text is the shortest decimal that converts back to the same float, without an exponent.
    // One third needs eight digits, 0.33333334, while 10.1f gives "10.1" and not the longer digits
    // of its double value.
    QTest::newRow("third") << 1.0f / 3.0f << "0.33333334";
    QTest::newRow("thousands, no exponent") << 1500.0f << "1500";
    QTest::newRow("tiny, no exponent") << 0.0625f << "0.0625";
    QTest::newRow("hundreds") << 120.0f << "120";
    QTest::newRow("small") << 0.5f << "0.5";
}

void TestFontSpec::sizeText()
{
    QFETCH(float, size);
    QFETCH(QString, text);
    QCOMPARE(FontSpec::sizeText(size), text);
    // Reading the text back must give the float exactly, so a size written by the settings window
    // survives a later load.
    QCOMPARE(text.toFloat(), size);
}

void TestFontSpec::compose()
{
    // The three texts go in exactly as typed; only the colour is formatted.
    QCOMPARE(FontSpec::compose(QStringLiteral("楷体"), QStringLiteral("常规"), QStringLiteral("38"), 0),
             QStringLiteral("楷体,常规,38,0"));
    QCOMPARE(FontSpec::compose(QStringLiteral(" 宋体"), QStringLiteral("粗 体"), QStringLiteral("abc"),
                               -2147483630),
             QStringLiteral(" 宋体,粗 体,abc,-2147483630"));
    // Empty texts keep their commas, so the result still has four fields.
    QCOMPARE(FontSpec::compose(QString(), QString(), QString(), 16711680), QStringLiteral(",,,16711680"));
}

void TestFontSpec::defaultsAreUsable()
{
    // The load falls back to these when a stored text cannot be applied, so they must parse.
    for (const QString& text :
         {settingFallback(SettingKey::TitleFont), settingFallback(SettingKey::DisplayFont),
          settingFallback(SettingKey::ResultListFont)})
        QVERIFY2(FontSpec::parse(text), qPrintable(text));
}

QTEST_GUILESS_MAIN(TestFontSpec)
#include "tst_fonttext.moc"
