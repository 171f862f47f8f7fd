// .xlsx / .xlsm (transitional and Strict Open XML).

#include "workbook/detail.h"
#include "workbook/xml.h"
#include "workbook/xmlscan.h"
#include "workbook/zip.h"

#include <charconv>
#include <map>
#include <optional>
#include <vector>

namespace wb::detail {

namespace {

struct Rel
{
    std::string type;
    std::string target; // resolved to a part name
};

std::string dirOf(const std::string& part)
{
    const std::size_t slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// A relationship target resolved against the folder of its source part.
std::string resolve(const std::string& baseDir, std::string target)
{
    std::string path = target.starts_with('/') ? target.substr(1) : baseDir + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        const std::string seg = path.substr(start, slash - start);
        if (seg == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Excel's _xHHHH_ escapes for characters that XML cannot carry.
void unescapeOoxml(std::string& s)
{
    if (s.find("_x") == std::string::npos)
        return;
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned cp = 0;
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::from_chars(s.data() + i + 2, s.data() + i + 6, cp, 16).ptr == s.data() + i + 6) {
            appendUtf8(out, cp);
            i += 7;
        } else {
            out += s[i++];
        }
    }
    s = std::move(out);
}

// The text of the element whose start tag the scanner just read, up to its end tag: its own
// character data, CDATA sections included, without that of elements inside it.
bool elementText(XmlScanner& x, std::string& out)
{
    std::string_view plain;
    if (x.textOnly(plain)) {
        out.assign(plain);
        return true;
    }
    out.clear();
    const std::size_t depth = x.depth();
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Text:
            if (x.depth() == depth)
                x.appendText(out);
            break;
        case XmlScanner::Event::End:
            if (x.depth() < depth)
                return true;
            break;
        case XmlScanner::Event::Start:
            break;
        default:
            return false;
        }
    }
}

// The value of a string item (<si>, <is>) whose start tag the scanner just read: its own <t>,
// or its runs' <t> joined; phonetic runs (<rPh>) are a reading aid, not part of the value.
bool stringItem(XmlScanner& x, std::string& out, std::string& buf)
{
    const std::size_t depth = x.depth();
    bool insideRun = false;
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Start: {
            const std::size_t d = x.depth();
            const std::string_view name = x.localName();
            // <t> directly in the item, or in a run (<r>) of it.
            if (name == "t" && (d == depth + 1 || (d == depth + 2 && insideRun))) {
                if (!elementText(x, buf))
                    return false;
                out += buf;
            } else if (d == depth + 1) {
                insideRun = name == "r";
            }
            break;
        }
        case XmlScanner::Event::End:
            if (x.depth() < depth) {
                unescapeOoxml(out);
                return true;
            }
            break;
        case XmlScanner::Event::Text:
            break;
        default:
            return false;
        }
    }
}

// "AB12" -> column 28, row 12; false when it is no cell reference.
bool parseRef(std::string_view s, int& col, int& row)
{
    long long c = 0, r = 0;
    std::size_t i = 0;
    while (i < s.size() && ((s[i] >= 'A' && s[i] <= 'Z') || (s[i] >= 'a' && s[i] <= 'z'))) {
        c = c * 26 + ((s[i] | 0x20) - 'a' + 1);
        if (c > 1 << 24)
            return false;
        ++i;
    }
    if (i == 0)
        return false;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        r = r * 10 + (s[i] - '0');
        if (r > 1 << 30)
            return false;
        ++i;
    }
    if (i != s.size())
        return false;
    col = static_cast<int>(c);
    row = i == digits ? 0 : static_cast<int>(r);
    return true;
}

