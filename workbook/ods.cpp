// .ods: OpenDocument spreadsheets (content.xml of the zip package), read in one pass of the
// scanner: document-content > body > spreadsheet > table > rows > cells.

#include "workbook/detail.h"
#include "workbook/xmlscan.h"
#include "workbook/zip.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace wb::detail {

namespace {

using Event = XmlScanner::Event;

// An attribute value as a view: decoded into buf when it holds a reference or a line end.
std::string_view attrValue(std::string_view raw, std::string& buf)
{
    if (std::none_of(raw.begin(), raw.end(), [](char c) { return c == '&' || c == '\r'; }))
        return raw;
    buf.clear();
    XmlScanner::appendDecoded(buf, raw);
    return buf;
}

// A repeat count; 1 when it is none. Counts are summed along a row and down a table, so they are
// held to 2^30, more than any sheet has rows or columns: a larger one, however many digits it
// has, reads the same.
long long repeatOf(std::string_view v)
{
    constexpr long long kMost = 1ll << 30;
    long long r = 1;
    const char* end = v.data() + v.size();
    const auto [p, ec] = std::from_chars(v.data(), end, r);
    if (p != end || v.empty() || v[0] == '-')
        return 1;
    if (ec == std::errc::result_out_of_range)
        return kMost;
    return ec == std::errc() && r >= 1 ? std::min(r, kMost) : 1;
}

// The first attribute of the start tag just read with this local name; the first one counts, as
// it does for every reader of the format.
bool attribute(XmlScanner& x, std::string_view local, std::string& out)
{
    std::string_view an, av;
    std::string decoded;
    while (x.nextAttribute(an, av))
        if (an == local) {
            out.assign(attrValue(av, decoded));
            return true;
        }
    return false;
}

// ODF collapses runs of white space inside a paragraph to one space; <text:s> stands for
// spaces that are kept. Text without white space (most names) goes in whole.
void appendCollapsed(std::string& out, std::string_view s, bool& lastSpace)
{
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    if (!s.empty() &&
        std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        out.append(s);
        lastSpace = false;
        return;
    }
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        while (i < s.size() && !white(s[i]))
            ++i;
        if (i > start) {
            out.append(s.substr(start, i - start));
            lastSpace = false;
        }
        for (; i < s.size() && white(s[i]); ++i) {
            if (!lastSpace)
                out += ' ';
            lastSpace = true;
        }
    }
}

// A table-cell's attributes that say what it holds, copied out of the scanner.
struct CellTag
{
    long long span = 1;
    bool haveStringValue = false;
    std::string type;
    std::string value; // the attribute that carries the value for the type
    std::string stringValue;
};

class OdsReader
{
public:
    // The first table's cells get room for cellsHint of them at first.
    OdsReader(const ReadLimits& limits, std::size_t cellsHint)
        : m_limits(limits), m_budget{limits.maxCells, limits.maxTextBytes}, m_cellsHint(cellsHint)
    {
    }

    ReadError scan(XmlScanner& x, Workbook& book);

private:
    enum class Step
    {
        Go,
        RowLimit,
        Malformed,
        TooLarge,
    };
    bool findChild(XmlScanner& x, std::string_view local);
    ReadError tables(XmlScanner& x, Workbook& book);
    Step table(XmlScanner& x, Sheet& sheet);
    Step rows(XmlScanner& x, Sheet& sheet, long long& row);
    Step tableRow(XmlScanner& x, Sheet& sheet, long long& row);
    void cellTag(XmlScanner& x, CellTag& tag);
    bool cellText(XmlScanner& x, std::string& out, bool& any);
    bool paragraph(XmlScanner& x, std::string& out);
    std::optional<Cell> cell(XmlScanner& x, bool& ok);

    ReadLimits m_limits;
    CellBudget m_budget;
    std::size_t m_cellsHint;
    CellTag m_tag; // reused, so that its strings keep their room from cell to cell
    std::string m_text;
    std::string m_cellText;
};

// Reads on to the next element that starts right inside the element at depth; false once that
// element has ended, or on broken markup (broken is then true).
bool nextChild(XmlScanner& x, std::size_t depth, bool& broken)
{
    for (;;) {
        const Event e = x.next();
        if (e == Event::Error || e == Event::Done) {
            broken = true;
            return false;
        }
        if (e == Event::End && x.depth() < depth)
            return false;
        if (e == Event::Start && x.depth() == depth + 1)
            return true;
    }
}

