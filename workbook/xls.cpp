// .xls: BIFF8 (Excel 97 and later) and BIFF5 (Excel 5.0/95) workbooks in an OLE2 container.
//
// FreeXL, which the project also links, cannot deliver what a name list needs: it drops
// BOOLERR booleans and errors and every FORMULA result, reads no BIFF5 workbook, and trusts
// DIMENSIONS (cells outside are lost). So the cells are read here, record by record.

#include "workbook/cfb.h"
#include "workbook/detail.h"

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wb::detail {

namespace {

// Record type codes of the BIFF stream, matched against Record::type in the walks below.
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

// Copies the 8 bytes with memcpy, so an unaligned position inside a record is no problem; the
// bytes are taken in host byte order.
double f64(const char* p)
{
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

// An RK value packs a number in 32 bits: with bit 1 set the upper 30 bits are a signed integer
// (the shift keeps the sign), otherwise they are the top 30 bits of a double whose low bits are
// zero; bit 0 then divides by 100. Example: 0x1F6 has bit 1 set, so 0x1F6 >> 2 = 125; 0x1F7 also
// has bit 0, giving 1.25.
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

// The error byte of a BOOLERR record or a FORMULA result as the text Excel shows; a code not
// listed here reads as "#N/A".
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

// A view into the workbook stream: data points into it and stays valid only while that stream
// lives.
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
    // Reads a 4-byte header (type, then body size, both 16-bit) and the body after it; a header or
    // body that runs past the stream's end returns false without moving the position.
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
    // Works on a copy, so the position is unchanged; readSst uses it to see whether a CONTINUE
    // record follows before taking it.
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
    // Segments are read in the order added; the bytes they point at must outlive the reader.
    void add(const char* data, std::size_t size) { m_segs.emplace_back(data, size); }
    bool atEnd() const { return m_seg >= m_segs.size(); }
    // Crosses a segment boundary without an option byte, as counts and flags do; only chars reads
    // that byte.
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
    // Skips the formatting runs and phonetic data behind a string, which may span several
    // segments; false when the segments run out first.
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
        // The high-surrogate handling pairs units across calls of put, so a pair split by a
        // segment boundary still makes one character; a high surrogate not followed by a low one
        // becomes U+FFFD.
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
        // A segment used up in the middle of the characters means the next CONTINUE record opens
        // with an option byte, whose bit 0 sets the width for the rest of the string.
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
                // A 16-bit unit cut by the segment's end fails the whole string, and readSst stops
                // there.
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
    // Steps past used-up and empty segments; false once no segment is left.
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

// UTF-16 to UTF-8; a surrogate without its partner is passed to appendUtf8 as it stands.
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

// run reads the first BOF and the globals, which set the version, code page, 1904 mode, string
// table and date styles; readSheets then walks each worksheet from its BOF, and all cells of all
// sheets draw on one budget.
class XlsReader
{
public:
    // The budget starts from the cell and text limits and is shared by every sheet of the
    // workbook.
    XlsReader(std::string_view stream, const ReadLimits& limits)
        : m_stream(stream), m_limits(limits), m_budget{limits.maxCells, limits.maxTextBytes}
    {
    }
    ReadResult run();

private:
    struct SheetInfo
    {
        // Offset of the sheet's BOF in the stream, as its BOUNDSHEET record gives it.
        std::uint32_t pos;
        // Sheet type byte; only 0 is read as a worksheet.
        unsigned type;
        std::string name;
    };
    // What the records before the first sheet say about the workbook.
    struct Globals
    {
        std::vector<SheetInfo> sheets;
        std::map<unsigned, std::string> formats;
        // Format id of each XF record, indexed by the XF's position in the globals, which is how
        // cell records name their style.
        std::vector<unsigned> xfFormat;
    };
    // A FORMULA with a text result leaves the text to the STRING record after it.
    struct PendingText
    {
        // -1 when no FORMULA is waiting for its STRING record.
        int row = -1;
        int column = -1;
    };
    ReadError readGlobals(Records& recs, Globals& globals);
    void readDateStyles(const Globals& globals);
    ReadResult readSheets(const std::vector<SheetInfo>& sheets);
    // An unformatted string of a cell or FORMAT record: BIFF8 with a 16-bit count and option
    // byte (wide16 false: 8-bit count), BIFF5 with bytes in the workbook's code page.
    bool plainString(const char* p, std::size_t size, bool count16, std::string& out) const;
    bool readSst(Records& recs, const Record& first);
    ReadError readSheet(const SheetInfo& info, Sheet& sheet);
    void reserveCells(Records recs, Sheet& sheet) const;
    void cellRecord(const Record& r, PendingText& pending, Sheet& sheet);
    void formulaRecord(const Record& r, PendingText& pending, Sheet& sheet);
    void put(Sheet& sheet, unsigned row, unsigned col, const RawValue& raw, std::int32_t sharedString = -1);
    RawValue number(unsigned xf, double v) const
    {
        RawValue raw;
        raw.kind = RawValue::Kind::Number;
        raw.number = v;
        // An XF index past the table counts as no date style.
        raw.dateStyle = xf < m_xfDate.size() && m_xfDate[xf];
        raw.date1904 = m_date1904;
        return raw;
    }
    static RawValue text(std::string_view text, RawValue::Kind kind = RawValue::Kind::Text)
    {
        RawValue raw;
        raw.kind = kind;
        raw.text = text;
        return raw;
    }
    static RawValue boolean(bool value)
    {
        RawValue raw;
        raw.kind = RawValue::Kind::Boolean;
        raw.number = value ? 1 : 0;
        return raw;
    }

    // Views the stream that readXls owns; every Record and string segment points into it.
    std::string_view m_stream;
    ReadLimits m_limits;
    CellBudget m_budget;
    bool m_biff8 = true;
    bool m_date1904 = false;
    bool m_overBudget = false;
    // Used only for BIFF5 strings; 1252 holds until a CODEPAGE record says otherwise.
    int m_codePage = 1252;
    std::vector<std::string> m_sst;
    std::vector<bool> m_xfDate;
    // Scratch text reused by LABEL, RSTRING and STRING records.
    std::string m_text;
};

bool XlsReader::plainString(const char* p, std::size_t size, bool count16, std::string& out) const
{
    out.clear();
    const std::size_t head = count16 ? 2 : 1;
    if (size < head)
        return false;
    // Cell records and BIFF8 FORMAT records count characters in 16 bits; BOUNDSHEET names and
    // BIFF5 FORMAT records in 8.
    const unsigned cch = count16 ? u16(p) : static_cast<unsigned char>(*p);
    if (!m_biff8) {
        // BIFF5 text is bytes in the code page, clipped to what the record holds.
        const std::size_t n = std::min<std::size_t>(cch, size - head);
        out = fromCodePage(std::string_view(p + head, n), m_codePage);
        return true;
    }
    // A BIFF8 string needs its option byte, except an empty one, which may end right after the
    // count.
    if (size < head + 1)
        return cch == 0;
    const unsigned char flags = static_cast<unsigned char>(p[head]);
    std::size_t off = head + 1;
    // These headers come before the characters; the runs and phonetic data they count follow them
    // and are never read here.
    if (flags & 0x08)
        off += 2; // rich-text run count
    if (flags & 0x04)
        off += 4; // phonetic block size
    const bool wide = flags & 1;
    std::u16string u;
    // Example: count 3 with flags 0x01 takes six bytes from offset 3 as three 16-bit units; a
    // record that ends early keeps the characters read so far.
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
    // The table continues in the CONTINUE records right behind it; they are taken from recs, so
    // readGlobals does not see them again.
    while (recs.peek(r) && r.type == kContinue) {
        recs.next(r);
        segs.add(r.data, r.size);
    }
    std::uint32_t total, unique;
    // A table without its two counts leaves m_sst empty without failing the read; cells that refer
    // to it are then dropped.
    if (!segs.u32le(total) || !segs.u32le(unique))
        return true;
    // The declared count is trusted only so far: a first record of 1000 bytes reserves at most
    // 17,024 entries.
    m_sst.reserve(std::min<std::size_t>(unique, first.size * 16 + 1024));
    std::string u;
    // A broken item ends the table early, keeping the items before it; LABELSST cells whose index
    // lies beyond are dropped.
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
        // After the characters come 4 bytes per formatting run and ext bytes of phonetic data.
        if (!segs.skip(4ull * runs + ext))
            break;
    }
    return true;
}

void XlsReader::put(Sheet& sheet, unsigned row, unsigned col, const RawValue& raw, std::int32_t sharedString)
{
    // BIFF rows and columns are 0-based: row 0, column 0 is A1. With firstColumn 1 and maxColumn
    // 2, column index 2 (C) is out.
    if (static_cast<int>(row) + 1 > m_limits.maxRow || static_cast<int>(col) + 1 > m_limits.maxColumn ||
        static_cast<int>(col) + 1 < m_limits.firstColumn)
        return;
    // A value that toCell turns into no cell is left out.
    std::optional<Cell> cell = toCell(raw);
    if (!cell)
        return;
    cell->sharedString = sharedString;
    // Once the budget is spent, m_overBudget stops readSheet's loop, which reports TooLarge.
    if (!m_budget.take(*cell)) {
        m_overBudget = true;
        return;
    }
    sheet.setCell(static_cast<int>(row) + 1, static_cast<int>(col) + 1, std::move(*cell));
}

// Hopping over the records once to count the cells costs less than moving them while the sheet
// grows.
void XlsReader::reserveCells(Records recs, Sheet& sheet) const
{
    // recs is a copy, so counting leaves readSheet's position where it was; the count runs to the
    // sheet's EOF or the next BOF.
    Record r;
    std::size_t cells = 0;
    while (recs.next(r) && r.type != kEof && r.type != kBof) {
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
            // A MULRK body is 4 + 6n + 2 bytes, so size / 6 is one more than its cells: it only
            // reserves a little too much.
            cells += r.size / 6;
            break;
        default:
            break;
        }
    }
    // Only the columns kept take room.
    if (m_limits.maxColumn < m_limits.firstColumn)
        cells = 0;
    // Never more than the cells the budget still allows.
    sheet.reserveCells(std::min<std::size_t>(cells, m_budget.left));
}

ReadError XlsReader::readSheet(const SheetInfo& info, Sheet& sheet)
{
    Records recs(m_stream, info.pos);
    Record r;
    // The sheet position must lead to a BOF with at least the version and type fields.
    if (!recs.next(r) || r.type != kBof || r.size < 4)
        return ReadError::Corrupt;
    if (u16(r.data + 2) != 0x0010)
        return ReadError::NotFound; // a chart, macro or module sheet behind a worksheet entry
    reserveCells(recs, sheet);
    PendingText pending;
    // Stops at the sheet's EOF, at a BOF (the next substream), at the stream's end, or once over
    // budget.
    while (recs.next(r) && !m_overBudget) {
        if (r.type == kEof || r.type == kBof)
            break;
        cellRecord(r, pending, sheet);
    }
    return m_overBudget ? ReadError::TooLarge : ReadError::None;
}

void XlsReader::cellRecord(const Record& r, PendingText& pending, Sheet& sheet)
{
    const char* d = r.data;
    // Records shorter than 6 bytes have no position; row, column and XF are 0 then, and each case
    // checks its own minimum size.
    const bool cellRecord = r.size >= 6;
    const unsigned row = cellRecord ? u16(d) : 0, col = cellRecord ? u16(d + 2) : 0,
                   xf = cellRecord ? u16(d + 4) : 0;
    switch (r.type) {
    case kNumber:
        if (r.size >= 14)
            put(sheet, row, col, number(xf, f64(d + 6)));
        break;
    case kRk:
        if (r.size >= 10)
            put(sheet, row, col, number(xf, rkValue(u32(d + 6))));
        break;
    case kMulRk:
        // row, first column, then 6 bytes per cell, then the last column
        for (std::size_t off = 4, c = col; r.size >= 6 && off + 6 + 2 <= r.size; off += 6, ++c)
            put(sheet, row, static_cast<unsigned>(c), number(u16(d + off), rkValue(u32(d + off + 2))));
        break;
    case kLabelSst:
        if (r.size >= 10) {
            // The index is kept with the cell; an index past the table drops the cell.
            const std::uint32_t idx = u32(d + 6);
            if (idx < m_sst.size())
                put(sheet, row, col, text(m_sst[idx]), static_cast<std::int32_t>(idx));
        }
        break;
    case kLabel:
    case kRString:
        // The string starts at offset 6; the formatting runs of an RSTRING after it are not read.
        if (r.size >= 8 && plainString(d + 6, r.size - 6, true, m_text))
            put(sheet, row, col, text(m_text));
        break;
    case kBoolErr:
        // Byte 7 nonzero makes byte 6 an error code, otherwise byte 6 is the boolean.
        if (r.size >= 8)
            put(sheet, row, col,
                d[7] ? text(errorText(static_cast<unsigned char>(d[6])), RawValue::Kind::Error)
                     : boolean(d[6]));
        break;
    case kFormula:
        formulaRecord(r, pending, sheet);
        break;
    case kString:
        // A STRING record only counts while a FORMULA left its position pending; any STRING record
        // clears it.
        if (pending.row >= 0 && plainString(d, r.size, true, m_text))
            put(sheet, static_cast<unsigned>(pending.row), static_cast<unsigned>(pending.column),
                text(m_text));
        pending.row = -1;
        break;
    default:
        break;
    }
}

// A FORMULA record's cached result: a number, or behind 0xFFFF a boolean, an error, an empty
// text or a text in the STRING record that follows.
void XlsReader::formulaRecord(const Record& r, PendingText& pending, Sheet& sheet)
{
    if (r.size < 14)
        return;
    const char* d = r.data;
    const unsigned row = u16(d), col = u16(d + 2), xf = u16(d + 4);
    const char* res = d + 6;
    // Result bytes 6 and 7 both 0xFF mark a non-numeric result; otherwise the 8 bytes are the
    // cached double.
    if (static_cast<unsigned char>(res[6]) != 0xFF || static_cast<unsigned char>(res[7]) != 0xFF) {
        put(sheet, row, col, number(xf, f64(res)));
        return;
    }
    // The first result byte gives the kind; for a boolean or error its value is in result byte 2.
    switch (res[0]) {
    case 0:
        // Nothing is stored yet: the text arrives in the STRING record, and cellRecord stores it
        // there.
        pending.row = static_cast<int>(row), pending.column = static_cast<int>(col);
        break;
    case 1:
        put(sheet, row, col, boolean(res[2]));
        break;
    case 2:
        put(sheet, row, col, text(errorText(static_cast<unsigned char>(res[2])), RawValue::Kind::Error));
        break;
    case 3:
        put(sheet, row, col, text({}));
        break;
    default:
        break;
    }
}

ReadError XlsReader::readGlobals(Records& recs, Globals& globals)
{
    Record r;
    while (recs.next(r)) {
        const char* d = r.data;
        switch (r.type) {
        // The EOF of the globals ends them; the sheets' records come after it.
        case kEof:
            return ReadError::None;
        // FILEPASS means the stream is encrypted, so nothing after it is read.
        case kFilePass:
            return ReadError::Encrypted;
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
                // Sheet position in the first 4 bytes, type at byte 5, name with an 8-bit count
                // from byte 6.
                SheetInfo s{u32(d), static_cast<unsigned char>(d[5]), {}};
                plainString(d + 6, r.size - 6, false, s.name);
                globals.sheets.push_back(std::move(s));
            }
            break;
        case kFormat:
            if (r.size >= 3) {
                std::string code;
                // The format id first, then the code; a failed string leaves the code empty.
                plainString(d + 2, r.size - 2, m_biff8, code);
                globals.formats[u16(d)] = std::move(code);
            }
            break;
        case kXf:
            if (r.size >= 4)
                globals.xfFormat.push_back(u16(d + 2));
            break;
        case kSst:
            // Only BIFF8 has a shared-string table.
            if (m_biff8)
                readSst(recs, r);
            break;
        default:
            break;
        }
    }
    // The stream ended without the globals' EOF.
    return ReadError::Corrupt; // no EOF
}

