/*
 * Cuts text into breakable pieces in one pass over its UTF-8 characters. Of decides for each
 * character whether it joins the last unit or opens a new one, asking MayStartLine about marks
 * and, with wholeWords, IsLatinOrDigit about words.
 */
#include "frontend/LineBreakUnits.h"

#include <algorithm>
#include <array>

#include "engine/Utf8.h"

namespace {

constexpr std::array<char32_t, 30> kNoLineStart = {
    U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'】', U'〉', U'》', U'〕',
    U'・', U'ー', U'ぁ', U'ぃ', U'ぅ', U'ぇ', U'ぉ', U'っ', U'ゃ', U'ゅ', U'ょ', U'ッ', U'ャ', U'ュ', U'ョ',
};
constexpr std::string_view kAsciiNoLineStart = "!?.,:;)]}%";

bool IsLatinOrDigit(char32_t c) {
    // Setting bit 0x20 folds upper case onto lower, so 'A' (0x41) is tested as 0x61.
    return (c >= U'0' && c <= U'9') || ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') || (c >= 0xC0 && c <= 0x24F) ||
           (c >= 0x370 && c <= 0x52F);
}

}  // namespace

bool LineBreakUnits::MayStartLine(char32_t c) {
    if (c < 0x80) return kAsciiNoLineStart.find(static_cast<char>(c)) == std::string_view::npos;
    return std::find(kNoLineStart.begin(), kNoLineStart.end(), c) == kNoLineStart.end();
}

std::vector<std::string> LineBreakUnits::Of(std::string_view text, bool wholeWords) {
    std::vector<std::string> units;
    bool inWord = false;
    for (size_t at = 0; at < text.size();) {
        const size_t from = at;
        const char32_t c = engine::Utf8::Next(text, at);
        const std::string_view character = text.substr(from, at - from);
        const bool word = wholeWords && IsLatinOrDigit(c);
        // With wholeWords, "Go!" stays one unit: "o" follows a word character and "!" may not
        // start a line. A line feed is a unit of its own, and even a mark after it opens a new
        // one.
        const bool staysBefore =
            c != U'\n' && !units.empty() && units.back() != "\n" && ((word && inWord) || !MayStartLine(c));
        if (staysBefore)
            units.back().append(character);
        else
            units.emplace_back(character);
        inWord = word;
    }
    return units;
}