// Reads on to the first child, named local, of the element just started; false when it ends
// without one or the markup is broken.
bool OdsReader::findChild(XmlScanner& x, std::string_view local)
{
    const std::size_t depth = x.depth();
    for (;;) {
        const Event e = x.next();
        if (e == Event::Start && x.depth() == depth + 1 && x.localName() == local)
            return true;
        if ((e == Event::End && x.depth() < depth) || e == Event::Error || e == Event::Done)
            return false;
    }
}

ReadError OdsReader::scan(XmlScanner& x, Workbook& book)
{
    Event e;
    do
        e = x.next();
    while (e == Event::Text);
    if (e != Event::Start || x.localName() != "document-content" || !findChild(x, "body") ||
        !findChild(x, "spreadsheet"))
        return ReadError::Corrupt;
    return tables(x, book);
}

// The tables of the spreadsheet element just started; what follows its end tag is not read.
ReadError OdsReader::tables(XmlScanner& x, Workbook& book)
{
    const std::size_t depth = x.depth();
    bool broken = false;
    while (nextChild(x, depth, broken)) {
        if (x.localName() != "table") {
            if (!x.skipTo(x.depth()))
                return ReadError::Corrupt;
            continue;
        }
        Sheet sheet;
        sheet.reserveCells(std::exchange(m_cellsHint, 0));
        attribute(x, "name", sheet.name);
        switch (table(x, sheet)) {
        case Step::Go:
            break;
        case Step::Malformed:
        case Step::RowLimit:
            return ReadError::Corrupt;
        case Step::TooLarge:
            return ReadError::TooLarge;
        }
        sheet.settle();
        book.sheets.push_back(std::move(sheet));
    }
    return broken ? ReadError::Corrupt : ReadError::None;
}

// The rows of the table just started; past the last row read, the rest of the table is only
// walked over, for the tables after it.
OdsReader::Step OdsReader::table(XmlScanner& x, Sheet& sheet)
{
    const std::size_t depth = x.depth();
    long long row = 0;
    const Step step = rows(x, sheet, row);
    if (step == Step::RowLimit)
        return x.skipTo(depth) ? Step::Go : Step::Malformed;
    return step;
}

// Rows of a table, also inside header-row, row-group and rows wrappers.
OdsReader::Step OdsReader::rows(XmlScanner& x, Sheet& sheet, long long& row)
{
    const std::size_t depth = x.depth();
    bool broken = false;
    while (nextChild(x, depth, broken)) {
        const std::string_view name = x.localName();
        Step step = Step::Go;
        if (name == "table-row")
            step = tableRow(x, sheet, row);
        else if (name == "table-header-rows" || name == "table-row-group" || name == "table-rows")
            step = rows(x, sheet, row);
        else if (!x.skipTo(x.depth()))
            step = Step::Malformed;
        if (step != Step::Go)
            return step;
        if (row > m_limits.maxRow)
            return Step::RowLimit;
    }
    return broken ? Step::Malformed : Step::Go;
}

