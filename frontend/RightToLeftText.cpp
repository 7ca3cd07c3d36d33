/*
 * Shapes Arabic text with FriBidi, line by line. Shape splits the UTF-8 input at line feeds, and
 * ShapeLine works on the decoded characters: it drops the marks, finds embedding levels and
 * joining types, then swaps letters for their presentation forms. No step reorders the characters.
 */
#include "frontend/RightToLeftText.h"

#include <fribidi.h>

#include <vector>

#include "engine/Utf8.h"

namespace {

bool InArabicBlocks(char32_t ch) {
    return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0x0750 && ch <= 0x077F) || (ch >= 0x08A0 && ch <= 0x08FF) ||
           (ch >= 0xFB50 && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF);
}

// Harakat and the other Arabic combining marks.
bool IsArabicMark(char32_t ch) { return InArabicBlocks(ch) && fribidi_get_bidi_type(ch) == FRIBIDI_TYPE_NSM; }

// One line: joining and presentation forms, in reading order.
std::u32string ShapeLine(const std::u32string& logical) {
    // Marks are removed before the analysis, so the arrays below, all sized from chars, share one
    // index per remaining character.
    std::vector<FriBidiChar> chars;
    chars.reserve(logical.size());
    for (char32_t ch : logical)
        if (!IsArabicMark(ch)) chars.push_back(ch);
    const auto length = static_cast<FriBidiStrIndex>(chars.size());
    if (length == 0) return {};

    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    std::vector<FriBidiArabicProp> joining(chars.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // The base direction is fixed as right to left, even for a line that opens with Latin letters
    // or digits.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // FriBidi returns 0 on failure; the line then goes out unshaped, with its marks still in it.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
        return logical;
    fribidi_get_joining_types(chars.data(), length, joining.data());
    // Joining turns the raw joining types into the form each letter takes beside its neighbours,
    // which fribidi_shape reads, so it must come first.
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    // Mirroring belongs to the display order and is left to it.
    fribidi_shape(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), length, joining.data(),
                  chars.data());

    // A lam-alef ligature leaves a filler where its second letter was.
    std::u32string shaped;
    shaped.reserve(chars.size());
    // Seen, lam, alef, meem fill four slots; after the ligature one is filler, so three characters
    // are kept.
    for (FriBidiChar ch : chars)
        if (ch != FRIBIDI_CHAR_FILL) shaped.push_back(static_cast<char32_t>(ch));
    return shaped;
}

}  // namespace

std::string RightToLeftText::Shape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t lineStart = 0;
    // The loop ends after the piece with no line feed behind it, so "a\n" yields "a" and an empty
    // last line, and the line feed survives.
    while (true) {
        const size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? text.npos : lineEnd - lineStart);
        out += engine::Utf8::Encode(ShapeLine(engine::Utf8::Decode(line)));
        if (lineEnd == std::string_view::npos) break;
        out.push_back('\n');
        lineStart = lineEnd + 1;
    }
    return out;
}
