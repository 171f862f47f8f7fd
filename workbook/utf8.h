#pragma once

#include <cstdint>
#include <string_view>

namespace wb {

// Walks well-formed UTF-8 and calls put(code point) for each character. Returns false at the
// first malformed sequence (overlong, a surrogate, beyond U+10FFFF, cut short); put has then
// seen the characters before it. Texts from workbooks are UTF-8 throughout the engine, and both
// the check of a file's encoding and the conversion for the program go through here.
template <class Put> bool decodeUtf8(std::string_view text, Put&& put)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            put(static_cast<std::uint32_t>(c));
            ++p;
            continue;
        }
        int n;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3, cp = c & 0x07;
        else
            return false;
        if (end - p <= n)
            return false;
        for (int k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        put(cp);
        p += n + 1;
    }
    return true;
}

// UTF-8 to UTF-16 code units at out, which has room for text.size() units (never fewer bytes
// than units). Returns the units written, or -1 when the text is not well-formed.
inline std::ptrdiff_t utf8ToUtf16(std::string_view text, char16_t* out)
{
    char16_t* o = out;
    const bool ok = decodeUtf8(text, [&o](std::uint32_t cp) {
        if (cp < 0x10000) {
            *o++ = static_cast<char16_t>(cp);
        } else {
            *o++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    });
    return ok ? o - out : -1;
}

} // namespace wb
