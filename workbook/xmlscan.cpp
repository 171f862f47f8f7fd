#include "workbook/xmlscan.h"

#include "workbook/detail.h"

#include <algorithm>
#include <cstring>

namespace wb::detail {

namespace {

// Character classes, one table lookup per character in the inner loops.
enum : std::uint8_t
{
    kSpace = 1,
    kNameStop = 2, // ends a name: space, '>', '/', '=', and what no name may hold ('<', quotes, '&', NUL);
                   // also ':', which only interrupts it

    kTextSpecial = 8, // text that needs decoding ('&', '\r') or is malformed (NUL)
    kTextStop = 16,   // ends plain text: '<', '&', '\r', NUL
    kQuoteStop = 32,  // ends an attribute value: quotes, '<', NUL
};

struct CharTable
{
    std::uint8_t c[256] = {};
    constexpr CharTable()
    {
        for (const char ch : {' ', '\t', '\r', '\n'})
            c[static_cast<unsigned char>(ch)] |= kSpace | kNameStop;
        for (const char ch : {'>', '/', '=', '<', '"', '\'', '&', '\0'})
            c[static_cast<unsigned char>(ch)] |= kNameStop;
        c[static_cast<unsigned char>(':')] |= kNameStop;
        c[static_cast<unsigned char>('&')] |= kTextSpecial;
        c[static_cast<unsigned char>('\r')] |= kTextSpecial;
        c[0] |= kTextSpecial;
        for (const char ch : {'<', '&', '\r', '\0'})
            c[static_cast<unsigned char>(ch)] |= kTextStop;
        for (const char ch : {'"', '\'', '<', '\0'})
            c[static_cast<unsigned char>(ch)] |= kQuoteStop;
    }
};
constexpr CharTable kChars;

inline std::uint8_t cls(char ch)
{
    return kChars.c[static_cast<unsigned char>(ch)];
}

inline bool isSpace(char c)
{
    return cls(c) & kSpace;
}

const char* find(const char* from, const char* end, std::string_view what)
{
    if (static_cast<std::size_t>(end - from) < what.size())
        return nullptr;
    const std::string_view hay(from, static_cast<std::size_t>(end - from));
    const std::size_t at = hay.find(what);
    return at == std::string_view::npos ? nullptr : from + at;
}

bool startsWith(const char* from, const char* end, std::string_view what)
{
    return static_cast<std::size_t>(end - from) >= what.size() &&
           std::memcmp(from, what.data(), what.size()) == 0;
}

// Reads a name from p up to the first character of class kNameStop; colon is set to its first
// ':' (or nullptr). Relies on the document's terminating NUL.
inline const char* scanName(const char* p, const char*& colon)
{
    colon = nullptr;
    for (;; ++p) {
        if (!(cls(*p) & kNameStop))
            continue;
        if (*p != ':')
            return p;
        if (!colon)
            colon = p;
    }
}

// Whether the n bytes at a and at b are the same, eight at a time: names are short, and a call
// of memcmp costs more than comparing them.
inline bool sameBytes(const char* a, const char* b, std::size_t n)
{
    const auto word = [](const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    };
    if (n < 8) {
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 <= n; i += 8)
        if (word(a + i) != word(b + i))
            return false;
    return word(a + n - 8) == word(b + n - 8);
}

inline std::string_view localOf(const char* begin, const char* end, const char* colon)
{
    const char* from = colon ? colon + 1 : begin;
    return std::string_view(from, static_cast<std::size_t>(end - from));
}

// A character reference's number ("#65", "#x1F600"), or false when it is none.
bool charRef(std::string_view body, std::uint32_t& cp)
{
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x';
    std::size_t i = hex ? 2 : 1;
    if (i >= body.size())
        return false;
    std::uint32_t v = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = static_cast<std::uint32_t>(c - '0');
        else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
            d = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
        else
            return false;
        v = v * (hex ? 16 : 10) + d;
        if (v > 0x10FFFF)
            v = 0x110000; // too large: stays invalid without overflowing
    }
    cp = v == 0 ? 0xFFFD : v; // NUL cannot stand in a document
    return true;
}

} // namespace

XmlScanner::XmlScanner(const std::string& doc) : m_pos(doc.data()), m_end(doc.data() + doc.size())
{
    if (startsWith(m_pos, m_end, "\xEF\xBB\xBF"))
        m_pos += 3;
    m_open.reserve(16);
    m_attrs.resize(8);
}

XmlScanner::XmlScanner(XmlSource& source, std::size_t chunk)
    : m_source(&source), m_chunk(std::max<std::size_t>(chunk, 1)), m_sourceDone(false)
{
    m_buffer.resize(m_chunk + 1);
    m_pos = m_end = m_buffer.data();
    *m_buffer.data() = '\0';
    // The byte order mark may come in pieces.
    while (m_end - m_pos < 3 && more())
        refill(m_pos);
    if (startsWith(m_pos, m_end, "\xEF\xBB\xBF"))
        m_pos += 3;
    m_open.reserve(16);
    m_attrs.resize(8);
}

