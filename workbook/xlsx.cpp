// .xlsx / .xlsm (transitional and Strict Open XML).

#include "workbook/detail.h"
#include "workbook/xml.h"
#include "workbook/xmlscan.h"
#include "workbook/zip.h"

#include <charconv>
#include <map>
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
// character data, CDATA sections included, without that of elements inside it. Plain text is
// returned as a view into the document; otherwise it is decoded into buf.
bool elementText(XmlScanner& x, std::string& buf, std::string_view& out)
{
    if (x.textOnly(out))
        return true;
    const std::size_t depth = x.depth();
    bool viewed = false, buffered = false;
    out = {};
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Text:
            if (x.depth() != depth)
                break;
            if (!viewed && !buffered && x.plainText()) {
                out = x.rawText();
                viewed = true;
                break;
            }
            if (!buffered) {
                buf.assign(out);
                buffered = true;
            }
            x.appendText(buf);
            break;
        case XmlScanner::Event::End:
            if (x.depth() < depth) {
                if (buffered)
                    out = buf;
                return true;
            }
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
bool stringItem(XmlScanner& x, std::string& out)
{
    const std::size_t depth = x.depth();
    std::string buf;
    bool insideRun = false;
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Start: {
            const std::size_t d = x.depth();
            const std::string_view name = x.localName();
            // <t> directly in the item, or in a run (<r>) of it.
            if (name == "t" && (d == depth + 1 || (d == depth + 2 && insideRun))) {
                std::string_view text;
                if (!elementText(x, buf, text))
                    return false;
                out += text;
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

// ISO 8601 "2021-01-02T10:10:10.5" (t="d" cells, ODS date values) to a 1900-system serial.
bool isoToSerial(std::string_view s, double& out)
{
    int y = 0, m = 0, d = 0;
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
    if (!num(i, 4, y) || i >= s.size() || s[i++] != '-' || !num(i, 2, m) || i >= s.size() || s[i++] != '-' ||
        !num(i, 2, d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    double serial = serialFromCivil(y, m, d);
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
            if (i < s.size() && s[i] == '.') {
                std::size_t j = i;
                while (j + 1 < s.size() && s[j + 1] >= '0' && s[j + 1] <= '9')
                    ++j;
                double f = 0;
                if (parseNumber(std::string("0") + std::string(s.substr(i, j - i + 1)), f))
                    frac = f;
            }
        }
        serial += (h * 3600 + mi * 60 + sec + frac) / 86400.0;
    }
    out = serial;
    return true;
}

class XlsxReader
{
public:
    XlsxReader(const std::string& path, const ReadLimits& limits)
        : m_zip(path), m_limits(limits), m_budget{limits.maxCells, limits.maxTextBytes},
          m_inflateLeft(limits.maxInflatedBytes > UINT64_MAX / 2 ? UINT64_MAX : 2 * limits.maxInflatedBytes)
    {
    }

    ReadResult run();

private:
    ReadError part(const std::string& name, std::string& out) const
    {
        return inflate(name, out, m_limits.maxInflatedBytes);
    }
    // Parts parsed as one tree (relationships, workbook, styles) cost some ten times their size
    // in memory; real ones stay far below this.
    ReadError indexPart(const std::string& name, std::string& out) const
    {
        return inflate(name, out, std::min<std::uint64_t>(m_limits.maxInflatedBytes, kIndexPartCap));
    }
    // The whole package shares one budget as well: a sheet list naming one large part a hundred
    // times, or a hundred parts each just under the cap, kept the reader inflating for minutes
    // from a file of a few hundred kilobytes.
    ReadError inflate(const std::string& name, std::string& out, std::uint64_t cap) const
    {
        const ReadError e = m_zip.read(name, out, std::min(cap, m_inflateLeft));
        if (e == ReadError::None)
            m_inflateLeft -= std::min<std::uint64_t>(out.size(), m_inflateLeft);
        return e;
    }

    static constexpr std::uint64_t kIndexPartCap = 32u << 20;
    std::map<std::string, Rel> rels(const std::string& source) const;
    ReadResult fail(ReadError e, const std::string& partName) const
    {
        return failure(e == ReadError::NotFound ? ReadError::Corrupt : e, partName);
    }
    ReadError readStyles(const std::string& name);
    ReadError readSharedStrings(const std::string& name);
    ReadError readSheet(const std::string& name, Sheet& sheet);

    ZipArchive m_zip;
    ReadLimits m_limits;
    CellBudget m_budget;
    mutable std::uint64_t m_inflateLeft;
    bool m_date1904 = false;
    std::vector<bool> m_dateStyle;
    std::vector<std::string> m_strings;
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
    std::string xml;
    const ReadError e = part(name, xml);
    if (e == ReadError::NotFound)
        return ReadError::None;
    if (e != ReadError::None)
        return e;
    // The declared count only sizes the table; each item costs at least "<si/>".
    if (const std::size_t at = xml.find("uniqueCount=\""); at != std::string::npos && at < 4096) {
        long long n = 0;
        std::from_chars(xml.data() + at + 13, xml.data() + xml.size(), n);
        if (n > 0)
            m_strings.reserve(
                static_cast<std::size_t>(std::min<long long>(n, static_cast<long long>(xml.size() / 5))));
    }
    XmlScanner x(xml);
    for (;;) {
        switch (x.next()) {
        case XmlScanner::Event::Done:
            return ReadError::None;
        case XmlScanner::Event::Error:
            return ReadError::Corrupt;
        case XmlScanner::Event::Start:
            if (x.depth() == 2 && x.localName() == "si") {
                m_strings.emplace_back();
                if (!stringItem(x, m_strings.back()))
                    return ReadError::Corrupt;
            }
            break;
        default:
            break;
        }
    }
}

ReadError XlsxReader::readSheet(const std::string& name, Sheet& sheet)
{
    std::string xml;
    const ReadError e = part(name, xml);
    if (e != ReadError::None)
        return e;
    // A cell takes at least some 20 bytes of XML ("<c r="A1"><v>1</v></c>"): size the sheet from the
    // part so that it is not moved around while it grows.
    sheet.reserveCells(static_cast<std::size_t>(std::min<std::uint64_t>(xml.size() / 48, m_budget.left)));
    XmlScanner x(xml);
    using Event = XmlScanner::Event;
    std::size_t dataDepth = 0; // depth of <sheetData> while inside it
    bool dataSeen = false;
    bool inRow = false;
    int rowNum = 0;
    int col = 0;
    std::string valueBuf, typeBuf, refBuf, styleBuf;
    for (;;) {
        const Event ev = x.next();
        if (ev == Event::Done)
            return ReadError::None;
        if (ev == Event::Error)
            return ReadError::Corrupt;
        if (dataDepth == 0) {
            // Only the first sheetData counts; the rest of the document is only checked.
            if (ev == Event::Start && !dataSeen && x.localName() == "sheetData") {
                dataDepth = x.depth();
                dataSeen = true;
            }
            continue;
        }
        if (ev == Event::End && x.depth() < dataDepth) {
            dataDepth = 0;
            continue;
        }
        if (ev != Event::Start)
            continue;
        if (x.depth() == dataDepth + 1) {
            inRow = x.localName() == "row";
            if (!inRow)
                continue;
            std::string_view an, av;
            long long rn = 0;
            bool haveRow = false;
            while (x.nextAttribute(an, av))
                if (an == "r")
                    haveRow = parseInt(attrValue(av, refBuf), rn) && rn > 0 && rn <= (1 << 30);
            rowNum = haveRow ? static_cast<int>(rn) : rowNum + 1;
            col = 0;
            continue;
        }
        if (!inRow || x.depth() != dataDepth + 2 || x.localName() != "c")
            continue;
        std::string_view ref, type = "n", style;
        bool haveRef = false, haveStyle = false;
        std::string_view an, av;
        while (x.nextAttribute(an, av)) {
            if (an == "r")
                ref = attrValue(av, refBuf), haveRef = true;
            else if (an == "t")
                type = attrValue(av, typeBuf);
            else if (an == "s")
                style = attrValue(av, styleBuf), haveStyle = true;
        }
        int cellRow = rowNum;
        int refCol = 0, refRow = 0;
        if (haveRef && parseRef(ref, refCol, refRow)) {
            col = refCol;
            if (refRow > 0)
                cellRow = refRow;
        } else {
            ++col;
        }
        // The cell's children: its value, formula and inline string.
        const std::size_t cellDepth = x.depth();
        bool haveValue = false, formula = false, haveInline = false;
        std::string_view value;
        std::string inlineText;
        for (;;) {
            const Event ce = x.next();
            if (ce == Event::Error || ce == Event::Done)
                return ReadError::Corrupt;
            if (ce == Event::End && x.depth() < cellDepth)
                break;
            if (ce != Event::Start || x.depth() != cellDepth + 1)
                continue;
            const std::string_view kn = x.localName();
            if (kn == "v") {
                haveValue = true;
                if (!elementText(x, valueBuf, value))
                    return ReadError::Corrupt;
            } else if (kn == "f") {
                formula = true;
            } else if (kn == "is") {
                haveInline = true;
                inlineText.clear();
                if (!stringItem(x, inlineText))
                    return ReadError::Corrupt;
            }
        }
        if (cellRow > m_limits.maxRow || col > m_limits.maxColumn || cellRow < 1 || col < 1)
            continue;
        Cell cell;
        if (type == "s") {
            long long idx = -1;
            if (!haveValue || !parseInt(value, idx) || idx < 0 ||
                idx >= static_cast<long long>(m_strings.size()))
                continue;
            cell.type = Cell::Type::Text;
            cell.text = m_strings[static_cast<std::size_t>(idx)];
            cell.sharedString = static_cast<std::int32_t>(idx);
        } else if (type == "str") {
            if (!haveValue && !formula)
                continue;
            cell.type = Cell::Type::Text;
            if (haveValue) {
                cell.text = value;
                unescapeOoxml(cell.text);
            }
        } else if (type == "inlineStr") {
            if (!haveInline)
                continue;
            cell.type = Cell::Type::Text;
            cell.text = std::move(inlineText);
        } else if (!haveValue) {
            continue; // only a style, or a formula without a cached value
        } else if (type == "b") {
            cell.type = Cell::Type::Boolean;
            cell.number = (value == "1" || value == "true") ? 1 : 0;
        } else if (type == "e") {
            cell.type = Cell::Type::Error;
            cell.text = value;
        } else if (type == "d") {
            if (!isoToSerial(value, cell.number))
                continue;
            cell.type = Cell::Type::Date;
        } else {
            if (!parseNumber(value, cell.number))
                continue;
            cell.type = Cell::Type::Number;
            long long s = 0;
            if (haveStyle && parseInt(style, s) && s >= 0 && s < static_cast<long long>(m_dateStyle.size()) &&
                m_dateStyle[static_cast<std::size_t>(s)]) {
                cell.type = Cell::Type::Date;
                if (m_date1904)
                    cell.number += 1462;
            }
        }
        if (!m_budget.take(cell))
            return ReadError::TooLarge;
        sheet.setCell(cellRow, col, std::move(cell));
    }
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
    if (const ReadError e = readSharedStrings(stringsPart); e != ReadError::None)
        return fail(e, stringsPart);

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
        sheet.settle();
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty())
        return failure(ReadError::NoWorksheet);
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

} // namespace

bool isoDateToSerial(std::string_view iso, double& out)
{
    return isoToSerial(iso, out);
}

ReadResult readXlsx(const std::string& path, const ReadLimits& limits)
{
    return XlsxReader(path, limits).run();
}

} // namespace wb::detail
