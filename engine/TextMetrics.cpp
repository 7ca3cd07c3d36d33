/*
 * Estimates the size of a line from its characters alone, and holds the one measurer that the
 * whole program shares. Set swaps that measurer and raises a counter, which a caller can compare
 * with the number it kept to learn that its sizes are stale. The shared holder is built on first
 * use, with the fixed-width estimate already in place.
 */
#include "engine/TextMetrics.h"

#include "engine/Utf8.h"

namespace engine {

namespace {

// Wide (CJK, Hangul, full-width) characters take a whole em, the rest a little over half.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6);
}

class FixedWidthMetrics final : public TextMetrics {
public:
    LineSize Measure(std::string_view, int fontSize, bool bold, std::string_view line) override {
        float ems = 0;
        for (size_t at = 0; at < line.size();) ems += IsWide(Utf8::Next(line, at)) ? 1.0f : 0.6f;
        const auto size = static_cast<float>(fontSize);
        // "ab" at size 10 in bold is 1.2 ems, so 13.2 pixels wide and 12 high; bold widens only.
        return {ems * size * (bold ? 1.1f : 1.0f), 1.2f * size};
    }
};

std::shared_ptr<TextMetrics> Fixed() {
    static const auto fixed = std::make_shared<FixedWidthMetrics>();
    return fixed;
}

struct InstalledMetrics {
    std::shared_ptr<TextMetrics> metrics = Fixed();
    unsigned generation = 0;
};

InstalledMetrics& SharedMetrics() {
    static InstalledMetrics installed;
    return installed;
}

}  // namespace

void TextMetrics::Set(std::shared_ptr<TextMetrics> metrics) {
    SharedMetrics().metrics = metrics ? std::move(metrics) : Fixed();
    ++SharedMetrics().generation;
}

TextMetrics& TextMetrics::Current() { return *SharedMetrics().metrics; }

TextMetrics& TextMetrics::FixedWidth() { return *Fixed(); }

unsigned TextMetrics::generation() { return SharedMetrics().generation; }

}  // namespace engine