// A decimal integer as from_chars reads it ("-3", not "+3" or " 3"). Row numbers and string
// indices are read for every cell: the common short unsigned case is done by hand.
bool parseInt(std::string_view s, long long& out)
{
    if (!s.empty() && s.size() <= 18 && s[0] != '-') {
        long long v = 0;
        for (const char c : s) {
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return true;
    }
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

// An attribute value as a view: decoded into buf when it holds a reference.
std::string_view attrValue(std::string_view raw, std::string& buf)
{
    if (raw.find('&') == std::string_view::npos)
        return raw;
    buf.clear();
    XmlScanner::appendDecoded(buf, raw);
    return buf;
}

bool parseInt(const char* s, long long& out)
{
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

// The shared-string table: every text in one buffer, so that a million short strings cost
// their bytes and an offset each rather than a string object each.
class SharedStrings
{
public:
    void reserve(std::size_t n) { m_ends.reserve(n); }
    void add(std::string_view text)
    {
        m_text.append(text);
        m_ends.push_back(m_text.size());
    }
    std::size_t size() const { return m_ends.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text).substr(begin, m_ends[i] - begin);
    }

private:
    std::string m_text;
    std::vector<std::size_t> m_ends;
};

// A <c> element of a sheet, copied out of the scanner.
struct CellXml
{
    enum class Type : std::uint8_t
    {
        Number,
        SharedString,
        FormulaString,
        InlineString,
        Boolean,
        Error,
        IsoDate,
    };
    int row = 0;
    int column = 0;
    Type type = Type::Number;
    long long style = -1;
    bool haveValue = false;
    bool formula = false;
    bool haveInline = false;
    std::string value;
    std::string inlineText;
};

CellXml::Type cellType(std::string_view t)
{
    if (t == "s")
        return CellXml::Type::SharedString;
    if (t == "str")
        return CellXml::Type::FormulaString;
    if (t == "inlineStr")
        return CellXml::Type::InlineString;
    if (t == "b")
        return CellXml::Type::Boolean;
    if (t == "e")
        return CellXml::Type::Error;
    if (t == "d")
        return CellXml::Type::IsoDate;
    return CellXml::Type::Number;
}

class XlsxReader
{
public:
    XlsxReader(const std::string& path, const ReadLimits& limits, const Streaming& streaming)
        : m_zip(path), m_limits(limits),
          m_streaming(streaming), m_budget{limits.maxCells, limits.maxTextBytes},
          m_inflateLeft(limits.maxInflatedBytes > UINT64_MAX / 2 ? UINT64_MAX : 2 * limits.maxInflatedBytes)
    {
    }

    ReadResult run();

private:
    // Parts parsed as one tree (relationships, workbook, styles) cost some ten times their size
    // in memory; real ones stay far below this.
    ReadError indexPart(const std::string& name, std::string& out) const
    {
        const ReadError e =
            m_zip.read(name, out, std::min({m_limits.maxInflatedBytes, kIndexPartCap, m_inflateLeft}));
        if (e == ReadError::None)
            spend(out.size());
        return e;
    }
    // The whole package shares one budget as well: a sheet list naming one large part a hundred
    // times, or a hundred parts each just under the cap, kept the reader inflating for minutes
    // from a file of a few hundred kilobytes.
    void spend(std::uint64_t bytes) const { m_inflateLeft -= std::min(bytes, m_inflateLeft); }
    std::uint64_t partCap() const { return std::min(m_limits.maxInflatedBytes, m_inflateLeft); }

    static constexpr std::uint64_t kIndexPartCap = 32u << 20;
    // The largest shared-string table (as its header declares it) that is checked to its end.
    static constexpr std::uint64_t kCheckedStringsBytes = 16u << 20;
    std::map<std::string, Rel> rels(const std::string& source) const;
    ReadResult fail(ReadError e, const std::string& partName) const
    {
        return failure(e == ReadError::NotFound ? ReadError::Corrupt : e, partName);
    }
    ReadError readStyles(const std::string& name);
    ReadError readSharedStrings(const std::string& name);
    bool resolveSharedStrings(Sheet& sheet);
    ReadError scanSharedStrings(XmlScanner& x, bool checkRest);
    ReadError readSheet(const std::string& name, Sheet& sheet);
    ReadError scanSheet(XmlScanner& x, Sheet& sheet);
    enum class RowsEnd
    {
        Closed,   // the end of sheetData
        RowLimit, // a row past the last one read
        Malformed,
        TooLarge,
    };
    RowsEnd sheetRows(XmlScanner& x, Sheet& sheet);
    RowsEnd row(XmlScanner& x, int rowNum, Sheet& sheet);
    void cellAttributes(XmlScanner& x, int rowNum, int& column, CellXml& cell);
    bool cellContent(XmlScanner& x, CellXml& cell);
    std::optional<Cell> cellOf(CellXml& xml);
    bool kept(int row, int column) const
    {
        return row >= 1 && row <= m_limits.maxRow && column >= m_limits.firstColumn &&
               column <= m_limits.maxColumn;
    }

    ZipArchive m_zip;
    ReadLimits m_limits;
    Streaming m_streaming;
    CellBudget m_budget;
    mutable std::uint64_t m_inflateLeft;
    bool m_date1904 = false;
    std::vector<bool> m_dateStyle;
    SharedStrings m_strings;
    // The highest shared-string index a kept cell refers to; -1 for none.
    long long m_lastString = -1;
    std::string m_attrBuf;
    std::string m_textBuf;
    CellXml m_cell; // reused, so that its strings keep their room from cell to cell
};

std::map<std::string, Rel> XlsxReader::rels(const std::string& source) const
{
    std::map<std::string, Rel> out;
    const std::string dir = dirOf(source);
    const std::string name = dir + "_rels/" + source.substr(dir.size()) + ".rels";
    std::string xml;
    pugi::xml_document doc;
    if (indexPart(name, xml) != ReadError::None || !parseInPlace(doc, xml))
        return out;
    for (pugi::xml_node r : doc.document_element().children()) {
        if (!isLocal(r, "Relationship"))
            continue;
        const std::string mode = attrLocal(r, "TargetMode").value();
        if (mode == "External")
            continue;
        out[attrLocal(r, "Id").value()] =
            Rel{attrLocal(r, "Type").value(), resolve(dir, attrLocal(r, "Target").value())};
    }
    return out;
}

ReadError XlsxReader::readStyles(const std::string& name)
{
    std::string xml;
    const ReadError e = indexPart(name, xml);
    if (e == ReadError::NotFound)
        return ReadError::None; // no styles: nothing is a date
    if (e != ReadError::None)
        return e;
    pugi::xml_document doc;
    if (!parseInPlace(doc, xml))
        return ReadError::Corrupt;
    const pugi::xml_node root = doc.document_element();
    std::map<long long, std::string> custom;
    for (pugi::xml_node f : childLocal(root, "numFmts").children()) {
        long long id = 0;
        if (isLocal(f, "numFmt") && parseInt(attrLocal(f, "numFmtId").value(), id))
            custom[id] = attrLocal(f, "formatCode").value();
    }
    for (pugi::xml_node xf : childLocal(root, "cellXfs").children()) {
        if (!isLocal(xf, "xf"))
            continue;
        long long id = 0;
        bool date = false;
        if (parseInt(attrLocal(xf, "numFmtId").value(), id)) {
            const auto it = custom.find(id);
            date = it != custom.end() ? isDateFormat(static_cast<int>(id), it->second)
                                      : isDateFormat(static_cast<int>(id), {});
        }
        m_dateStyle.push_back(date);
    }
    return ReadError::None;
}

ReadError XlsxReader::readSharedStrings(const std::string& name)
{
    ScannedPart part;
    if (const ReadError e = part.open(m_zip, name, partCap(), m_streaming); e != ReadError::None)
        return e == ReadError::NotFound ? ReadError::None : e;
    // Past the last string a kept cell refers to, a table that fits in memory whole is still
    // checked; a larger one is left unread, as the rows past the last one kept are: checking it
    // would inflate it all, some 30 MB for a sheet of a million rows, to keep 2 MB of it.
    const ReadError e = scanSharedStrings(part.scanner(), part.declared() <= kCheckedStringsBytes);
    spend(part.inflated());
    return e == ReadError::Corrupt ? part.failure() : e;
}

ReadError XlsxReader::scanSharedStrings(XmlScanner& x, bool checkRest)
{
    std::string item;
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Done:
            return ReadError::None;
        case XmlScanner::Event::Error:
            return ReadError::Corrupt;
        case XmlScanner::Event::Start:
            if (x.depth() == 1) {
                // The declared count only sizes the table, and only so far: a lie costs little.
                std::string_view an, av;
                long long n = 0;
                while (x.nextAttribute(an, av))
                    if (an == "uniqueCount" && parseInt(av, n) && n > 0)
                        m_strings.reserve(static_cast<std::size_t>(std::min<long long>(n, 1 << 16)));
            } else if (x.depth() == 2 && x.localName() == "si") {
                // Past the last string a kept cell refers to, the items are only checked.
                if (static_cast<long long>(m_strings.size()) > m_lastString) {
                    if (!checkRest)
                        return ReadError::None;
                    if (!x.skipTo(x.depth()))
                        return ReadError::Corrupt;
                    break;
                }
                item.clear();
                if (!stringItem(x, item, m_textBuf))
                    return ReadError::Corrupt;
                m_strings.add(item);
            }
            break;
        default:
            break;
        }
    }
}