OdsReader::Step OdsReader::tableRow(XmlScanner& x, Sheet& sheet, long long& row)
{
    const std::size_t depth = x.depth();
    std::string repeat;
    const long long repeatRows = attribute(x, "number-rows-repeated", repeat) ? repeatOf(repeat) : 1;
    const long long first = row + 1;
    row += repeatRows;
    if (first > m_limits.maxRow)
        return x.skipTo(depth) ? Step::Go : Step::Malformed;
    // Repeats of empty rows are only counted; a repeated row with values stands for that many
    // rows of data, up to the last row we keep.
    const long long last = std::min<long long>(row, m_limits.maxRow);
    long long col = 0;
    bool broken = false;
    while (nextChild(x, depth, broken)) {
        const std::string_view name = x.localName();
        const bool covered = name == "covered-table-cell";
        if (!covered && name != "table-cell") {
            if (!x.skipTo(x.depth()))
                return Step::Malformed;
            continue;
        }
        cellTag(x, m_tag);
        const long long firstCol = std::max<long long>(col + 1, m_limits.firstColumn);
        col += m_tag.span;
        const long long lastCol = std::min<long long>(col, m_limits.maxColumn);
        if (covered || firstCol > lastCol) {
            if (!x.skipTo(x.depth()))
                return Step::Malformed;
            continue;
        }
        bool ok = true;
        std::optional<Cell> value = cell(x, ok);
        if (!ok)
            return Step::Malformed;
        if (!value)
            continue;
        for (long long rr = first; rr <= last; ++rr) {
            for (long long cc = firstCol; cc <= lastCol; ++cc) {
                if (!m_budget.take(*value))
                    return Step::TooLarge;
                // Each repeat a copy, the last one (the only one, mostly) the value itself.
                Cell& stored = sheet.addCell(static_cast<int>(rr), static_cast<int>(cc));
                if (rr == last && cc == lastCol)
                    stored = std::move(*value);
                else
                    stored = *value;
            }
        }
    }
    return broken ? Step::Malformed : Step::Go;
}

void OdsReader::cellTag(XmlScanner& x, CellTag& tag)
{
    tag.span = 1;
    tag.haveStringValue = false;
    tag.type.clear();
    tag.value.clear();
    bool haveSpan = false, haveType = false;
    bool haveValue = false, haveDate = false, haveTime = false, haveBoolean = false;
    std::string date, time, boolean;
    std::string_view an, av;
    // Every attribute that may carry the value is kept until the type says which one counts.
    while (x.nextAttribute(an, av)) {
        if (an == "number-columns-repeated" && !haveSpan) {
            haveSpan = true;
            tag.span = repeatOf(attrValue(av, m_text));
        } else if (an == "value-type" && !haveType) {
            haveType = true;
            tag.type.assign(attrValue(av, m_text));
        } else if (an == "value" && !haveValue) {
            haveValue = true;
            tag.value.assign(attrValue(av, m_text));
        } else if (an == "date-value" && !haveDate) {
            haveDate = true;
            date.assign(attrValue(av, m_text));
        } else if (an == "time-value" && !haveTime) {
            haveTime = true;
            time.assign(attrValue(av, m_text));
        } else if (an == "boolean-value" && !haveBoolean) {
            haveBoolean = true;
            boolean.assign(attrValue(av, m_text));
        } else if (an == "string-value" && !tag.haveStringValue) {
            tag.haveStringValue = true;
            tag.stringValue.assign(attrValue(av, m_text));
        }
    }
    if (tag.type == "date")
        tag.value = std::move(date);
    else if (tag.type == "time")
        tag.value = std::move(time);
    else if (tag.type == "boolean")
        tag.value = std::move(boolean);
}

// The value of the table-cell just started, its content read up to its end tag; ok false on
// broken markup.
std::optional<Cell> OdsReader::cell(XmlScanner& x, bool& ok)
{
    const std::string_view type = m_tag.type;
    RawValue raw;
    raw.text = m_tag.value;
    if (type == "float" || type == "percentage" || type == "currency")
        raw.kind = RawValue::Kind::Number;
    else if (type == "date")
        raw.kind = RawValue::Kind::IsoDate;
    else if (type == "time")
        raw.kind = RawValue::Kind::Duration;
    else if (type == "boolean")
        raw.kind = RawValue::Kind::Boolean;
    else
        raw.kind = RawValue::Kind::Text;
    if (raw.kind != RawValue::Kind::Text) {
        ok = x.skipTo(x.depth());
        return ok ? toCell(raw) : std::nullopt;
    }
    // Strings, and text without a declared type.
    std::string& text = m_cellText;
    text.clear();
    bool any = false;
    ok = cellText(x, text, any);
    if (!ok)
        return std::nullopt;
    if (!any && type == "string" && m_tag.haveStringValue) {
        text = m_tag.stringValue;
        any = true;
    }
    if (!any)
        return std::nullopt;
    raw.text = text;
    return toCell(raw);
}

