#pragma once

// A pull reader for the large parts of a workbook (worksheets, shared strings, .ods content): it
// walks a document tag by tag, without building a tree, so that reading a sheet costs little
// more than inflating it. It checks that elements nest and close, refuses any DOCTYPE (so no
// entity is ever declared), and decodes text only where the caller asks for it.
//
// The document is either held in memory whole or pulled from an XmlSource in chunks; then only
// the chunk and the markup item that straddles it are held, so memory does not grow with the
// part. Views handed out (names, attribute values, text) stay valid until the next call.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wb::detail {

// Where a streamed document comes from.
class XmlSource
{
public:
    virtual ~XmlSource() = default;
    // Up to size bytes into buf; 0 at the end of the document or on an error (which the source
    // keeps for its owner to report).
    virtual std::size_t read(char* buf, std::size_t size) = 0;
};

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
    // Pulls the document from source, chunk bytes at a time; the source must outlive the scanner.
    explicit XmlScanner(XmlSource& source, std::size_t chunk = kDefaultChunk);
    XmlScanner(const XmlScanner&) = delete;
    XmlScanner& operator=(const XmlScanner&) = delete;

    static constexpr std::size_t kDefaultChunk = 256 * 1024;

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
    // A long run of text in a streamed document comes as several Text events.
    std::string_view rawText() const { return m_text; }
    bool plainText() const { return m_plain; }
    // Text: whether it came from a CDATA section.
    bool cdata() const { return m_cdata; }
    // Text: appends the text with references resolved and line ends normalised.
    void appendText(std::string& out) const;

    // Right after a Start: when the element holds nothing but plain text (or nothing), takes
    // that text and the end tag at once, leaving the scanner after the element as if its End
    // had been read. Otherwise returns false and moves nothing; walk the content with next().
    bool textOnly(std::string_view& text);

    // Reads on until fewer than depth elements are open, that is past the end tag of the open
    // element at that depth; skipTo(depth()) walks past the element just started. False on an
    // error.
    bool skipTo(std::size_t depth)
    {
        for (;;) {
            const Event e = next();
            if (e == Event::End && this->depth() < depth)
                return true;
            if (e == Event::Error || e == Event::Done)
                return false;
        }
    }

    // Resolves the five predefined entities and character references; other references stay
    // as written. With cdata only line ends are normalised.
    static void appendDecoded(std::string& out, std::string_view raw, bool cdata = false);

private:
    Event fail()
    {
        m_failed = true;
        return Event::Error;
    }
    // An item that runs into the end of what is held is not wrong yet while the source has more.
    static constexpr Event kMore = static_cast<Event>(0xFF);
    bool more() const { return m_source && !m_sourceDone; }
    Event incomplete(const char* at) { return at >= m_end && more() ? kMore : fail(); }
    // Keeps from..m_end, appends the next chunk after it and points m_pos at the kept bytes.
    void refill(const char* from);
    Event item();
    Event text(const char* lt);
    Event startTag();
    Event endTag();
    std::string_view openName() const { return m_open.back(); }
    void popOpen() { m_open.pop_back(); }
    void pushOpen(std::string_view name) { m_open.push_back(name); }
    // Before the held bytes move: the open elements' names get a home of their own.
    void keepOpenNames();

    const char* m_pos;
    const char* m_end;
    XmlSource* m_source = nullptr;
    std::size_t m_chunk = 0;
    bool m_sourceDone = true;
    std::vector<char> m_buffer; // a streamed document's held bytes, NUL after the last
    // The names of the open elements: views into the document, or in a streamed one into
    // m_openNames once the chunk they were read from has moved on.
    std::vector<std::string_view> m_open;
    std::string m_openNames;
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