// Gives the cells that refer to the shared-string table their text; a cell whose index the
// table does not reach is dropped. False when the texts go over the budget.
bool XlsxReader::resolveSharedStrings(Sheet& sheet)
{
    bool fits = true;
    sheet.forEachStored([&](Cell& cell) {
        if (cell.sharedString < 0 || !fits)
            return;
        const auto idx = static_cast<std::size_t>(cell.sharedString);
        if (idx >= m_strings.size()) {
            cell = Cell{};
            return;
        }
        const std::string_view text = m_strings[idx];
        fits = m_budget.takeText(text.size());
        cell.text = text;
    });
    return fits;
}

ReadError XlsxReader::readSheet(const std::string& name, Sheet& sheet)
{
    ScannedPart part;
    if (const ReadError e = part.open(m_zip, name, partCap(), m_streaming); e != ReadError::None)
        return e;
    // A cell takes some 20 bytes of XML at least ("<c r="A1"><v>1</v></c>"): a sheet inflated
    // whole is sized from its part, so that it is not moved around while it grows.
    if (part.whole())
        sheet.reserveCells(
            static_cast<std::size_t>(std::min<std::uint64_t>(part.inflated() / 48, m_budget.left)));
    const ReadError e = scanSheet(part.scanner(), sheet);
    spend(part.inflated());
    return e == ReadError::Corrupt ? part.failure() : e;
}

