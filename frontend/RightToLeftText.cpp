#include "frontend/RightToLeftText.h"

#include <fribidi.h>

#include <vector>

#include "engine/Utf8.h"

namespace {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) out.push_back(engine::Utf8::Next(text, at));
    return out;
}

void Encode(char32_t ch, std::string& out) {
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

bool InArabicBlocks(char32_t ch) {
    return (ch >= 0x0600 && ch <= 0x06FF) || (ch >= 0x0750 && ch <= 0x077F) || (ch >= 0x08A0 && ch <= 0x08FF) ||
           (ch >= 0xFB50 && ch <= 0xFDFF) || (ch >= 0xFE70 && ch <= 0xFEFF);
}

// Harakat and the other Arabic combining marks.
bool IsArabicMark(char32_t ch) { return InArabicBlocks(ch) && fribidi_get_bidi_type(ch) == FRIBIDI_TYPE_NSM; }

// One line: joining, presentation forms, mirroring and reordering, in fribidi's own steps.
std::u32string ShapeLine(const std::u32string& logical) {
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
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
        return logical;
    fribidi_get_joining_types(chars.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());

    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), length, joining.data(), chars.data());
    if (fribidi_reorder_line(flags, types.data(), length, 0, base, levels.data(), chars.data(), nullptr) == 0)
        return logical;

    // A lam-alef ligature leaves a filler where its second letter was.
    std::u32string visual;
    visual.reserve(chars.size());
    for (FriBidiChar ch : chars)
        if (ch != FRIBIDI_CHAR_FILL) visual.push_back(static_cast<char32_t>(ch));
    return visual;
}

}  // namespace

std::string RightToLeftText::Shape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t lineStart = 0;
    while (true) {
        const size_t lineEnd = text.find('\n', lineStart);
        const std::string_view line =
            text.substr(lineStart, lineEnd == std::string_view::npos ? text.npos : lineEnd - lineStart);
        for (char32_t ch : ShapeLine(Decode(line))) Encode(ch, out);
        if (lineEnd == std::string_view::npos) break;
        out.push_back('\n');
        lineStart = lineEnd + 1;
    }
    return out;
}
