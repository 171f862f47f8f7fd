#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// A text's bytes hashed eight at a step, for tables of the texts of the user's own workbook:
// a plain hash serves there, and QHash's keyed one cost more than the rest of a rebuild.
inline std::uint64_t textHash(std::string_view bytes)
{
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    std::uint64_t h = n * 0x9E3779B97F4A7C15ull;
    std::uint64_t word;
    for (; n >= 8; p += 8, n -= 8) {
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    if (n > 0) {
        // The last bytes as one word, gathered in a register: a short copy through memory
        // would stall the load that follows it.
        word = 0;
        for (std::size_t i = 0; i < n; ++i)
            word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
        h = (h ^ word) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    return h ^ (h >> 29);
}