ReadError XlsxReader::scanSheet(XmlScanner& x, Sheet& sheet)
{
    using Event = XmlScanner::Event;
    // Only the first sheetData counts; the rest of the document is only checked.
    bool dataSeen = false;
    for (;;) {
        const Event ev = x.next();
        if (ev == Event::Done)
            return ReadError::None;
        if (ev == Event::Error)
            return ReadError::Corrupt;
        if (ev != Event::Start || dataSeen || x.localName() != "sheetData")
            continue;
        dataSeen = true;
        switch (sheetRows(x, sheet)) {
        case RowsEnd::Closed:
            break;
        case RowsEnd::RowLimit:
            return ReadError::None; // nothing below is ever read: the rest stays packed
        case RowsEnd::Malformed:
            return ReadError::Corrupt;
        case RowsEnd::TooLarge:
            return ReadError::TooLarge;
        }
    }
}

// The rows of the sheetData element whose start tag the scanner just read.
XlsxReader::RowsEnd XlsxReader::sheetRows(XmlScanner& x, Sheet& sheet)
{
    using Event = XmlScanner::Event;
    const std::size_t dataDepth = x.depth();
    int rowNum = 0;
    for (;;) {
        const Event ev = x.next();
        if (ev == Event::Error || ev == Event::Done)
            return RowsEnd::Malformed;
        if (ev == Event::End && x.depth() < dataDepth)
            return RowsEnd::Closed;
        if (ev != Event::Start || x.depth() != dataDepth + 1 || x.localName() != "row")
            continue;
        std::string_view an, av;
        long long rn = 0;
        bool haveRow = false;
        while (x.nextAttribute(an, av))
            if (an == "r")
                haveRow = parseInt(attrValue(av, m_attrBuf), rn) && rn > 0 && rn <= (1 << 30);
        rowNum = haveRow ? static_cast<int>(rn) : rowNum + 1;
        if (rowNum > m_limits.maxRow)
            return RowsEnd::RowLimit;
        if (const RowsEnd end = row(x, rowNum, sheet); end != RowsEnd::Closed)
            return end;
    }
}

