/*
 * Converts between UTF-8 bytes and code points. Next is the single reading step: the caller keeps
 * the position, which must be inside the text, and each call moves it by at least one byte, so a
 * loop over damaged text still ends. Decode and Encode run Next and Append over a whole text.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Reading UTF-8 text code point by code point; a broken sequence reads as U+FFFD.
struct Utf8 {
    // The code point at `at`, moving `at` past it.
    static char32_t Next(std::string_view text, size_t& at) {
        const auto lead = static_cast<unsigned char>(text[at++]);
        if (lead < 0x80) return lead;
        const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // A continuation byte with no lead before it.
        if (extra == 0) return 0xFFFD;
        // Keeps the lead's payload bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        char32_t c = lead & (0x3F >> extra);
        for (size_t k = 0; k < extra; ++k) {
            // The byte that breaks the sequence isn't consumed, so the next call reads it as a
            // fresh start.
            if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
            c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
        }
        return c;
    }
    // Appends the code point as UTF-8.
    static void Append(char32_t ch, std::string& out) {
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    static std::u32string Decode(std::string_view text) {
        std::u32string out;
        // Each code point takes at least one byte, so this is always room enough.
        out.reserve(text.size());
        for (size_t at = 0; at < text.size();) out.push_back(Next(text, at));
        return out;
    }
    static std::string Encode(std::u32string_view text) {
        std::string out;
        out.reserve(text.size());
        for (char32_t ch : text) Append(ch, out);
        return out;
    }
};

}  // namespace engine