// The paragraphs (<text:p>) of the cell just started, one line each.
bool OdsReader::cellText(XmlScanner& x, std::string& out, bool& any)
{
    const std::size_t depth = x.depth();
    bool broken = false;
    while (nextChild(x, depth, broken)) {
        if (x.localName() != "p") {
            if (!x.skipTo(x.depth()))
                return false;
            continue;
        }
        if (any)
            out += '\n';
        any = true;
        // Most paragraphs are plain text, taken with their end tag at once.
        std::string_view plain;
        if (x.textOnly(plain)) {
            bool lastSpace = false;
            appendCollapsed(out, plain, lastSpace);
            continue;
        }
        if (!paragraph(x, out))
            return false;
    }
    return !broken;
}

// The text of the paragraph just started: spans and links give their text, <text:s>, <tab> and
// <line-break> stand for what they name, annotations, notes and ruby text are no part of it.
bool OdsReader::paragraph(XmlScanner& x, std::string& out)
{
    const std::size_t depth = x.depth();
    bool lastSpace = false;
    for (;;) {
        const Event e = x.next();
        if (e == Event::Error || e == Event::Done)
            return false;
        if (e == Event::End && x.depth() < depth)
            return true;
        if (e == Event::Text) {
            // CDATA is no text of an OpenDocument paragraph.
            if (x.cdata())
                continue;
            if (x.plainText()) {
                appendCollapsed(out, x.rawText(), lastSpace);
            } else {
                m_text.clear();
                x.appendText(m_text);
                appendCollapsed(out, m_text, lastSpace);
            }
            continue;
        }
        if (e != Event::Start)
            continue;
        const std::string_view name = x.localName();
        if (name == "s") {
            std::string count;
            const auto n = static_cast<std::uint64_t>(
                std::min<long long>(attribute(x, "c", count) ? repeatOf(count) : 1, 1 << 16));
            // A few bytes of markup make 64 KB of spaces: the text grows no further than one
            // byte past what the budget leaves, enough for storing the cell to refuse it.
            if (out.size() <= m_budget.textLeft) {
                const std::uint64_t room = m_budget.textLeft - out.size();
                out.append(static_cast<std::size_t>(n <= room ? n : room + 1), ' ');
            }
            lastSpace = false;
        } else if (name == "tab") {
            out += '\t';
            lastSpace = false;
        } else if (name == "line-break") {
            out += '\n';
            lastSpace = false;
        } else if (name != "annotation" && name != "note" && name != "ruby-text") {
            continue; // span, a, ruby-base, ...: their text counts
        }
        if (!x.skipTo(x.depth()))
            return false;
    }
}

} // namespace

ReadResult readOds(const std::string& path, const ReadLimits& limits, const Streaming& streaming)
{
    ZipArchive zip(path);
    if (!zip.isOpen())
        return failure(ReadError::Corrupt);
    std::string manifest;
    // An encrypted package keeps its manifest readable and says so there.
    if (zip.read("META-INF/manifest.xml", manifest,
                 std::min<std::uint64_t>(limits.maxInflatedBytes, 32u << 20)) == ReadError::None &&
        manifest.find("encryption-data") != std::string::npos)
        return failure(ReadError::Encrypted);
    ScannedPart part;
    if (const ReadError e = part.open(zip, "content.xml", limits.maxInflatedBytes, streaming);
        e != ReadError::None)
        return failure(e == ReadError::NotFound ? ReadError::Corrupt : e, "content.xml");
    // A cell takes some 50 bytes of XML at least, and only so many rows and columns are kept: the
    // first table of a part inflated whole (the one the name list reads) gets room for that many,
    // so that its cells are not moved around while they grow.
    std::size_t cellsHint = 0;
    if (part.whole()) {
        const auto columns =
            static_cast<std::uint64_t>(std::max(limits.maxColumn - limits.firstColumn + 1, 0));
        cellsHint = static_cast<std::size_t>(std::min<std::uint64_t>(
            {part.inflated() / 48, static_cast<std::uint64_t>(std::max(limits.maxRow, 0)) * columns,
             limits.maxCells}));
    }
    Workbook book;
    OdsReader reader(limits, cellsHint);
    if (const ReadError e = reader.scan(part.scanner(), book); e != ReadError::None)
        return failure(e == ReadError::Corrupt ? part.failure() : e,
                       e == ReadError::TooLarge ? "" : "content.xml");
    if (book.sheets.empty())
        return failure(ReadError::NoWorksheet);
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace wb::detail