// The cells of the row element whose start tag the scanner just read, up to its end tag.
XlsxReader::RowsEnd XlsxReader::row(XmlScanner& x, int rowNum, Sheet& sheet)
{
    using Event = XmlScanner::Event;
    const std::size_t rowDepth = x.depth();
    int column = 0;
    for (;;) {
        const Event ev = x.next();
        if (ev == Event::Error || ev == Event::Done)
            return RowsEnd::Malformed;
        if (ev == Event::End && x.depth() < rowDepth)
            return RowsEnd::Closed;
        if (ev != Event::Start || x.depth() != rowDepth + 1 || x.localName() != "c")
            continue;
        CellXml& xml = m_cell;
        cellAttributes(x, rowNum, column, xml);
        if (!kept(xml.row, xml.column)) {
            if (!x.skipTo(x.depth()))
                return RowsEnd::Malformed;
            continue;
        }
        if (!cellContent(x, xml))
            return RowsEnd::Malformed;
        std::optional<Cell> cell = cellOf(xml);
        if (!cell)
            continue;
        if (!m_budget.take(*cell))
            return RowsEnd::TooLarge;
        sheet.setCell(xml.row, xml.column, std::move(*cell));
    }
}

// The position, type and style of a cell; a cell without a usable reference follows the one
// before it in its row.
void XlsxReader::cellAttributes(XmlScanner& x, int rowNum, int& column, CellXml& cell)
{
    bool haveRef = false;
    int refCol = 0, refRow = 0;
    cell.type = CellXml::Type::Number;
    cell.style = -1;
    std::string_view an, av;
    while (x.nextAttribute(an, av)) {
        if (an == "r") {
            haveRef = parseRef(attrValue(av, m_attrBuf), refCol, refRow);
        } else if (an == "t") {
            cell.type = cellType(attrValue(av, m_attrBuf));
        } else if (an == "s") {
            long long s = -1;
            cell.style = parseInt(attrValue(av, m_attrBuf), s) ? s : -1;
        }
    }
    cell.row = rowNum;
    if (haveRef) {
        column = refCol;
        if (refRow > 0)
            cell.row = refRow;
    } else {
        ++column;
    }
    cell.column = column;
}

// The cell's children: its value, formula and inline string.
bool XlsxReader::cellContent(XmlScanner& x, CellXml& cell)
{
    using Event = XmlScanner::Event;
    cell.haveValue = cell.formula = cell.haveInline = false;
    const std::size_t cellDepth = x.depth();
    for (;;) {
        const Event ev = x.next();
        if (ev == Event::Error || ev == Event::Done)
            return false;
        if (ev == Event::End && x.depth() < cellDepth)
            return true;
        if (ev != Event::Start || x.depth() != cellDepth + 1)
            continue;
        const std::string_view name = x.localName();
        if (name == "v") {
            cell.haveValue = true;
            if (!elementText(x, cell.value))
                return false;
        } else if (name == "f") {
            cell.formula = true;
        } else if (name == "is") {
            cell.haveInline = true;
            cell.inlineText.clear();
            if (!stringItem(x, cell.inlineText, m_textBuf))
                return false;
        }
    }
}

