// .xls: BIFF8 (Excel 97 and later) and BIFF5 (Excel 5.0/95) workbooks in an OLE2 container.
//
// FreeXL, which the project also links, cannot deliver what a name list needs: it drops
// BOOLERR booleans and errors and every FORMULA result, reads no BIFF5 workbook, and trusts
// DIMENSIONS (cells outside are lost). So the cells are read here, record by record.

#include "workbook/cfb.h"
#include "workbook/detail.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace wb::detail {

namespace {

enum : std::uint16_t
{
    kFormula = 0x0006,
    kEof = 0x000A,
    kDateMode = 0x0022,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kCodePage = 0x0042,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
};

double f64(const char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 2) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

const char* errorText(unsigned code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#GETTING_DATA";
    default:
        return "#N/A";
    }
}

struct Record
{
    std::uint16_t type;
    const char* data;
    std::size_t size;
};

// Walks the records of a stream from an offset.
class Records
{
public:
    Records(std::string_view stream, std::size_t pos) : m_s(stream), m_pos(pos) {}
    bool next(Record& r)
    {
        if (m_pos + 4 > m_s.size())
            return false;
        r.type = u16(m_s.data() + m_pos);
        r.size = u16(m_s.data() + m_pos + 2);
        if (m_pos + 4 + r.size > m_s.size())
            return false;
        r.data = m_s.data() + m_pos + 4;
        m_pos += 4 + r.size;
        return true;
    }
    bool peek(Record& r) const
    {
        Records copy = *this;
        return copy.next(r);
    }

private:
    std::string_view m_s;
    std::size_t m_pos;
};

// Reads strings that may run on over CONTINUE records: at each boundary inside the characters
// a new option byte says whether the rest is 8-bit or 16-bit.
class Segments
{
public:
    void add(const char* data, std::size_t size) { m_segs.emplace_back(data, size); }
    bool atEnd() const { return m_seg >= m_segs.size(); }
    bool byte(unsigned char& out)
    {
        if (!settle())
            return false;
        out = static_cast<unsigned char>(m_segs[m_seg][m_pos++]);
        return true;
    }
    bool u16le(std::uint16_t& out)
    {
        unsigned char a, b;
        if (!byte(a) || !byte(b))
            return false;
        out = static_cast<std::uint16_t>(a | b << 8);
        return true;
    }
    bool u32le(std::uint32_t& out)
    {
        std::uint16_t a, b;
        if (!u16le(a) || !u16le(b))
            return false;
        out = a | static_cast<std::uint32_t>(b) << 16;
        return true;
    }
    bool skip(std::uint64_t n)
    {
        while (n > 0) {
            if (!settle())
                return false;
            const std::size_t take =
                static_cast<std::size_t>(std::min<std::uint64_t>(n, m_segs[m_seg].size() - m_pos));
            m_pos += take;
            n -= take;
        }
        return true;
    }
    // cch characters, 16-bit when wide, switching width where a segment ends, as UTF-8.
    bool chars(unsigned cch, bool wide, std::string& out)
    {
        out.clear();
        out.reserve(cch);
        std::uint32_t high = 0; // a high surrogate waiting for its partner
        auto put = [&](std::uint32_t unit) {
            if (high) {
                if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    appendUtf8(out, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                    high = 0;
                    return;
                }
                appendUtf8(out, 0xFFFD);
                high = 0;
            }
            if (unit >= 0xD800 && unit <= 0xDBFF)
                high = unit;
            else if (unit < 0x80)
                out += static_cast<char>(unit);
            else
                appendUtf8(out, unit);
        };
        while (cch > 0) {
            if (m_seg < m_segs.size() && m_pos >= m_segs[m_seg].size()) {
                ++m_seg, m_pos = 0;
                unsigned char flags;
                if (!byte(flags))
                    return false;
                wide = flags & 1;
            }
            if (m_seg >= m_segs.size())
                return false;
            const std::string_view& s = m_segs[m_seg];
            if (wide) {
                if (m_pos + 2 > s.size())
                    return false;
                put(u16(s.data() + m_pos));
                m_pos += 2;
            } else {
                put(static_cast<unsigned char>(s[m_pos]));
                ++m_pos;
            }
            --cch;
        }
        if (high)
            appendUtf8(out, 0xFFFD);
        return true;
    }

private:
    bool settle()
    {
        while (m_seg < m_segs.size() && m_pos >= m_segs[m_seg].size())
            ++m_seg, m_pos = 0;
        return m_seg < m_segs.size();
    }
    std::vector<std::string_view> m_segs;
    std::size_t m_seg = 0;
    std::size_t m_pos = 0;
};

