#pragma once

#include <string_view>

namespace engine {

// Reading UTF-8 text code point by code point; a broken sequence reads as U+FFFD.
struct Utf8 {
    // The code point at `at`, moving `at` past it.
    static char32_t Next(std::string_view text, size_t& at) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80) return lead;
        const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra == 0) return 0xFFFD;
        char32_t c = lead & (0x3F >> extra);
        for (size_t k = 0; k < extra; ++k) {
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
            c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
        }
        return c;
    }
};

}  // namespace engine
