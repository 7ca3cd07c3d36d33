#pragma once

#include <string>
#include <string_view>
#include <vector>

// The pieces a text written without spaces (Japanese, Chinese) may be broken between: every
// character, but a mark that may not begin a line (a comma, a full stop, a closing bracket, "!" or
// "?") stays with the piece before it; with wholeWords a run of Latin letters and digits (a word of
// another language in the text) stays whole too.
class LineBreakUnits {
public:
    static std::vector<std::string> Of(std::string_view text, bool wholeWords);
    // Whether a line may begin with this character.
    static bool MayStartLine(char32_t c);
};
