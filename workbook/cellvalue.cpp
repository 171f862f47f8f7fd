/*
 * Turns a RawValue read from sheet markup into a Cell, choosing the cell type from the raw kind
 * and converting text forms: ISO dates to serials, durations to day counts, number text to
 * doubles. A nullopt result means the value could not be read. Boolean and number kinds may
 * already carry a parsed number, which is used before the text. Number kinds with a date style
 * become Date cells, shifted by 1462 days for 1904 workbooks so their serials are in the 1900
 * system that Cell expects.
 */
#include "workbook/detail.h"

namespace wb::detail {

std::optional<Cell> toCell(const RawValue& raw)
{
    Cell cell;
    switch (raw.kind) {
    case RawValue::Kind::Text:
        cell.type = Cell::Type::Text;
        cell.text = raw.text;
        return cell;
    case RawValue::Kind::Error:
        cell.type = Cell::Type::Error;
        cell.text = raw.text;
        return cell;
    case RawValue::Kind::Boolean:
        cell.type = Cell::Type::Boolean;
        // A parsed number counts as true when nonzero; otherwise only the text "1" or "true" gives
        // 1, and anything else, "0", "false" or empty, gives 0.
        cell.number = raw.number                                ? (*raw.number != 0 ? 1 : 0)
                      : (raw.text == "1" || raw.text == "true") ? 1
                                                                : 0;
        return cell;
    case RawValue::Kind::IsoDate:
        // The type is set only after the conversion succeeds, so a failure leaves no half-built
        // Date cell.
        if (!isoToSerial(raw.text, cell.number))
            return std::nullopt;
        cell.type = Cell::Type::Date;
        return cell;
    case RawValue::Kind::Duration:
        // A duration becomes a Date cell, so PT6H is 6 / 24 = 0.25 days and cellText shows it as
        // 6:00:00.
        if (!durationDays(raw.text, cell.number))
            return std::nullopt;
        cell.type = Cell::Type::Date;
        return cell;
    case RawValue::Kind::Number:
        // An already parsed number is used as is; text is only parsed when there is none.
        if (raw.number)
            cell.number = *raw.number;
        else if (!parseNumber(raw.text, cell.number))
            return std::nullopt;
        cell.type = Cell::Type::Number;
        if (raw.dateStyle) {
            cell.type = Cell::Type::Date;
            // The 1904 system starts 1462 days later.
            if (raw.date1904)
                cell.number += 1462;
        }
        return cell;
    }
    return std::nullopt;
}

bool isoToSerial(std::string_view s, double& out)
{
    int y = 0, m = 0, d = 0;
    // Reads exactly the given number of digits, moving i past them, and fails at the end of the
    // text or on a non-digit.
    auto num = [&](std::size_t& i, int digits, int& v) {
        v = 0;
        for (int k = 0; k < digits; ++k, ++i) {
            if (i >= s.size() || s[i] < '0' || s[i] > '9')
                return false;
            v = v * 10 + (s[i] - '0');
        }
        return true;
    };
    std::size_t i = 0;
    // The date part must be four, two and two digits with dashes between, month 1 to 12 and day 1
    // to 31.
    if (!num(i, 4, y) || i >= s.size() || s[i++] != '-' || !num(i, 2, m) || i >= s.size() || s[i++] != '-' ||
        !num(i, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    double serial = serialFromCivil(y, m, d);
    // The time part is optional, and any text after the parts read is ignored.
    if (i < s.size() && s[i] == 'T') {
        ++i;
        int h = 0, mi = 0, sec = 0;
        if (!num(i, 2, h) || i >= s.size() || s[i++] != ':' || !num(i, 2, mi))
            return false;
        double frac = 0;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!num(i, 2, sec))
                return false;
            // The fraction is read as "0" plus the dot and its digits, so "05.5" seconds gives sec
            // 5 and frac 0.5.
            if (i < s.size() && s[i] == '.') {
                std::size_t j = i;
                while (j + 1 < s.size() && s[j + 1] >= '0' && s[j + 1] <= '9')
                    ++j;
                double f = 0;
                if (parseNumber(std::string("0") + std::string(s.substr(i, j - i + 1)), f))
                    frac = f;
            }
        }
        // For T06:30:00 this adds (6 * 3600 + 30 * 60) / 86400 = 23400 / 86400, about 0.2708 of a
        // day.
        serial += (h * 3600 + mi * 60 + sec + frac) / 86400.0;
    }
    out = serial;
    return true;
}

// Reads an ISO 8601 duration such as "P1DT12H" into days: 1 + 12 / 24 = 1.5; a leading '-' negates
// the total.
bool durationDays(std::string_view s, double& out)
{
    bool negative = false;
    if (!s.empty() && s.front() == '-')
        negative = true, s.remove_prefix(1);
    if (s.empty() || s.front() != 'P')
        return false;
    double days = 0;
    bool inTime = false;
    std::size_t i = 1;
    while (i < s.size()) {
        if (s[i] == 'T') {
            inTime = true;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.'))
            ++j;
        // Every number must be followed by a unit letter; a number ending the text fails.
        if (j == i || j >= s.size())
            return false;
        double v = 0;
        if (!parseNumber(s.substr(i, j - i), v))
            return false;
        switch (s[j]) {
        case 'D':
            days += v;
            break;
        case 'H':
            days += v / 24;
            break;
        case 'M':
            // M before T means months, counted as 30 days; after T it means minutes.
            days += inTime ? v / 1440 : v * 30;
            break;
        case 'S':
            days += v / 86400;
            break;
        case 'Y':
            days += v * 365;
            break;
        default:
            // Any other unit letter, such as W for weeks, makes the whole duration unreadable.
            return false;
        }
        i = j + 1;
    }
    out = negative ? -days : days;
    return true;
}

} // namespace wb::detail
