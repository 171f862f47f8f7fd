#pragma once

#include <cstdint>
#include <cstring>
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
            // A run of ASCII goes eight bytes a test.
            std::uint64_t word;
            while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0)) {
                for (int k = 0; k < 8; ++k)
                    put(static_cast<std::uint32_t>(p[k]));
                p += 8;
            }
            continue;
        }
        // Three bytes first: every Chinese character takes three.
        if (c >= 0xE0 && c <= 0xEF) {
            if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
                return false;
            const std::uint32_t cp = (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            put(cp);
            p += 3;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || (p[1] & 0xC0) != 0x80)
                return false;
            put((c & 0x1Fu) << 6 | (p[1] & 0x3Fu));
            p += 2;
            continue;
        }
        if (c < 0xF0 || c > 0xF4 || end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 ||
            (p[3] & 0xC0) != 0x80)
            return false;
        const std::uint32_t cp =
            (c & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
        if (cp < 0x10000 || cp > 0x10FFFF)
            return false;
        put(cp);
        p += 4;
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
