// .ods: OpenDocument spreadsheets (content.xml of the zip package).

#include "workbook/detail.h"
#include "workbook/xml.h"
#include "workbook/zip.h"

#include <charconv>

namespace wb::detail {

namespace {

long long repeatOf(const pugi::xml_node& n, const char* attr)
{
    const char* v = attrLocal(n, attr).value();
    long long r = 1;
    const char* end = v + std::strlen(v);
    auto [p, ec] = std::from_chars(v, end, r);
    return (ec == std::errc() && p == end && r >= 1) ? r : 1;
}

// ODF collapses runs of white space inside a paragraph to one space; <text:s> stands for
// spaces that are kept.
void appendCollapsed(std::string& out, const char* s, bool& lastSpace)
{
    for (; *s; ++s) {
        const char c = *s;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!lastSpace)
                out += ' ';
            lastSpace = true;
        } else {
            out += c;
            lastSpace = false;
        }
    }
}

void paragraphText(const pugi::xml_node& node, std::string& out, bool& lastSpace)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            appendCollapsed(out, c.value(), lastSpace);
            continue;
        }
        if (c.type() != pugi::node_element)
            continue;
        const char* name = localName(c.name());
        if (std::strcmp(name, "s") == 0) {
            const long long n = std::min<long long>(repeatOf(c, "c"), 1 << 16);
            out.append(static_cast<std::size_t>(n), ' ');
            lastSpace = false;
        } else if (std::strcmp(name, "tab") == 0) {
            out += '\t';
            lastSpace = false;
        } else if (std::strcmp(name, "line-break") == 0) {
            out += '\n';
            lastSpace = false;
        } else if (std::strcmp(name, "annotation") == 0 || std::strcmp(name, "note") == 0 ||
                   std::strcmp(name, "ruby-text") == 0) {
            continue;
        } else {
            paragraphText(c, out, lastSpace); // span, a, ruby-base, ...
        }
    }
}

// "PT10H10M10.123456S" or "P1DT2H": a duration as a fraction of days.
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
            days += inTime ? v / 1440 : v * 30;
            break;
        case 'S':
            days += v / 86400;
            break;
        case 'Y':
            days += v * 365;
            break;
        default:
            return false;
        }
        i = j + 1;
    }
    out = negative ? -days : days;
    return true;
}

bool cellValue(const pugi::xml_node& c, Cell& cell)
{
    const std::string_view type = attrLocal(c, "value-type").value();
    if (type == "float" || type == "percentage" || type == "currency") {
        cell.type = Cell::Type::Number;
        return parseNumber(attrLocal(c, "value").value(), cell.number);
    }
    if (type == "date") {
        cell.type = Cell::Type::Date;
        return isoDateToSerial(attrLocal(c, "date-value").value(), cell.number);
    }
    if (type == "time") {
        cell.type = Cell::Type::Date;
        return durationDays(attrLocal(c, "time-value").value(), cell.number);
    }
    if (type == "boolean") {
        cell.type = Cell::Type::Boolean;
        const std::string_view v = attrLocal(c, "boolean-value").value();
        cell.number = (v == "true" || v == "1") ? 1 : 0;
        return true;
    }
    // Strings, and text without a declared type.
    bool any = false;
    for (pugi::xml_node p = c.first_child(); p; p = p.next_sibling()) {
        if (p.type() != pugi::node_element || !isLocal(p, "p"))
            continue;
        if (any)
            cell.text += '\n';
        bool lastSpace = false;
        paragraphText(p, cell.text, lastSpace);
        any = true;
    }
    if (!any && type == "string") {
        if (const pugi::xml_attribute sv = attrLocal(c, "string-value")) {
            cell.text = sv.value();
            any = true;
        }
    }
    cell.type = Cell::Type::Text;
    return any;
}

class OdsReader
{
public:
    explicit OdsReader(const ReadLimits& limits)
        : m_limits(limits), m_budget{limits.maxCells, limits.maxTextBytes}
    {
    }

    // Rows of a table, also inside header-row, row-group and rows wrappers.
    bool rows(const pugi::xml_node& parent, Sheet& sheet, long long& row)
    {
        for (pugi::xml_node r = parent.first_child(); r; r = r.next_sibling()) {
            if (r.type() != pugi::node_element)
                continue;
            const char* name = localName(r.name());
            if (std::strcmp(name, "table-row") == 0) {
                if (!tableRow(r, sheet, row))
                    return false;
            } else if (std::strcmp(name, "table-header-rows") == 0 ||
                       std::strcmp(name, "table-row-group") == 0 || std::strcmp(name, "table-rows") == 0) {
                if (!rows(r, sheet, row))
                    return false;
            }
            if (row > m_limits.maxRow)
                return true;
        }
        return true;
    }