std::string utf8(const std::u16string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        appendUtf8(out, cp);
    }
    return out;
}

class XlsReader
{
public:
    XlsReader(std::string_view stream, const ReadLimits& limits)
        : m_stream(stream), m_limits(limits), m_budget{limits.maxCells, limits.maxTextBytes}
    {
    }
    ReadResult run();

private:
    struct SheetInfo
    {
        std::uint32_t pos;
        unsigned type;
        std::string name;
    };
    // An unformatted string of a cell or FORMAT record: BIFF8 with a 16-bit count and option
    // byte (wide16 false: 8-bit count), BIFF5 with bytes in the workbook's code page.
    bool plainString(const char* p, std::size_t size, bool count16, std::string& out) const;
    bool readSst(Records& recs, const Record& first);
    ReadError readSheet(const SheetInfo& info, Sheet& sheet);
    void put(Sheet& sheet, unsigned row, unsigned col, unsigned xf, Cell cell);
    bool numberCell(unsigned xf, double v, Cell& cell) const
    {
        cell.number = v;
        cell.type = Cell::Type::Number;
        if (xf < m_xfDate.size() && m_xfDate[xf]) {
            cell.type = Cell::Type::Date;
            if (m_date1904)
                cell.number += 1462;
        }
        return true;
    }

    std::string_view m_stream;
    ReadLimits m_limits;
    CellBudget m_budget;
    bool m_biff8 = true;
    bool m_date1904 = false;
    bool m_overBudget = false;
    int m_codePage = 1252;
    std::vector<std::string> m_sst;
    std::vector<bool> m_xfDate;
};

bool XlsReader::plainString(const char* p, std::size_t size, bool count16, std::string& out) const
{
    out.clear();
    const std::size_t head = count16 ? 2 : 1;
    if (size < head)
        return false;
    const unsigned cch = count16 ? u16(p) : static_cast<unsigned char>(*p);
    if (!m_biff8) {
        const std::size_t n = std::min<std::size_t>(cch, size - head);
        out = fromCodePage(std::string_view(p + head, n), m_codePage);
        return true;
    }
    if (size < head + 1)
        return cch == 0;
    const unsigned char flags = static_cast<unsigned char>(p[head]);
    std::size_t off = head + 1;
    if (flags & 0x08)
        off += 2; // rich-text run count
    if (flags & 0x04)
        off += 4; // phonetic block size
    const bool wide = flags & 1;
    std::u16string u;
    for (unsigned i = 0; i < cch; ++i) {
        if (wide) {
            if (off + 2 > size)
                break;
            u += static_cast<char16_t>(u16(p + off));
            off += 2;
        } else {
            if (off + 1 > size)
                break;
            u += static_cast<char16_t>(static_cast<unsigned char>(p[off]));
            ++off;
        }
    }
    out = utf8(u);
    return true;
}

bool XlsReader::readSst(Records& recs, const Record& first)
{
    Segments segs;
    segs.add(first.data, first.size);
    Record r;
    while (recs.peek(r) && r.type == kContinue) {
        recs.next(r);
        segs.add(r.data, r.size);
    }
    std::uint32_t total, unique;
    if (!segs.u32le(total) || !segs.u32le(unique))
        return true;
    m_sst.reserve(std::min<std::size_t>(unique, first.size * 16 + 1024));
    std::string u;
    for (std::uint32_t i = 0; i < unique && !segs.atEnd(); ++i) {
        std::uint16_t cch;
        unsigned char flags;
        if (!segs.u16le(cch) || !segs.byte(flags))
            break;
        std::uint16_t runs = 0;
        std::uint32_t ext = 0;
        if ((flags & 0x08) && !segs.u16le(runs))
            break;
        if ((flags & 0x04) && !segs.u32le(ext))
            break;
        if (!segs.chars(cch, flags & 1, u))
            break;
        m_sst.push_back(u);
        if (!segs.skip(4ull * runs + ext))
            break;
    }
    return true;
}