// One flag per XF: a custom code found under its format id decides, otherwise the built-in id
// alone.
void XlsReader::readDateStyles(const Globals& globals)
{
    m_xfDate.reserve(globals.xfFormat.size());
    for (unsigned f : globals.xfFormat) {
        const auto it = globals.formats.find(f);
        m_xfDate.push_back(it != globals.formats.end() ? isDateFormat(static_cast<int>(f), it->second)
                                                       : isDateFormat(static_cast<int>(f), {}));
    }
}

ReadResult XlsReader::readSheets(const std::vector<SheetInfo>& sheets)
{
    Workbook book;
    std::set<std::uint32_t> positions;
    for (const SheetInfo& info : sheets) {
        // Only type 0 is read as a worksheet.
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
        // readSheet's NotFound marks a BOF that opens no worksheet; the entry is skipped, not an
        // error.
        if (e == ReadError::NotFound)
            continue;
        if (e != ReadError::None)
            return failure(e, info.name);
        // Settled before it is handed out, so readers never settle it on first use.
        sheet.settle();
        book.sheets.push_back(std::move(sheet));
    }
    if (book.sheets.empty())
        return failure(ReadError::NoWorksheet);
    ReadResult result;
    result.workbook = std::move(book);
    return result;
}

ReadResult XlsReader::run()
{
    Records recs(m_stream, 0);
    Record r;
    if (!recs.next(r) || r.type != kBof || r.size < 4)
        return failure(ReadError::Corrupt, "BOF");
    // The version field of the first BOF chooses BIFF8 or BIFF5; any other version is refused.
    const unsigned version = u16(r.data);
    if (version == 0x0600)
        m_biff8 = true;
    else if (version == 0x0500)
        m_biff8 = false;
    else
        return failure(ReadError::Unsupported, "BIFF");
    Globals globals;
    if (const ReadError e = readGlobals(recs, globals); e != ReadError::None)
        return failure(e, e == ReadError::Corrupt ? "EOF" : "");
    // Needs the XF and FORMAT records from the globals, and must precede the sheets, whose numbers
    // look up m_xfDate.
    readDateStyles(globals);
    return readSheets(globals.sheets);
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
    // A password-protected OOXML package is stored in an OLE2 file under these streams.
    if (cfb.has("EncryptionInfo") || cfb.has("EncryptedPackage"))
        return failure(ReadError::Encrypted);
    std::string stream;
    // The BIFF8 stream name is tried first, then the BIFF5 one; a named stream that exists but
    // cannot be read is Corrupt, a compound file with neither is no workbook.
    if (!cfb.read("Workbook", stream) && !cfb.read("Book", stream)) {
        if (cfb.has("Workbook") || cfb.has("Book"))
            return failure(ReadError::Corrupt);
        return failure(ReadError::NotAWorkbook);
    }
    // The stream outlives the reader, whose records and segments all point into it.
    return XlsReader(stream, limits).run();
}

} // namespace wb::detail
