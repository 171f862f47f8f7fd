/*
 * Scanning and parsing helpers over raw XML text, used together with pugixml. Documents whose
 * prolog holds a "<!" declaration are refused before any parse. Attributes and children are looked
 * up by local name, whatever their prefix. forEachSlice visits a big container in pieces of about
 * 256 KiB, each cut at an item start tag, so the whole container is never parsed in one document.
 * forEachChild parses nothing: it reports direct children as ElementSpan byte offsets, and
 * parseFragment can later turn one span into a document. The in-place parses write into the
 * caller's string, and the nodes point into it, so that string must outlive them.
 */
#include "sheets/workbook/xml.h"

namespace wb::detail {

namespace {

// Characters that can end a tag name: whitespace, '>' or the '/' of an empty-element tag. Checking
// for one keeps a search for "c" from matching "<cols".
bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

// The position of the next start tag <qname followed by a name end, from pos.
std::size_t findStartTag(std::string_view xml, std::string_view qname, std::size_t pos)
{
    // Tries each '<' in turn. With qname "x:c", "<x:cols>" is skipped because 'o' is not a name
    // end, while "<x:c r=" matches.
    for (;;) {
        pos = xml.find('<', pos);
        if (pos == std::string_view::npos)
            return pos;
        // The size check makes sure a character follows the name before it is tested with
        // isNameEnd.
        if (xml.compare(pos + 1, qname.size(), qname) == 0 && pos + 1 + qname.size() < xml.size() &&
            isNameEnd(xml[pos + 1 + qname.size()]))
            return pos;
        // Moves past this '<' so the next find does not return it again.
        ++pos;
    }
}

} // namespace

// Checks only the prolog. It skips an optional UTF-8 byte order mark, whitespace, comments and
// processing instructions, then reports whether the first other markup starts with "<!". Text that
// does not start with '<' gives false, and so does an unterminated comment or PI.
bool hasDoctype(std::string_view xml)
{
    std::size_t i = 0;
    if (xml.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    for (;;) {
        while (i < xml.size() && (xml[i] == ' ' || xml[i] == '\t' || xml[i] == '\r' || xml[i] == '\n'))
            ++i;
        if (i >= xml.size() || xml[i] != '<')
            return false;
        if (xml.compare(i, 4, "<!--") == 0) {
            const std::size_t end = xml.find("-->", i + 4);
            if (end == std::string_view::npos)
                return false;
            i = end + 3;
        } else if (xml.compare(i, 2, "<?") == 0) {
            const std::size_t end = xml.find("?>", i + 2);
            if (end == std::string_view::npos)
                return false;
            i = end + 2;
        } else {
            return xml.compare(i, 2, "<!") == 0; // <!DOCTYPE, in whatever case
        }
    }
}

// Compares each attribute's name with its prefix removed by localName, and returns the first that
// equals local. When none does it returns an empty attribute, which tests false.
pugi::xml_attribute attrLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

// Only element children are compared, so text and comments are passed over, and the first match
// wins.
pugi::xml_node childLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isLocal(c, local))
            return c;
    return {};
}

// A document with a DOCTYPE gives false and never reaches pugixml.
bool parseInPlace(pugi::xml_document& doc, std::string& xml, unsigned flags)
{
    if (hasDoctype(xml))
        return false;
    // load_buffer_inplace parses inside xml's own storage. It rewrites that storage, and doc's
    // nodes point into it, so xml must stay alive and unchanged while doc is in use.
    return doc.load_buffer_inplace(xml.data(), xml.size(), flags, pugi::encoding_utf8);
}

// Returns NoContainer when no start tag matches, and Corrupt for a DOCTYPE, a missing '>' or end
// tag, or a slice that fails to parse. It returns Ok once every slice has been visited, or as soon
// as fn returns false.
SliceResult forEachSlice(std::string& xml, const char* container, const char* item,
                         const std::function<bool(const pugi::xml_node&)>& fn)
{
    if (hasDoctype(xml))
        return SliceResult::Corrupt;
    const std::string_view view(xml);
    // Find the container's start tag, whatever its prefix.
    const std::string_view local(container);
    std::size_t open = 0;
    std::string prefix;
    // Each occurrence of the local name counts only as a whole tag name. The next character must
    // end a name, and the text back to the preceding '<' must be the name alone or a prefix ending
    // in ':' with no blanks, quotes or markup. For "sheetData", "<x:sheetData>" gives prefix "x:",
    // and "<sheetDataX" is skipped.
    for (;;) {
        open = view.find(local, open);
        if (open == std::string_view::npos)
            return SliceResult::NoContainer;
        const std::size_t lt = view.rfind('<', open);
        const std::size_t after = open + local.size();
        if (lt != std::string_view::npos && after < view.size() && isNameEnd(view[after])) {
            const std::string_view qname = view.substr(lt + 1, after - lt - 1);
            if (qname == local || (qname.size() > local.size() && qname[qname.size() - local.size() - 1] == ':' &&
                                   qname.find_first_of(" \t\r\n<>\"'=") == std::string_view::npos)) {
                prefix = std::string(qname.substr(0, qname.size() - local.size()));
                break;
            }
        }
        open = after;
    }
    const std::size_t gt = view.find('>', open);
    if (gt == std::string_view::npos)
        return SliceResult::Corrupt;
    // A self-closing container such as "<x:sheetData/>" has nothing to visit, so fn is never
    // called.
    if (view[gt - 1] == '/')
        return SliceResult::Ok; // an empty container
    const std::string closeTag = "</" + prefix + container;
    // The end tag is searched from the back. An end tag lying before the start tag's '>' counts as
    // corrupt.
    const std::size_t close = view.rfind(closeTag);
    if (close == std::string_view::npos || close < gt)
        return SliceResult::Corrupt;
    const std::string itemName = prefix + item;

    // When more than kSlice bytes remain, the cut moves to the first item start tag at or after
    // begin + kSlice, so no item is split. If no such tag exists, the rest forms one slice. For
    // example, 600 KiB of rows is cut after about 256 KiB, again after about 512 KiB, and the
    // remainder is the last slice.
    constexpr std::size_t kSlice = 256 * 1024;
    std::size_t begin = gt + 1;
    // The same document is reloaded for every slice, so the nodes handed to fn are valid only
    // during that call.
    pugi::xml_document doc;
    while (begin < close) {
        std::size_t end = close;
        if (close - begin > kSlice) {
            const std::size_t next = findStartTag(view.substr(0, close), itemName, begin + kSlice);
            if (next != std::string_view::npos)
                end = next;
        }
        // parse_fragment accepts several top-level items in one slice. Parsing in place writes
        // into xml itself.
        const pugi::xml_parse_result r = doc.load_buffer_inplace(
            xml.data() + begin, end - begin, kParseFlags | pugi::parse_fragment | pugi::parse_embed_pcdata, pugi::encoding_utf8);
        if (!r)
            return SliceResult::Corrupt;
        if (!fn(doc))
            return SliceResult::Ok;
        // The next slice starts at the item tag where this one was cut.
        begin = end;
    }
    return SliceResult::Ok;
}