void XlsReader::put(Sheet& sheet, unsigned row, unsigned col, unsigned, Cell cell)
{
    if (static_cast<int>(row) + 1 > m_limits.maxRow || static_cast<int>(col) + 1 > m_limits.maxColumn)
        return;
    if (!m_budget.take(cell)) {
        m_overBudget = true;
        return;
    }
    sheet.setCell(static_cast<int>(row) + 1, static_cast<int>(col) + 1, std::move(cell));
}

ReadError XlsReader::readSheet(const SheetInfo& info, Sheet& sheet)
{
    Records recs(m_stream, info.pos);
    Record r;
    if (!recs.next(r) || r.type != kBof || r.size < 4)
        return ReadError::Corrupt;
    if (u16(r.data + 2) != 0x0010)
        return ReadError::NotFound; // a chart, macro or module sheet behind a worksheet entry
    {
        // Hopping over the records once to count the cells costs less than moving them while
        // the sheet grows.
        Records count = recs;
        std::size_t cells = 0;
        while (count.next(r) && r.type != kEof && r.type != kBof) {
            switch (r.type) {
            case kNumber:
            case kRk:
            case kLabelSst:
            case kLabel:
            case kRString:
            case kBoolErr:
            case kFormula:
                ++cells;
                break;
            case kMulRk:
                cells += r.size / 6;
                break;
            default:
                break;
            }
        }
        sheet.reserveCells(std::min<std::size_t>(cells, m_budget.left));
    }
    // A FORMULA with a text result leaves the text to the STRING record after it.
    int pendingRow = -1, pendingCol = -1;
    unsigned pendingXf = 0;
    std::string text;
    while (recs.next(r) && !m_overBudget) {
        if (r.type == kEof || r.type == kBof)
            break;
        const char* d = r.data;
        const bool cellRecord = r.size >= 6;
        const unsigned row = cellRecord ? u16(d) : 0, col = cellRecord ? u16(d + 2) : 0,
                       xf = cellRecord ? u16(d + 4) : 0;
        Cell cell;
        switch (r.type) {
        case kNumber:
            if (r.size >= 14 && numberCell(xf, f64(d + 6), cell))
                put(sheet, row, col, xf, std::move(cell));
            break;
        case kRk:
            if (r.size >= 10 && numberCell(xf, rkValue(u32(d + 6)), cell))
                put(sheet, row, col, xf, std::move(cell));
            break;
        case kMulRk:
            // row, first column, then 6 bytes per cell, then the last column
            for (std::size_t off = 4, c = col; r.size >= 6 && off + 6 + 2 <= r.size; off += 6, ++c) {
                Cell one;
                const unsigned cxf = u16(d + off);
                numberCell(cxf, rkValue(u32(d + off + 2)), one);
                put(sheet, row, static_cast<unsigned>(c), cxf, std::move(one));
            }
            break;
        case kLabelSst:
            if (r.size >= 10) {
                const std::uint32_t idx = u32(d + 6);
                if (idx < m_sst.size()) {
                    cell.type = Cell::Type::Text;
                    cell.text = m_sst[idx];
                    cell.sharedString = static_cast<std::int32_t>(idx);
                    put(sheet, row, col, xf, std::move(cell));
                }
            }
            break;
        case kLabel:
        case kRString:
            if (r.size >= 8 && plainString(d + 6, r.size - 6, true, cell.text)) {
                cell.type = Cell::Type::Text;
                put(sheet, row, col, xf, std::move(cell));
            }
            break;
        case kBoolErr:
            if (r.size >= 8) {
                if (d[7]) {
                    cell.type = Cell::Type::Error;
                    cell.text = errorText(static_cast<unsigned char>(d[6]));
                } else {
                    cell.type = Cell::Type::Boolean;
                    cell.number = d[6] ? 1 : 0;
                }
                put(sheet, row, col, xf, std::move(cell));
            }
            break;
        case kFormula:
            if (r.size >= 14) {
                const char* res = d + 6;
                if (static_cast<unsigned char>(res[6]) == 0xFF &&
                    static_cast<unsigned char>(res[7]) == 0xFF) {
                    switch (res[0]) {
                    case 0: // text in the STRING record that follows
                        pendingRow = static_cast<int>(row), pendingCol = static_cast<int>(col),
                        pendingXf = xf;
                        continue;
                    case 1:
                        cell.type = Cell::Type::Boolean;
                        cell.number = res[2] ? 1 : 0;
                        break;
                    case 2:
                        cell.type = Cell::Type::Error;
                        cell.text = errorText(static_cast<unsigned char>(res[2]));
                        break;
                    case 3:
                        cell.type = Cell::Type::Text;
                        break;
                    default:
                        continue;
                    }
                } else {
                    numberCell(xf, f64(res), cell);
                }
                put(sheet, row, col, xf, std::move(cell));
            }
            break;
        case kString:
            if (pendingRow >= 0 && plainString(d, r.size, true, text)) {
                cell.type = Cell::Type::Text;
                cell.text = std::move(text);
                put(sheet, static_cast<unsigned>(pendingRow), static_cast<unsigned>(pendingCol), pendingXf,
                    std::move(cell));
            }
            pendingRow = -1;
            break;
        default:
            break;
        }
    }
    return m_overBudget ? ReadError::TooLarge : ReadError::None;
}

