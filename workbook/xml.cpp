#include "workbook/xml.h"

namespace wb::detail {

namespace {

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '/';
}

} // namespace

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

pugi::xml_attribute attrLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

pugi::xml_node childLocal(const pugi::xml_node& n, const char* local)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && isLocal(c, local))
            return c;
    return {};
}

bool parseInPlace(pugi::xml_document& doc, std::string& xml, unsigned flags)
{
    if (hasDoctype(xml))
        return false;
    return doc.load_buffer_inplace(xml.data(), xml.size(), flags, pugi::encoding_utf8);
}

namespace {

// The '>' that ends the tag opening at lt, over quoted attribute values.
std::size_t tagEnd(std::string_view xml, std::size_t lt)
{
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
    const char* close = xml.compare(lt, 4, "<!--") == 0        ? "-->"
                        : xml.compare(lt, 9, "<![CDATA[") == 0 ? "]]>"
                        : xml.compare(lt, 2, "<?") == 0        ? "?>"
                                                               : ">";
    const std::size_t at = xml.find(close, lt + 2);
    return at == std::string_view::npos ? at : at + std::strlen(close);
}

} // namespace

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
        const bool empty = xml[gt - 1] == '/';
        if (depth == 0) {
            std::size_t nameEnd = lt + 1;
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
            if (empty) {
                child.contentEnd = i;
                child.end = i;
                if (!atStart && !fn(child))
                    return true;
                continue;
            }
        }
        if (!empty)
            ++depth;
    }
}

bool parseFragment(pugi::xml_document& doc, std::string& xml, std::size_t begin, std::size_t end,
                   unsigned flags)
{
    if (end <= begin) {
        doc.reset();
        return true;
    }
    return doc.load_buffer_inplace(xml.data() + begin, end - begin, flags | pugi::parse_fragment,
                                   pugi::encoding_utf8);
}

} // namespace wb::detail
