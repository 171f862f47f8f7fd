/*
 * Refuses any document whose prologue declares a DOCTYPE and otherwise parses it with pugixml
 * inside the caller's own string. Attributes and child elements are found by local name, whatever
 * their prefix.
 */
#include "workbook/xml.h"

namespace wb::detail {

bool hasDoctype(std::string_view xml)
{
    std::size_t i = 0;
    // A UTF-8 byte order mark may come before the prologue.
    if (xml.substr(0, 3) == "\xEF\xBB\xBF")
        i = 3;
    for (;;) {
        while (i < xml.size() && (xml[i] == ' ' || xml[i] == '\t' || xml[i] == '\r' || xml[i] == '\n'))
            ++i;
        // Text that is not markup ends the prologue, so no DOCTYPE can follow.
        if (i >= xml.size() || xml[i] != '<')
            return false;
        // Comments and processing instructions may stand before a DOCTYPE, so each is skipped. One
        // left unclosed yields false.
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
    // The parse writes into xml and keeps pointers into it, so xml must outlive doc and stay
    // unchanged.
    return doc.load_buffer_inplace(xml.data(), xml.size(), flags, pugi::encoding_utf8);
}

} // namespace wb::detail