ReadResult XlsReader::run()
{
    Records recs(m_stream, 0);
    Record r;
    if (!recs.next(r) || r.type != kBof || r.size < 4)
        return failure(ReadError::Corrupt, "BOF");
    const unsigned version = u16(r.data);
    if (version == 0x0600)
        m_biff8 = true;
    else if (version == 0x0500)
        m_biff8 = false;
    else
        return failure(ReadError::Unsupported, "BIFF");

    std::vector<SheetInfo> sheets;
    std::map<unsigned, std::string> formats;
    std::vector<unsigned> xfFormat;
    bool sawEof = false;
    while (recs.next(r)) {
        const char* d = r.data;
        switch (r.type) {
        case kEof:
            sawEof = true;
            break;
        case kFilePass:
            return failure(ReadError::Encrypted);
        case kCodePage:
            if (r.size >= 2)
                m_codePage = u16(d);
            break;
        case kDateMode:
            if (r.size >= 2)
                m_date1904 = u16(d) == 1;
            break;
        case kBoundSheet:
            if (r.size >= 7) {
                SheetInfo s{u32(d), static_cast<unsigned char>(d[5]), {}};
                plainString(d + 6, r.size - 6, false, s.name);
                sheets.push_back(std::move(s));
            }
            break;
        case kFormat:
            if (r.size >= 3) {
                std::string code;
                plainString(d + 2, r.size - 2, m_biff8, code);
                formats[u16(d)] = std::move(code);
            }
            break;
        case kXf:
            if (r.size >= 4)
                xfFormat.push_back(u16(d + 2));
            break;
        case kSst:
            if (m_biff8)
                readSst(recs, r);
            break;
        default:
            break;
        }
        if (sawEof)
            break;
    }
    if (!sawEof)
        return failure(ReadError::Corrupt, "EOF");
    m_xfDate.reserve(xfFormat.size());
    for (unsigned f : xfFormat) {
        const auto it = formats.find(f);
        m_xfDate.push_back(it != formats.end() ? isDateFormat(static_cast<int>(f), it->second)
                                               : isDateFormat(static_cast<int>(f), {}));
    }

    Workbook book;
    std::set<std::uint32_t> positions;
    for (const SheetInfo& info : sheets) {
        if (info.type != 0)
            continue; // charts, macro sheets, modules
        // Each sheet's records end at the next BOF, so sheets at distinct positions never read
        // a record twice; one position listed again and again had the same records read once per
        // entry, for as long as minutes.
        if (!positions.insert(info.pos).second)
            return failure(ReadError::Corrupt, info.name);
        Sheet sheet;
        sheet.name = info.name;
        const ReadError e = readSheet(info, sheet);
        if (e == ReadError::NotFound)
            continue;
        if (e != ReadError::None)
            return failure(e, info.name);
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

ReadResult readXls(const std::string& data, const ReadLimits& limits)
{
    CompoundFile cfb;
    switch (cfb.open(data)) {
    case CompoundFile::Status::NotCompound:
        return failure(ReadError::NotAWorkbook);
    case CompoundFile::Status::Corrupt:
        return failure(ReadError::Corrupt);
    case CompoundFile::Status::Ok:
        break;
    }
    if (cfb.has("EncryptionInfo") || cfb.has("EncryptedPackage"))
        return failure(ReadError::Encrypted);
    std::string stream;
    if (!cfb.read("Workbook", stream) && !cfb.read("Book", stream)) {
        if (cfb.has("Workbook") || cfb.has("Book"))
            return failure(ReadError::Corrupt);
        return failure(ReadError::NotAWorkbook);
    }
    return XlsReader(stream, limits).run();
}

} // namespace wb::detail