namespace {

// The '>' that ends the tag opening at lt, over quoted attribute values.
std::size_t tagEnd(std::string_view xml, std::size_t lt)
{
    // Tracks an open quote so that the '>' in an attribute value such as a="x>y" does not end the
    // tag. An unterminated tag gives npos.
    char quote = 0;
    for (std::size_t i = lt + 1; i < xml.size(); ++i) {
        const char c = xml[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// After a comment, CDATA section, processing instruction or declaration opening at lt.
std::size_t skipSpecial(std::string_view xml, std::size_t lt)
{
    // The terminator is chosen by how the section opens: "-->" for a comment, "]]>" for CDATA,
    // "?>" for a PI, and a plain ">" for any other declaration. The result is the position just
    // past it, or npos when it is missing.
    const char* close = xml.compare(lt, 4, "<!--") == 0       ? "-->"
                        : xml.compare(lt, 9, "<![CDATA[") == 0 ? "]]>"
                        : xml.compare(lt, 2, "<?") == 0        ? "?>"
                                                               : ">";
    const std::size_t at = xml.find(close, lt + 2);
    return at == std::string_view::npos ? at : at + std::strlen(close);
}

} // namespace

// Walks the direct children of an element whose content starts at begin, counting nesting depth
// over start and end tags. With atStart, fn sees each child at its start tag, with contentEnd and
// end set to 0. Otherwise fn sees it once its end tag or "/>" closes the span. The walk returns
// true at the parent's end tag or when fn returns false. It returns false on an unterminated tag
// or section. If the text runs out, it returns true only when no child is still open.
bool forEachChild(std::string_view xml, std::size_t begin, const std::function<bool(const ElementSpan&)>& fn,
                  bool atStart)
{
    std::size_t i = begin;
    int depth = 0;
    ElementSpan child;
    for (;;) {
        const std::size_t lt = xml.find('<', i);
        if (lt == std::string_view::npos || lt + 1 >= xml.size())
            return depth == 0;
        const char next = xml[lt + 1];
        // Comments, CDATA, PIs and declarations are skipped whole, so any '<' inside them is never
        // taken for a tag.
        if (next == '!' || next == '?') {
            i = skipSpecial(xml, lt);
            if (i == std::string_view::npos)
                return false;
            continue;
        }
        const std::size_t gt = tagEnd(xml, lt);
        if (gt == std::string_view::npos)
            return false;
        i = gt + 1;
        if (next == '/') {
            // At depth 0 an end tag can only be the parent's own, so the walk ends there.
            if (depth == 0)
                return true; // the parent's end tag
            if (--depth == 0 && !atStart) {
                child.contentEnd = lt;
                child.end = i;
                if (!fn(child))
                    return true;
            }
            continue;
        }
        // A start tag ending in "/>" has no content and leaves the depth unchanged.
        const bool empty = xml[gt - 1] == '/';
        if (depth == 0) {
            std::size_t nameEnd = lt + 1;
            // The name runs to the first whitespace, '>' or '/'. For example, "<x:c r=\"A1\">"
            // gives qname "x:c".
            while (nameEnd < gt && !isNameEnd(xml[nameEnd]))
                ++nameEnd;
            child.begin = lt;
            child.contentBegin = i;
            child.qname = xml.substr(lt + 1, nameEnd - lt - 1);
            if (atStart) {
                child.contentEnd = child.end = 0;
                if (!fn(child))
                    return true;
            }
            // A self-closing child has empty content, so contentEnd and end both sit just past its
            // tag.
            if (empty) {
                child.contentEnd = i;
                child.end = i;
                if (!atStart && !fn(child))
                    return true;
                continue;
            }
        }
        // Start tags nested deeper only raise the depth, so their end tags are matched before the
        // child's own.
        if (!empty)
            ++depth;
    }
}

// Parses xml[begin, end) in place as a fragment, for example an ElementSpan's content range. An
// empty or reversed range resets doc and counts as success.
bool parseFragment(pugi::xml_document& doc, std::string& xml, std::size_t begin, std::size_t end, unsigned flags)
{
    if (end <= begin) {
        doc.reset();
        return true;
    }
    return doc.load_buffer_inplace(xml.data() + begin, end - begin, flags | pugi::parse_fragment, pugi::encoding_utf8);
}

} // namespace wb::detail
