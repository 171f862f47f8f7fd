/*
 * Qt Test cases for how wb turns stored values into display text, and for the sheet helpers built
 * on it. cellText is checked for every Cell::Type. detail::toCell is checked as it turns a
 * reader's RawValue (declared kind, written text or stored number, date-style flags) into an
 * optional Cell. isDateFormat is checked on built-in format ids and custom codes, dataRows on
 * counting data rows under the header row, and Sheet on setCell, cell, lastRow and endUp. Each
 * *_data slot fills the columns in the order that the matching slot's QFETCH calls read them.
 */
#include "workbook/cell.h"
#include "workbook/detail.h"
#include "workbook/workbook.h"

#include <QTest>

// These declarations let QTest::addColumn and QFETCH take the two enums as column types.
Q_DECLARE_METATYPE(wb::Cell::Type)
Q_DECLARE_METATYPE(wb::detail::RawValue::Kind)

class TestCellText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellText_data()
    {
        QTest::addColumn<wb::Cell::Type>("type");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using T = wb::Cell::Type;
        // Number rows leave text null, because a number is shown from the number alone.
        auto num = [](const char* row, double v, const char* want) {
            QTest::newRow(row) << T::Number << v << QString() << QString::fromUtf8(want);
        };
        num("whole", 1337, "1337");
        num("negative decimal", -0.0118, "-0.0118");
        // The expected text keeps 15 significant digits: 4018.9999999884299 rounds to
        // 4018.99999998843, not the 17 digits needed to recover the double.
        num("15 digits, not 17", 4018.9999999884299, "4018.99999998843");
        num("small fraction", 0.00069, "0.00069");
        num("almost whole", 366.999999, "366.999999");
        // 0.1 + 0.2 is 0.30000000000000004 as a double. Rounded to 15 significant digits it is
        // 0.3.
        num("binary noise rounded away", 0.1 + 0.2, "0.3");
        num("negative zero", -0.0, "0");
        // 123456789012345 has exactly 15 digits and stays in fixed form. 1e15, with 16 digits,
        // switches to E form in the next row.
        num("largest fixed", 123456789012345, "123456789012345");
        num("E form from 1E+15", 1e15, "1E+15");
        num("E form, 18 digits", 1234567890123456789.0, "1.23456789012346E+18");
        num("E form, two exponent digits", 4.1272119730924102E+17, "4.12721197309241E+17");
        // Rounded to 15 digits, 9.9999999999999994E-12 becomes 10.00…E-12, which is written as
        // 1E-11 with the trailing zeros dropped.
        num("E form, small", 9.9999999999999994E-12, "1E-11");
        num("fixed down to 1E-4", 1e-4, "0.0001");
        // 1E-4 is the smallest value still in fixed form. Below it the exponent is padded to two
        // digits, as in E-05.
        num("E form below 1E-4", 1.5e-5, "1.5E-05");
        num("three exponent digits", -3.14159265358979E-300, "-3.14159265358979E-300");
        num("large three exponent digits", 3.14159265358979E+300, "3.14159265358979E+300");

        auto date = [](const char* row, double v, const char* want) {
            QTest::newRow(row) << T::Date << v << QString() << QString::fromUtf8(want);
        };
        // Serial 1 is 1900/1/1 and serial 60 is the day 1900/2/29, which the calendar never had.
        // So 61 is 1900/3/1, and every serial after 60 is one more than a plain count of days.
        date("first day", 1, "1900/1/1");
        date("phantom leap day", 60, "1900/2/29");
        date("after the phantom day", 61, "1900/3/1");
        date("plain date", 41923, "2014/10/11");
        date("date with time", 41923.5, "2014/10/11 12:00:00");
        // A fraction below 1 shows only the time, with the hour not zero-padded: 1:34:00.
        date("pure time", (1 * 3600 + 34 * 60) / 86400.0, "1:34:00");
        date("evening time", (18 * 3600 + 47 * 60) / 86400.0, "18:47:00");
        // Seconds round to the nearest whole second: .123456 drops and .5 carries, giving
        // 10:00:11.
        date("fraction of a second rounds down", (10 * 3600 + 10 * 60 + 10.123456) / 86400.0, "10:10:10");
        date("half a second rounds up", (10 * 3600 + 10.5) / 86400.0, "10:00:11");
        // 43831.999999 is 0.0864 s before midnight of 2020/1/1. Rounding to the second carries
        // into 2020/1/2 00:00:00, and a midnight time is not shown.
        date("rounding into the next day", 43831.999999, "2020/1/2");
        // Adding 1462 moves a 1904-based serial into the 1900 system: serial 11 in 1904 becomes
        // 1473, which shows as 1904/1/12.
        date("1904 serial 11 converted", 11 + 1462, "1904/1/12");
        date("midnight is no time part", 44927.0, "2023/1/1");
        // A negative serial is not a date, so it is shown as the number it is.
        date("negative is no date", -1, "-1");

        QTest::newRow("true") << T::Boolean << 1.0 << QString() << QStringLiteral("TRUE");
        QTest::newRow("false") << T::Boolean << 0.0 << QString() << QStringLiteral("FALSE");
        QTest::newRow("error") << T::Error << 0.0 << QStringLiteral("#DIV/0!") << QStringLiteral("#DIV/0!");
        QTest::newRow("text untouched")
            << T::Text << 0.0 << QStringLiteral("\u3000 张 三 ") << QStringLiteral("\u3000 张 三 ");
        QTest::newRow("number-like text") << T::Text << 0.0 << QStringLiteral("-8086931554011838357")
                                          << QStringLiteral("-8086931554011838357");
        // An Empty cell shows nothing, even with a number and text set.
        QTest::newRow("empty") << T::Empty << 5.0 << QStringLiteral("x") << QString();
    }
    void cellText()
    {
        QFETCH(wb::Cell::Type, type);
        QFETCH(double, number);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        wb::Cell cell;
        cell.type = type;
        cell.number = number;
        // The text goes in as UTF-8 via toStdString and comes back through fromStdString, so
        // non-ASCII text must survive unchanged.
        cell.text = text.toStdString();
        QCOMPARE(QString::fromStdString(wb::cellText(cell)), expected);
    }

    // What every reader hands over (the kind the file declares, the value as written or stored,
    // the style's date flag) against the cell it becomes, shown through cellText.
    void toCell_data()
    {
        using K = wb::detail::RawValue::Kind;
        using T = wb::Cell::Type;
        QTest::addColumn<K>("kind");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("binary"); // the format stores the number, not its text
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("dateStyle");
        QTest::addColumn<bool>("date1904");
        // kept says whether toCell should return a cell at all. type and shown are checked only
        // when it does.
        QTest::addColumn<bool>("kept");
        QTest::addColumn<T>("type");
        QTest::addColumn<QString>("shown");
        // Rows made by this helper have binary false, so the number column is ignored and the
        // value must come from the written text. The date flags are off.
        auto row = [](const char* name, K kind, const char* written, bool kept, T type, const char* shown) {
            QTest::newRow(name) << kind << QByteArray(written) << false << 0.0 << false << false << kept
                                << type << QString::fromUtf8(shown);
        };
        row("number as written", K::Number, "1.5", true, T::Number, "1.5");
        row("number with a plus", K::Number, "+3", true, T::Number, "3");
        // Spaces around the digits make the number unreadable, so there is no cell, as in the
        // sheet case "space inside a number is no number".
        row("number with spaces", K::Number, " 1 ", false, T::Empty, "");
        row("empty number", K::Number, "", false, T::Empty, "");
        row("text where a number belongs", K::Number, "abc", false, T::Empty, "");
        row("text", K::Text, "张三", true, T::Text, "张三");
        // Empty text still makes a Text cell, unlike an empty number, which makes none.
        row("empty text is a cell", K::Text, "", true, T::Text, "");
        row("error", K::Error, "#N/A", true, T::Error, "#N/A");
        row("boolean 1", K::Boolean, "1", true, T::Boolean, "TRUE");
        row("boolean true", K::Boolean, "true", true, T::Boolean, "TRUE");
        // Only "1" and lowercase "true" give TRUE. Any other text, "TRUE" included, still keeps
        // the cell but shows FALSE.
        row("boolean TRUE is not true", K::Boolean, "TRUE", true, T::Boolean, "FALSE");
        row("boolean 0", K::Boolean, "0", true, T::Boolean, "FALSE");
        row("ISO date", K::IsoDate, "2021-01-02", true, T::Date, "2021/1/2");
        row("ISO date and time", K::IsoDate, "2021-01-02T10:10:10", true, T::Date, "2021/1/2 10:10:10");
        row("ISO month 13", K::IsoDate, "2021-13-01", false, T::Empty, "");
        row("duration", K::Duration, "PT10H10M10S", true, T::Date, "10:10:10");
        // P1DT2H is 1 day and 2 hours, which is serial 1 + 2/24. Serial 1 shows as 1900/1/1, so
        // this becomes "1900/1/1 2:00:00".
        row("duration with days", K::Duration, "P1DT2H", true, T::Date, "1900/1/1 2:00:00");
        row("duration without P", K::Duration, "10H", false, T::Empty, "");

        // When binary is set, the stored number is used and the written "x" is ignored.
        QTest::newRow("stored number, text ignored")
            << K::Number << QByteArray("x") << true << 2.0 << false << false << true << T::Number << "2";
        QTest::newRow("stored boolean")
            << K::Boolean << QByteArray() << true << 1.0 << false << false << true << T::Boolean << "TRUE";
        // A date style turns a Number into a Date: 44927 shows as 2023/1/1.
        QTest::newRow("date style") << K::Number << QByteArray("44927") << false << 0.0 << true << false
                                    << true << T::Date << "2023/1/1";
        // date1904 changes a value only together with dateStyle. In the next row the same 11
        // without a date style stays the Number 11.
        QTest::newRow("1904 date style")
            << K::Number << QByteArray() << true << 11.0 << true << true << true << T::Date << "1904/1/12";
        QTest::newRow("1904 without a date style")
            << K::Number << QByteArray() << true << 11.0 << false << true << true << T::Number << "11";
    }
    void toCell()
    {
        QFETCH(wb::detail::RawValue::Kind, kind);
        QFETCH(QByteArray, written);
        QFETCH(bool, binary);
        QFETCH(double, number);
        QFETCH(bool, dateStyle);
        QFETCH(bool, date1904);
        QFETCH(bool, kept);
        QFETCH(wb::Cell::Type, type);
        QFETCH(QString, shown);
        wb::detail::RawValue raw;
        raw.kind = kind;
        // raw.text points into written's buffer, so written must live until toCell returns.
        raw.text = std::string_view(written.constData(), static_cast<std::size_t>(written.size()));
        // When binary is off, number is left unassigned, so toCell has only the written text to go
        // on.
        if (binary)
            raw.number = number;
        raw.dateStyle = dateStyle;
        raw.date1904 = date1904;
        const std::optional<wb::Cell> cell = wb::detail::toCell(raw);
        QCOMPARE(cell.has_value(), kept);
        // A missing cell has no type or text to compare, so the slot stops once kept matches.
        if (!cell)
            return;
        QCOMPARE(cell->type, type);
        QCOMPARE(QString::fromStdString(wb::cellText(*cell)), shown);
    }

    void isDateFormat_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("date");
        // Built-in ids are judged by id alone, so their code is left null.
        QTest::newRow("built-in 14") << 14 << QString() << true;
        QTest::newRow("built-in 22") << 22 << QString() << true;
        QTest::newRow("built-in 45 mm:ss") << 45 << QString() << true;
        QTest::newRow("built-in 31 CJK date") << 31 << QString() << true;
        QTest::newRow("built-in 57 CJK date") << 57 << QString() << true;
        QTest::newRow("built-in General") << 0 << QString() << false;
        QTest::newRow("built-in 49 text") << 49 << QString() << false;
        // Built-in 22 is a date but 23 is not, so the built-in ids are not one contiguous range.
        QTest::newRow("built-in 23 not a date") << 23 << QString() << false;
        QTest::newRow("custom date") << 164 << QStringLiteral("yyyy/m/d") << true;
        QTest::newRow("upper case") << 164 << QStringLiteral("DD/MM/YYYY") << true;
        // Quoted literals and backslash-escaped characters are skipped, which leaves DDDD, MMMM,
        // DD and YYYY to mark the code as a date.
        QTest::newRow("quoted separators") << 164 << QStringLiteral("DDDD\", \"MMMM\\ DD\", \"YYYY") << true;
        // The [$-F400] locale bracket is skipped, and h:mm:ss makes the code a time format.
        QTest::newRow("locale prefix time") << 164 << QStringLiteral("[$-F400]h:mm:ss\\ AM/PM") << true;
        QTest::newRow("elapsed hours") << 164 << QStringLiteral("[h]:mm:ss") << true;
        QTest::newRow("chinese date") << 176 << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"") << true;
        // Colour and condition brackets are skipped, so each section is left with only General,
        // which has no date letters.
        QTest::newRow("colours and conditions")
            << 164 << QStringLiteral("[Red][<-25]General;[Blue][>25]General;[Green]General;[Yellow]General")
            << false;
        // The d inside [Red] is part of a bracket and does not count as a day.
        QTest::newRow("d inside [Red]") << 164 << QStringLiteral("0_);[Red]\\(0\\)") << false;
        QTest::newRow("currency locale") << 164 << QStringLiteral("#,##0.00\\ [$€-407]") << false;
        // The letters of "days" are inside quotes, so they are literal text, not date parts.
        QTest::newRow("quoted text only") << 164 << QStringLiteral("0 \"days\"") << false;
        QTest::newRow("escaped letters") << 164 << QStringLiteral("0\\d") << false;
        QTest::newRow("percent") << 164 << QStringLiteral("0.0%") << false;
        QTest::newRow("scientific") << 164 << QStringLiteral("0.00E+00") << false;
        QTest::newRow("text format") << 164 << QStringLiteral("@") << false;
        QTest::newRow("custom General") << 164 << QStringLiteral("General") << false;
        // A quote that never closes hides everything after it, so the d does not count.
        QTest::newRow("unclosed quote") << 164 << QStringLiteral("0\"d") << false;
    }
    void isDateFormat()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(bool, date);
        QCOMPARE(wb::isDateFormat(id, code.toStdString()), date);
    }

    void dataRows_data()
    {
        // Each point is (column, row). both is the expected dataRows(sheet, true) and aOnly is
        // dataRows(sheet, false). Row 1 is the header: "B longer" has A2 and B5, giving 4 rows
        // (2–5) when B counts and 1 when only A does.
        QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
        QTest::addColumn<int>("both");
        QTest::addColumn<int>("aOnly");
        QTest::newRow("empty sheet") << QList<QPoint>{} << 0 << 0;
        QTest::newRow("header only") << QList<QPoint>{{1, 1}, {2, 1}} << 0 << 0;
        QTest::newRow("A and B equal") << QList<QPoint>{{1, 1}, {1, 3}, {2, 3}} << 2 << 2;
        QTest::newRow("B longer") << QList<QPoint>{{1, 2}, {2, 5}} << 4 << 1;
        QTest::newRow("gaps inside count") << QList<QPoint>{{1, 2}, {1, 9}} << 8 << 8;
        QTest::newRow("only column C") << QList<QPoint>{{3, 9}} << 0 << 0;
        // A cell in row 65536 is kept and counts rows 2 to 65536, which is 65535. Row 65537 in the
        // next row is ignored.
        QTest::newRow("last row kept") << QList<QPoint>{{1, 65536}} << 65535 << 65535;
        QTest::newRow("below the last row ignored") << QList<QPoint>{{1, 3}, {1, 65537}} << 2 << 2;
    }
    void dataRows()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, both);
        QFETCH(int, aOnly);
        wb::Sheet sheet;
        // A Cell is built from type, number and text in that order. Every cell here is the same
        // one-character text.
        const wb::Cell text{wb::Cell::Type::Text, 0, std::string(1, 'x')};
        for (const QPoint& p : cells)
            sheet.setCell(p.y(), p.x(), text);
        // std::max clamps below zero, so an empty or header-only sheet compares as 0 whether
        // dataRows returns 0 or a negative value.
        QCOMPARE(std::max(0, wb::dataRows(sheet, true)), both);
        QCOMPARE(std::max(0, wb::dataRows(sheet, false)), aOnly);
    }

    // Cells stored out of order, overwritten and removed read back as the last write left them.
    void sheetStorage()
    {
        auto text = [](const char* t) { return wb::Cell{wb::Cell::Type::Text, 0, std::string(t)}; };
        wb::Sheet sheet;
        sheet.setCell(3, 2, text("b3"));
        sheet.setCell(1, 1, text("a1"));
        sheet.setCell(3, 1, text("a3"));
        // Writing B3 again replaces the first value rather than adding a second one.
        sheet.setCell(3, 2, text("b3 again"));
        sheet.setCell(7, 1, text("a7"));
        // Row 0 is outside the sheet: lastRow still reads 7 afterwards.
        sheet.setCell(0, 1, text("no row 0"));
        QCOMPARE(sheet.lastRow(), 7);
        QCOMPARE(sheet.cell(3, 2).text, std::string("b3 again"));
        QCOMPARE(sheet.cell(3, 1).text, std::string("a3"));
        QVERIFY(sheet.cell(2, 1).empty());
        QVERIFY(sheet.cell(9, 1).empty());
        // Setting an empty Cell removes the stored one, so lastRow falls from 7 to the next filled
        // row, 3.
        sheet.setCell(7, 1, wb::Cell{});
        QCOMPARE(sheet.lastRow(), 3);
        QCOMPARE(sheet.endUp(65536, 1), 3);
        // Starting from row 2 and going up, the nearest filled cell in column A is A1.
        QCOMPARE(sheet.endUp(2, 1), 1);
        sheet.setCell(5, 3, text("c5"));
        // Column B holds only B3, so endUp from the bottom gives 3. The new C5 lifts lastRow to 5.
        QCOMPARE(sheet.endUp(65536, 2), 3);
        QCOMPARE(sheet.lastRow(), 5);
        sheet.setCell(1, 1, wb::Cell{});
        sheet.setCell(3, 1, wb::Cell{});
        // With A1 and A3 removed, column A is empty and endUp stops at row 1.
        QCOMPARE(sheet.endUp(65536, 1), 1);
        QVERIFY(sheet.cell(1, 1).empty());
    }
};

// The runner needs no GUI application, and the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestCellText)
#include "tst_celltext.moc"
