/*
 * Turns one UTF-8 line into display order through FriBidi: the decoded characters get their types,
 * then embedding levels, then mirroring and reordering, each step reading what earlier ones filled
 * in. If the level or the reordering step reports failure, the line comes back unchanged.
 */
#include "engine/sdl/BidiLine.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "engine/Utf8.h"

namespace engine {

namespace {
bool RightToLeft(char32_t ch) {
    const FriBidiCharType type = fribidi_get_bidi_type(ch);
    return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}
}  // namespace

std::string BidiLine::DisplayOrder(std::string_view line) {
    std::u32string text = Utf8::Decode(line);
    if (std::none_of(text.begin(), text.end(), RightToLeft)) return std::string(line);
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    const auto length = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // The call replaces this neutral value with the direction it resolves, which the reordering
    // needs.
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0)
        return std::string(line);
    // Levels are matched to characters by index, so mirroring must run while the characters still
    // stand in logical order.
    fribidi_shape_mirroring(levels.data(), length, chars.data());
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, base, levels.data(), chars.data(),
                             nullptr) == 0)
        return std::string(line);
    return Utf8::Encode(std::u32string(chars.begin(), chars.end()));
}

}  // namespace engine