    bool overBudget = false;

private:
    bool tableRow(const pugi::xml_node& r, Sheet& sheet, long long& row)
    {
        const long long repeat = repeatOf(r, "number-rows-repeated");
        const long long first = row + 1;
        row += repeat;
        if (first > m_limits.maxRow)
            return true;
        // Repeats of empty rows are only counted; a repeated row with values stands for that
        // many rows of data, up to the last row we keep.
        const long long last = std::min<long long>(row, m_limits.maxRow);
        long long col = 0;
        for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const char* name = localName(c.name());
            const bool covered = std::strcmp(name, "covered-table-cell") == 0;
            if (!covered && std::strcmp(name, "table-cell") != 0)
                continue;
            const long long span = repeatOf(c, "number-columns-repeated");
            const long long firstCol = col + 1;
            col += span;
            if (covered || firstCol > m_limits.maxColumn)
                continue;
            Cell cell;
            if (!cellValue(c, cell))
                continue;
            const long long lastCol = std::min<long long>(col, m_limits.maxColumn);
            for (long long rr = first; rr <= last; ++rr) {
                for (long long cc = firstCol; cc <= lastCol; ++cc) {
                    if (!m_budget.take(cell)) {
                        overBudget = true;
                        return false;
                    }
                    sheet.setCell(static_cast<int>(rr), static_cast<int>(cc), cell);
                }
            }
        }
        return true;
    }

    ReadLimits m_limits;
    CellBudget m_budget;
};

} // namespace

ReadResult readOds(const std::string& path, const ReadLimits& limits)
{
    ZipArchive zip(path);
    if (!zip.isOpen())
        return failure(ReadError::Corrupt);
    std::string xml;
    // An encrypted package keeps its manifest readable and says so there.
    if (zip.read("META-INF/manifest.xml", xml, std::min<std::uint64_t>(limits.maxInflatedBytes, 32u << 20)) ==
            ReadError::None &&
        xml.find("encryption-data") != std::string::npos)
        return failure(ReadError::Encrypted);
    if (const ReadError e = zip.read("content.xml", xml, limits.maxInflatedBytes); e != ReadError::None)
        return failure(e == ReadError::NotFound ? ReadError::Corrupt : e, "content.xml");
    if (hasDoctype(xml))
        return failure(ReadError::Corrupt, "content.xml");
    // Spaces between the runs of a paragraph are text.
    const unsigned flags = (kParseFlags & ~pugi::parse_ws_pcdata_single) | pugi::parse_ws_pcdata;
    const std::string_view view(xml);

    // document-content > body > spreadsheet > table: found by walking tags, and each table's rows
    // parsed in slices of whole elements, so that no tree of the whole part is ever built.
    auto find = [&](std::size_t from, const char* local, ElementSpan& out) {
        bool found = false;
        const bool ok = forEachChild(
            view, from,
            [&](const ElementSpan& e) {
                if (std::strcmp(localName(std::string(e.qname).c_str()), local) != 0)
                    return true;
                out = e;
                found = true;
                return false;
            },
            true);
        return ok && found;
    };
    ElementSpan root, body, spreadsheet;
    if (!find(0, "document-content", root) || !find(root.contentBegin, "body", body) ||
        !find(body.contentBegin, "spreadsheet", spreadsheet))
        return failure(ReadError::Corrupt, "content.xml");

    Workbook book;
    OdsReader reader(limits);
    pugi::xml_document doc;
    bool corrupt = false, tooLarge = false;
    constexpr std::size_t kSlice = 256 * 1024;
    const bool ok = forEachChild(view, spreadsheet.contentBegin, [&](const ElementSpan& table) {
        if (std::strcmp(localName(std::string(table.qname).c_str()), "table") != 0)
            return true;
        Sheet sheet;
        // The name sits in the start tag: parse a copy of it as an empty element.
        std::string tag(view.substr(table.begin, table.contentBegin - table.begin));
        if (tag.size() >= 2 && tag[tag.size() - 2] != '/')
            tag.insert(tag.size() - 1, "/");
        if (!parseInPlace(doc, tag, flags)) {
            corrupt = true;
            return false;
        }
        sheet.name = attrLocal(doc.document_element(), "name").value();
        long long row = 0;
        std::size_t sliceBegin = table.contentBegin, sliceEnd = table.contentBegin;
        auto flush = [&]() {
            if (!parseFragment(doc, xml, sliceBegin, sliceEnd, flags)) {
                corrupt = true;
                return false;
            }
            if (!reader.rows(doc, sheet, row)) {
                tooLarge = true;
                return false;
            }
            sliceBegin = sliceEnd;
            return true;
        };
        if (table.contentEnd > table.contentBegin) {
            const bool walked =
                forEachChild(view.substr(0, table.contentEnd), table.contentBegin, [&](const ElementSpan& e) {
                    sliceEnd = e.end;
                    return sliceEnd - sliceBegin < kSlice || flush();
                });
            if (!walked)
                corrupt = true;
            if (corrupt || tooLarge || (sliceEnd > sliceBegin && !flush()))
                return false;
        }
        sheet.settle();
        book.sheets.push_back(std::move(sheet));
        return true;
    });
    if (tooLarge)
        return failure(ReadError::TooLarge);
    if (!ok || corrupt)
        return failure(ReadError::Corrupt, "content.xml");
    if (book.sheets.empty())
        return failure(ReadError::NoWorksheet);
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace wb::detail