std::optional<Cell> XlsxReader::cellOf(CellXml& xml)
{
    RawValue raw;
    raw.text = xml.value;
    switch (xml.type) {
    case CellXml::Type::SharedString: {
        // The text is filled in once the table is read (resolveSharedStrings).
        long long idx = -1;
        if (!xml.haveValue || !parseInt(xml.value, idx) || idx < 0 || idx > INT32_MAX)
            return std::nullopt;
        raw.kind = RawValue::Kind::Text;
        raw.text = {};
        std::optional<Cell> cell = toCell(raw);
        cell->sharedString = static_cast<std::int32_t>(idx);
        m_lastString = std::max(m_lastString, idx);
        return cell;
    }
    case CellXml::Type::FormulaString:
        if (!xml.haveValue && !xml.formula)
            return std::nullopt;
        raw.kind = RawValue::Kind::Text;
        if (xml.haveValue)
            unescapeOoxml(xml.value);
        raw.text = xml.haveValue ? std::string_view(xml.value) : std::string_view();
        return toCell(raw);
    case CellXml::Type::InlineString:
        if (!xml.haveInline)
            return std::nullopt;
        raw.kind = RawValue::Kind::Text;
        raw.text = xml.inlineText;
        return toCell(raw);
    default:
        break;
    }
    if (!xml.haveValue)
        return std::nullopt; // only a style, or a formula without a cached value
    switch (xml.type) {
    case CellXml::Type::Boolean:
        raw.kind = RawValue::Kind::Boolean;
        break;
    case CellXml::Type::Error:
        raw.kind = RawValue::Kind::Error;
        break;
    case CellXml::Type::IsoDate:
        raw.kind = RawValue::Kind::IsoDate;
        break;
    default:
        raw.kind = RawValue::Kind::Number;
        raw.dateStyle = xml.style >= 0 && xml.style < static_cast<long long>(m_dateStyle.size()) &&
                        m_dateStyle[static_cast<std::size_t>(xml.style)];
        raw.date1904 = m_date1904;
        break;
    }
    return toCell(raw);
}

ReadResult XlsxReader::run()
{
    if (!m_zip.isOpen())
        return failure(ReadError::Corrupt);
    // The main part is named by the package relationships; xl/workbook.xml when they are missing.
    std::string workbookPart = "xl/workbook.xml";
    for (const auto& [id, rel] : rels(""))
        if (endsWith(rel.type, "/officeDocument") && m_zip.has(rel.target))
            workbookPart = rel.target;

    std::string xml;
    if (const ReadError e = indexPart(workbookPart, xml); e != ReadError::None)
        return fail(e, workbookPart);
    pugi::xml_document doc;
    if (!parseInPlace(doc, xml))
        return failure(ReadError::Corrupt, workbookPart);
    const pugi::xml_node root = doc.document_element();
    if (const pugi::xml_attribute d = attrLocal(childLocal(root, "workbookPr"), "date1904"))
        m_date1904 = std::string_view(d.value()) == "1" || std::string_view(d.value()) == "true";

    const std::map<std::string, Rel> wbRels = rels(workbookPart);
    std::string stylesPart = dirOf(workbookPart) + "styles.xml";
    std::string stringsPart = dirOf(workbookPart) + "sharedStrings.xml";
    for (const auto& [id, rel] : wbRels) {
        if (endsWith(rel.type, "/styles"))
            stylesPart = rel.target;
        else if (endsWith(rel.type, "/sharedStrings"))
            stringsPart = rel.target;
    }
    if (const ReadError e = readStyles(stylesPart); e != ReadError::None)
        return fail(e, stylesPart);

    Workbook book;
    for (pugi::xml_node s : childLocal(root, "sheets").children()) {
        if (!isLocal(s, "sheet"))
            continue;
        const auto rel = wbRels.find(attrLocal(s, "id").value());
        if (rel == wbRels.end() || !endsWith(rel->second.type, "/worksheet"))
            continue; // chart sheets, dialog and macro sheets
        Sheet sheet;
        sheet.name = attrLocal(s, "name").value();
        if (const ReadError e = readSheet(rel->second.target, sheet); e != ReadError::None)
            return fail(e, rel->second.target);
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty())
        return failure(ReadError::NoWorksheet);
    // The shared strings come after the sheets and are kept only as far as the cells kept refer
    // to them: writers number them in the order of first use, so a tall sheet read to its last
    // row kept needs the head of the table. The rest is checked as any part is, unless the table
    // is too large for that to be cheap (readSharedStrings).
    if (const ReadError e = readSharedStrings(stringsPart); e != ReadError::None)
        return fail(e, stringsPart);
    for (Sheet& sheet : book.sheets) {
        if (!resolveSharedStrings(sheet))
            return failure(ReadError::TooLarge);
        sheet.settle();
    }
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace

ReadResult readXlsx(const std::string& path, const ReadLimits& limits, const Streaming& streaming)
{
    return XlsxReader(path, limits, streaming).run();
}

} // namespace wb::detail
