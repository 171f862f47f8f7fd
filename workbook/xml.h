#pragma once

// XML helpers for the zip-based formats: pugixml over buffers we own, never a DTD.

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>

namespace wb::detail {

// Escapes, line ends and whitespace-only text that is an element's only child (" " as a name):
// no DTD, no entity other than the predefined and numeric ones.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata_single;

// Whether the prologue declares a document type; such documents are refused outright, so that
// no entity declaration (billion laughs, external entities) is ever looked at.
bool hasDoctype(std::string_view xml);

// Names are a few characters long: a plain loop beats a library call here.
inline const char* localName(const char* qname)
{
    for (const char* p = qname; *p; ++p)
        if (*p == ':')
            return p + 1;
    return qname;
}
inline bool isLocal(const pugi::xml_node& n, const char* local)
{
    return std::strcmp(localName(n.name()), local) == 0;
}
// The first attribute whose local name is local (prefixes differ between writers).
pugi::xml_attribute attrLocal(const pugi::xml_node& n, const char* local);
pugi::xml_node childLocal(const pugi::xml_node& n, const char* local);
// The element's text, whether kept as a child or embedded.
inline const char* textOf(const pugi::xml_node& n)
{
    const char* v = n.value();
    return *v ? v : n.child_value();
}

// Parses a document in place; false on a DOCTYPE or a syntax error.
bool parseInPlace(pugi::xml_document& doc, std::string& xml, unsigned flags = kParseFlags);

} // namespace wb::detail
