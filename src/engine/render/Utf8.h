#pragma once
// Minimal UTF-8 reading for text layout.
#include <cstdint>
#include <string_view>

namespace rollway::render {

inline constexpr uint32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at text[i] and advances i past it. Malformed bytes give U+FFFD
// and advance by one, so a broken string still lays out.
inline uint32_t NextCodepoint(std::string_view text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(text[k])); };
    uint32_t c = byte(i);
    if (c < 0x80) { ++i; return c; }
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) { ++i; return kReplacementCharacter; }
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint32_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) { ++i; return kReplacementCharacter; }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace rollway::render
