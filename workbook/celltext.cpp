#include "workbook/cell.h"
#include "workbook/detail.h"
#include "workbook/utf8.h"
#include "workbook/workbook.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace wb {

namespace {

std::string numberText(double v)
{
    if (std::isnan(v) || std::isinf(v))
        return "#NUM!";
    if (v == 0)
        return "0"; // also -0, which the sheet shows as 0
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    return buf;
}

// Civil date of a day count since 1970-01-01 (Howard Hinnant's algorithm).
void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

long long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

const long long kEpoch = daysFromCivil(1899, 12, 30); // serial 0 for serials from 61 on

std::string dateText(double serial)
{
    // Beyond 9999-12-31 or negative the sheet shows no date; keep the number.
    if (!(serial >= 0) || serial >= 2958466)
        return numberText(serial);
    const long long seconds = std::llround(serial * 86400.0);
    const long long days = seconds / 86400;
    const int secs = static_cast<int>(seconds % 86400);
    char buf[48];
    const int h = secs / 3600, mi = secs / 60 % 60, s = secs % 60;
    if (days == 0) {
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", h, mi, s);
        return buf;
    }
    int y, m, d;
    if (days == 60) { // the day that 1900 never had, but the 1900 date system counts
        y = 1900, m = 2, d = 29;
    } else {
        civilFromDays(kEpoch + days + (days < 60 ? 1 : 0), y, m, d);
    }
    if (secs == 0)
        std::snprintf(buf, sizeof buf, "%04d/%d/%d", y, m, d);
    else
        std::snprintf(buf, sizeof buf, "%04d/%d/%d %d:%02d:%02d", y, m, d, h, mi, s);
    return buf;
}

} // namespace

std::string cellText(const Cell& cell)
{
    switch (cell.type) {
    case Cell::Type::Empty:
        return {};
    case Cell::Type::Number:
        return numberText(cell.number);
    case Cell::Type::Date:
        return dateText(cell.number);
    case Cell::Type::Boolean:
        return cell.number != 0 ? "TRUE" : "FALSE";
    case Cell::Type::Text:
    case Cell::Type::Error:
        return cell.text;
    }
    return {};
}

bool isDateFormat(int id, std::string_view code)
{
    if (code.empty())
        return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
               (id >= 50 && id <= 58);
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        switch (c) {
        case '"': {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end;
            break;
        }
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is literal, padding or fill
            break;
        case '[': {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                return false;
            // [h], [mm], [ss] are elapsed times; colours, conditions and locales are not dates.
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
            break;
        }
        case 'y':
        case 'Y':
        case 'm':
        case 'M':
        case 'd':
        case 'D':
        case 'h':
        case 'H':
        case 's':
        case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace detail {

ReadResult failure(ReadError error, std::string detail)
{
    ReadResult r;
    r.error = error;
    r.detail = std::move(detail);
    return r;
}

double serialFromCivil(int year, int month, int day)
{
    const long long days = daysFromCivil(year, month, day) - kEpoch;
    return static_cast<double>(days < 61 ? days - 1 : days);
}

bool parseNumber(std::string_view text, double& out)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isUtf8(std::string_view s)
{
    return decodeUtf8(s, [](std::uint32_t) {});
}

} // namespace detail

} // namespace wb
