#include "workbook/cell.h"
#include "workbook/detail.h"
#include "workbook/utf8.h"
#include "workbook/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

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

namespace {

// UTF-8 checked by an automaton whose table row for a byte holds, six bits per state, the state
// that byte leads to: a step is one shift and one mask, with no branch on the byte, which keeps
// text that mixes ASCII and Chinese at a steady pace. The states are the shift amounts.
enum : unsigned
{
    kAccept = 0, // between characters
    kError = 6,
    kTail1 = 12, // one continuation byte to come
    kTail2 = 18,
    kTail3 = 24,
    kAfterE0 = 30, // the next byte A0-BF (no overlong form)
    kAfterED = 36, // 80-9F (no surrogate)
    kAfterF0 = 42, // 90-BF (no overlong form)
    kAfterF4 = 48, // 80-8F (nothing past U+10FFFF)
};

struct Utf8Automaton
{
    std::uint64_t row[256] = {};
    constexpr void step(unsigned first, unsigned last, unsigned state, unsigned next)
    {
        for (unsigned b = first; b <= last; ++b)
            row[b] = (row[b] & ~(std::uint64_t{63} << state)) | std::uint64_t{next} << state;
    }
    constexpr Utf8Automaton()
    {
        for (std::uint64_t& r : row)
            for (unsigned state = 0; state <= kAfterF4; state += 6)
                r |= std::uint64_t{kError} << state;
        step(0x00, 0x7F, kAccept, kAccept);
        step(0xC2, 0xDF, kAccept, kTail1);
        step(0xE0, 0xE0, kAccept, kAfterE0);
        step(0xE1, 0xEC, kAccept, kTail2);
        step(0xED, 0xED, kAccept, kAfterED);
        step(0xEE, 0xEF, kAccept, kTail2);
        step(0xF0, 0xF0, kAccept, kAfterF0);
        step(0xF1, 0xF3, kAccept, kTail3);
        step(0xF4, 0xF4, kAccept, kAfterF4);
        step(0x80, 0xBF, kTail1, kAccept);
        step(0x80, 0xBF, kTail2, kTail1);
        step(0x80, 0xBF, kTail3, kTail2);
        step(0xA0, 0xBF, kAfterE0, kTail1);
        step(0x80, 0x9F, kAfterED, kTail1);
        step(0x90, 0xBF, kAfterF0, kTail2);
        step(0x80, 0x8F, kAfterF4, kTail2);
    }
};
constexpr Utf8Automaton kUtf8;

} // namespace

bool isUtf8(std::string_view s)
{
    const auto* const text = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t size = s.size();
    // Four stretches at once, each cut where a character starts: a step waits on the one before
    // in its own stretch only. A cut that finds no start within three bytes sits in four
    // continuation bytes, which no text has.
    std::size_t cut[5] = {0, 0, 0, 0, size};
    if (size >= 1024)
        for (int k = 1; k < 4; ++k) {
            std::size_t at = size / 4 * static_cast<std::size_t>(k);
            for (int step = 0; step < 3 && (text[at] & 0xC0) == 0x80; ++step)
                ++at;
            if ((text[at] & 0xC0) == 0x80)
                return false;
            cut[k] = at;
        }
    const std::size_t together =
        std::min({cut[1] - cut[0], cut[2] - cut[1], cut[3] - cut[2], cut[4] - cut[3]});
    const unsigned char* p0 = text + cut[0];
    const unsigned char* p1 = text + cut[1];
    const unsigned char* p2 = text + cut[2];
    const unsigned char* p3 = text + cut[3];
    std::uint64_t s0 = kAccept, s1 = kAccept, s2 = kAccept, s3 = kAccept;
    // The error state keeps: it is looked for once a block.
    for (std::size_t i = 0; i < together;) {
        for (const std::size_t stop = std::min(together, i + 4096); i < stop; ++i) {
            s0 = (kUtf8.row[p0[i]] >> s0) & 63;
            s1 = (kUtf8.row[p1[i]] >> s1) & 63;
            s2 = (kUtf8.row[p2[i]] >> s2) & 63;
            s3 = (kUtf8.row[p3[i]] >> s3) & 63;
        }
        if (s0 == kError || s1 == kError || s2 == kError || s3 == kError)
            return false;
    }
    const std::uint64_t states[4] = {s0, s1, s2, s3};
    for (int k = 0; k < 4; ++k) {
        std::uint64_t state = states[k];
        for (std::size_t i = cut[k] + together; i < cut[k + 1]; ++i)
            state = (kUtf8.row[text[i]] >> state) & 63;
        if (state != kAccept)
            return false;
    }
    return true;
}

} // namespace detail

} // namespace wb
