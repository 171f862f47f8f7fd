#pragma once

// A pull reader for the large parts of a workbook (worksheets, shared strings): it walks a
// document held in memory tag by tag, without building a tree, so that reading a sheet costs
// little more than inflating it. It checks that elements nest and close, refuses any DOCTYPE
// (so no entity is ever declared), and decodes text only where the caller asks for it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb::detail {

class XmlScanner
{
public:
    enum class Event : std::uint8_t
    {
        Start, // a start tag, or an empty-element tag (its End follows at once)
        End,
        Text,  // character data or a CDATA section inside the root element
        Done,  // the root element closed and only space, comments or instructions followed
        Error, // malformed or truncated markup, or a DOCTYPE; every later call returns Error again
    };

    // The document must outlive the scanner; its terminating NUL ends every inner loop, so
    // that no loop needs a bounds check of its own (a NUL inside the text is malformed).
    explicit XmlScanner(const std::string& doc);

    Event next();

    // Start and End: the name as written, and without its prefix (after the first ':').
    std::string_view qname() const { return m_name; }
    std::string_view localName() const { return m_local; }
    // Open elements, counting the one just started and no longer the one just ended.
    std::size_t depth() const { return m_open.size(); }

    // Start: the attributes in document order; false after the last. The value is as written,
    // between its quotes; decode it with appendDecoded when it holds an '&'.
    bool nextAttribute(std::string_view& local, std::string_view& value)
    {
        if (m_nextAttr >= m_attrCount)
            return false;
        local = m_attrs[m_nextAttr].local;
        value = m_attrs[m_nextAttr].value;
        ++m_nextAttr;
        return true;
    }

    // Text: the text as written, and whether it needs decoding (references, carriage returns).
    std::string_view rawText() const { return m_text; }
    bool plainText() const { return m_plain; }
    // Text: appends the text with references resolved and line ends normalised.
    void appendText(std::string& out) const;

    // Right after a Start: when the element holds nothing but plain text (or nothing), takes
    // that text and the end tag at once, leaving the scanner after the element as if its End
    // had been read. Otherwise returns false and moves nothing; walk the content with next().
    bool textOnly(std::string_view& text);

    // Resolves the five predefined entities and character references; other references stay
    // as written. With cdata only line ends are normalised.
    static void appendDecoded(std::string& out, std::string_view raw, bool cdata = false);

private:
    Event fail()
    {
        m_failed = true;
        return Event::Error;
    }
    Event startTag();
    Event endTag();

    const char* m_pos;
    const char* m_end;
    std::vector<std::string_view> m_open;
    std::string_view m_name;
    std::string_view m_local;
    std::string_view m_text;
    struct Attribute
    {
        std::string_view local;
        std::string_view value;
    };
    std::vector<Attribute> m_attrs; // of the current start tag; only the first m_attrCount count
    std::size_t m_attrCount = 0;
    std::size_t m_nextAttr = 0;
    bool m_plain = true;
    bool m_cdata = false;
    bool m_pendingEnd = false;
    bool m_sawRoot = false;
    bool m_failed = false;
};

} // namespace wb::detail