void XmlScanner::keepOpenNames()
{
    std::size_t size = 0;
    for (const std::string_view name : m_open)
        size += name.size();
    std::string names;
    names.reserve(size);
    for (const std::string_view name : m_open)
        names.append(name);
    m_openNames = std::move(names);
    std::size_t at = 0;
    for (std::string_view& name : m_open) {
        name = std::string_view(m_openNames).substr(at, name.size());
        at += name.size();
    }
}

void XmlScanner::refill(const char* from)
{
    keepOpenNames();
    const std::size_t keep = static_cast<std::size_t>(m_end - from);
    // An item longer than a chunk makes room for itself: memory follows the longest item, not
    // the document.
    if (m_buffer.size() < keep + m_chunk + 1) {
        std::vector<char> bigger(std::max(m_buffer.size() * 2, keep + m_chunk + 1));
        std::memcpy(bigger.data(), from, keep);
        m_buffer.swap(bigger);
    } else if (keep > 0) {
        std::memmove(m_buffer.data(), from, keep);
    }
    const std::size_t got = m_source->read(m_buffer.data() + keep, m_chunk);
    if (got == 0)
        m_sourceDone = true;
    m_pos = m_buffer.data();
    m_end = m_pos + keep + got;
    *const_cast<char*>(m_end) = '\0';
}

XmlScanner::Event XmlScanner::next()
{
    if (m_failed)
        return Event::Error;
    if (m_pendingEnd) {
        m_pendingEnd = false;
        popOpen();
        return Event::End;
    }
    for (;;) {
        const Event e = item();
        if (e != kMore)
            return e;
        refill(m_pos);
    }
}

XmlScanner::Event XmlScanner::item()
{
    for (;;) {
        if (m_pos >= m_end) {
            if (more())
                return kMore;
            return m_open.empty() && m_sawRoot ? Event::Done : fail();
        }
        if (*m_pos != '<') {
            const auto* lt =
                static_cast<const char*>(std::memchr(m_pos, '<', static_cast<std::size_t>(m_end - m_pos)));
            const Event e = text(lt);
            if (e == Event::Text && m_open.empty())
                continue; // space before or after the root
            return e;
        }
        const char c = m_pos[1]; // the NUL after the held bytes when '<' is the last of them
        if (c == '/')
            return endTag();
        if (c == '?') {
            const char* close = find(m_pos + 2, m_end, "?>");
            if (!close)
                return incomplete(m_end);
            m_pos = close + 2;
            continue;
        }
        if (c == '!') {
            if (m_end - m_pos < 9 && more())
                return kMore;
            if (startsWith(m_pos, m_end, "<!--")) {
                const char* close = find(m_pos + 4, m_end, "-->");
                if (!close)
                    return incomplete(m_end);
                m_pos = close + 3;
                continue;
            }
            if (startsWith(m_pos, m_end, "<![CDATA[")) {
                const char* close = find(m_pos + 9, m_end, "]]>");
                if (!close)
                    return incomplete(m_end);
                if (m_open.empty())
                    return fail();
                m_text = std::string_view(m_pos + 9, static_cast<std::size_t>(close - m_pos - 9));
                m_pos = close + 3;
                m_cdata = true;
                m_plain = m_text.find('\r') == std::string_view::npos;
                return Event::Text;
            }
            return fail(); // a DOCTYPE or another declaration: never read
        }
        if (c == '\0' && m_pos + 1 >= m_end && more())
            return kMore;
        return startTag();
    }
}

XmlScanner::Event XmlScanner::text(const char* lt)
{
    const char* stop = lt ? lt : m_end;
    if (!lt && more()) {
        // The run goes on in the next chunk: hand out what is held, short of a reference or a
        // CR LF that the chunk may cut in two.
        const std::size_t held = static_cast<std::size_t>(m_end - m_pos);
        const std::string_view tail(m_pos + (held > 16 ? held - 16 : 0), std::min<std::size_t>(held, 16));
        const std::size_t amp = tail.rfind('&');
        if (amp != std::string_view::npos)
            stop = tail.data() + amp;
        else if (stop[-1] == '\r')
            --stop;
        if (stop == m_pos)
            return kMore;
    }
    m_text = std::string_view(m_pos, static_cast<std::size_t>(stop - m_pos));
    m_pos = stop;
    if (m_open.empty()) {
        // Before or after the root only space may stand.
        for (const char c : m_text)
            if (!isSpace(c))
                return fail();
        return Event::Text;
    }
    m_cdata = false;
    m_plain = true;
    for (const char c : m_text)
        if (cls(c) & kTextSpecial) {
            if (c == '\0')
                return fail();
            m_plain = false;
        }
    return Event::Text;
}

