// Comma-separated text: UTF-8 (with or without BOM), else GB18030 as Chinese editions of
// spreadsheet programs save it.

#include "workbook/detail.h"

#include <algorithm>

namespace wb::detail {

namespace {

// The bytes that end a plain run of a field: a quote, a comma, a line end, and the NUL after the
// text (which std::string guarantees), so that the scan needs no bounds check of its own.
struct StopTable
{
    bool stop[256] = {};
    constexpr StopTable()
    {
        for (const char c : {'"', ',', '\r', '\n', '\0'})
            stop[static_cast<unsigned char>(c)] = true;
    }
};
constexpr StopTable kStops;

// The end of the plain run at p: the first quote, comma or line end, or end.
const char* plainEnd(const char* p, const char* end)
{
    for (;;) {
        while (!kStops.stop[static_cast<unsigned char>(*p)])
            ++p;
        if (*p != '\0' || p >= end)
            return p;
        ++p; // a NUL inside the text is text
    }
}

// A field that holds quotes, from its start to the comma or line end after it: quoted parts keep
// commas and line ends, "" inside them is one quote, and a quote outside them opens one. Returns
// where the field ends.
const char* quotedField(const char* p, const char* end, std::string& out)
{
    bool quoted = false;
    while (p < end) {
        if (quoted) {
            const auto* close =
                static_cast<const char*>(std::memchr(p, '"', static_cast<std::size_t>(end - p)));
            if (!close) {
                out.append(p, end);
                return end;
            }
            out.append(p, close);
            if (close + 1 < end && close[1] == '"') {
                out += '"';
                p = close + 2;
            } else {
                quoted = false;
                p = close + 1;
            }
        } else if (*p == '"') {
            quoted = true;
            ++p;
        } else {
            const char* stop = plainEnd(p, end);
            out.append(p, stop);
            p = stop;
            if (p < end && *p != '"')
                return p;
        }
    }
    return end;
}

// The CRs and LFs in text, eight bytes a step, counted until there are enough: one more than
// that bounds the rows (a CR LF counts twice, a line end inside quotes too). A tall file's rows
// past the last one kept are never read, so their line ends need no counting either.
std::size_t lineEnds(std::string_view text, std::size_t enough)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    // 1 in each byte of x that is zero, 0 in the others.
    const auto zeroBytes = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7) >> 7; };
    std::size_t count = 0, i = 0;
    for (std::uint64_t word; i + 8 <= text.size() && count < enough; i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        // The byte sums gather in the top byte.
        count += ((zeroBytes(word ^ ('\n' * kOnes)) + zeroBytes(word ^ ('\r' * kOnes))) * kOnes) >> 56;
    }
    for (; i < text.size() && count < enough; ++i)
        count += text[i] == '\n' || text[i] == '\r';
    return count;
}

} // namespace

ReadResult readCsv(const std::string& data, const ReadLimits& limits)
{
    std::string converted;
    std::string_view text(data);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (!isUtf8(text)) {
        converted = fromCodePage(text, 936);
        text = converted;
    }
    Sheet sheet;
    CellBudget budget{limits.maxCells, limits.maxTextBytes};
    // Room for as many cells as can be kept, so that they are not moved while they grow: a field
    // takes two bytes at least ("a,"), and only so many columns of so many rows are kept.
    const auto columns = static_cast<std::uint64_t>(std::max(limits.maxColumn - limits.firstColumn + 1, 0));
    const auto maxRows = static_cast<std::size_t>(std::max(limits.maxRow, 0));
    const std::uint64_t rows = std::min(lineEnds(text, maxRows) + 1, maxRows);
    const std::uint64_t room =
        std::min<std::uint64_t>({text.size() / 2 + 1, limits.maxCells, rows * columns});
    sheet.reserveCells(static_cast<std::size_t>(room));
    // Both strings end in a NUL past the view, which stops every plain run.
    const char* p = text.data();
    const char* const end = p + text.size();
    int row = 1, col = 1;
    std::string field; // a field with quotes, put together
    for (;;) {
        // One field, up to its comma or line end: most are a plain run taken as it stands.
        const char* stop = plainEnd(p, end);
        std::string_view value(p, static_cast<std::size_t>(stop - p));
        if (stop < end && *stop == '"') {
            field.assign(p, stop);
            stop = quotedField(stop, end, field);
            value = field;
        }
        if (!value.empty() && row <= limits.maxRow && col <= limits.maxColumn && col >= limits.firstColumn) {
            if (!budget.takeText(value.size()) || !budget.take())
                return failure(ReadError::TooLarge);
            Cell& cell = sheet.addCell(row, col);
            cell.type = Cell::Type::Text;
            cell.text.append(value);
        }
        if (stop >= end)
            break;
        p = stop + 1;
        if (*stop == ',') {
            ++col;
            continue;
        }
        if (*stop == '\r' && p < end && *p == '\n')
            ++p;
        ++row, col = 1;
        if (row > limits.maxRow)
            break; // the rest is never read
    }
    Workbook book;
    sheet.name = "Sheet1";
    sheet.settle();
    book.sheets.push_back(std::move(sheet));
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace wb::detail