XmlScanner::Event XmlScanner::startTag()
{
    // Every loop below stops at the NUL that follows the held bytes at the latest; a stop
    // before m_end at a NUL is a NUL inside the document, which is malformed.
    const char* nameBegin = m_pos + 1;
    const char* colon;
    const char* p = scanName(nameBegin, colon);
    if (p == nameBegin || (!(cls(*p) & kSpace) && *p != '>' && *p != '/'))
        return incomplete(p);
    m_name = std::string_view(nameBegin, static_cast<std::size_t>(p - nameBegin));
    m_local = localOf(nameBegin, p, colon);
    m_attrCount = 0;
    m_nextAttr = 0;
    for (;;) {
        const char* spaceBegin = p;
        while (isSpace(*p))
            ++p;
        if (*p == '>' || *p == '/')
            break;
        if (p == spaceBegin)
            return incomplete(p); // attributes are set apart by space (or the tag is cut short)
        const char* attrName = p;
        const char* attrColon;
        p = scanName(p, attrColon);
        if (p == attrName)
            return incomplete(p);
        const std::string_view local = localOf(attrName, p, attrColon);
        while (isSpace(*p))
            ++p;
        if (*p != '=')
            return incomplete(p);
        ++p;
        while (isSpace(*p))
            ++p;
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            return incomplete(p);
        const char* value = ++p;
        for (;;) {
            while (!(cls(*p) & kQuoteStop))
                ++p;
            if (*p != '"' && *p != '\'')
                return incomplete(p); // '<' or the end of the document
            if (*p == quote)
                break;
            ++p; // the other quote stands for itself
        }
        if (m_attrCount == m_attrs.size())
            m_attrs.resize(m_attrs.size() * 2);
        m_attrs[m_attrCount++] =
            Attribute{local, std::string_view(value, static_cast<std::size_t>(p - value))};
        ++p;
    }
    bool selfClosing = false;
    if (*p == '/') {
        if (p[1] != '>')
            return incomplete(p + 1);
        selfClosing = true;
        ++p;
    }
    if (p >= m_end)
        return incomplete(p);
    m_pos = p + 1;
    if (m_open.empty() && m_sawRoot)
        return fail(); // a second root
    m_sawRoot = true;
    pushOpen(m_name);
    m_pendingEnd = selfClosing;
    return Event::Start;
}

XmlScanner::Event XmlScanner::endTag()
{
    if (m_open.empty())
        return fail();
    const std::string_view open = openName();
    const char* p = m_pos + 2;
    // The name must be the open element's, followed by optional space and '>'.
    if (static_cast<std::size_t>(m_end - p) >= open.size() && sameBytes(p, open.data(), open.size())) {
        p += open.size();
    } else {
        // Where it goes wrong tells a truncated tag from a mismatched one: the NUL after the
        // held bytes stops the comparison running off their end.
        for (const char c : open) {
            if (*p != c)
                return incomplete(p);
            ++p;
        }
    }
    while (isSpace(*p))
        ++p;
    if (*p != '>' || p >= m_end)
        return incomplete(p);
    m_pos = p + 1;
    m_name = open;
    const std::size_t colon = open.find(':');
    m_local = colon == std::string_view::npos ? open : open.substr(colon + 1);
    popOpen();
    return Event::End;
}

bool XmlScanner::textOnly(std::string_view& text)
{
    if (m_pendingEnd) {
        m_pendingEnd = false;
        popOpen();
        text = {};
        return true;
    }
    // Whatever is not complete in the held bytes is left to the ordinary walk.
    const char* p = m_pos;
    while (!(cls(*p) & kTextStop))
        ++p;
    if (*p != '<' || p[1] != '/')
        return false;
    const std::string_view open = openName();
    const char* q = p + 2;
    if (static_cast<std::size_t>(m_end - q) < open.size() || !sameBytes(q, open.data(), open.size()))
        return false;
    q += open.size();
    if (*q != '>')
        return false; // space before '>', or a mismatch the ordinary walk will report
    text = std::string_view(m_pos, static_cast<std::size_t>(p - m_pos));
    m_pos = q + 1;
    popOpen();
    return true;
}

void XmlScanner::appendText(std::string& out) const
{
    if (m_plain)
        out.append(m_text);
    else
        appendDecoded(out, m_text, m_cdata);
}

void XmlScanner::appendDecoded(std::string& out, std::string_view raw, bool cdata)
{
    for (std::size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '\r') {
            out += '\n';
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (c != '&' || cdata) {
            out += c;
            ++i;
            continue;
        }
        // A reference is short: "&#x10FFFF;" is the longest that means anything, so the ';' is
        // looked for only that far (text full of bare '&' stays linear).
        const std::size_t semi = raw.substr(0, std::min(raw.size(), i + 13)).find(';', i + 1);
        if (semi != std::string_view::npos) {
            const std::string_view body = raw.substr(i + 1, semi - i - 1);
            std::uint32_t cp = 0;
            char named = 0;
            if (body == "lt")
                named = '<';
            else if (body == "gt")
                named = '>';
            else if (body == "amp")
                named = '&';
            else if (body == "apos")
                named = '\'';
            else if (body == "quot")
                named = '"';
            if (named) {
                out += named;
                i = semi + 1;
                continue;
            }
            if (charRef(body, cp)) {
                appendUtf8(out, cp);
                i = semi + 1;
                continue;
            }
        }
        out += c; // not a reference we know: kept as written
        ++i;
    }
}

} // namespace wb::detail
