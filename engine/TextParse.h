#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Space, tab and the line breaks.
inline constexpr std::string_view kBlanks = " \t\r\n";
// White space as the C library counts it: the blanks, vertical tab and form feed.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// `text` without the given characters at its start, or at both its ends.
std::string_view TrimStart(std::string_view text, std::string_view blanks = kBlanks);
std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks);

// A whole decimal number from lowest to highest, or nothing: no sign other than a leading minus,
// no blanks, nothing after the digits.
std::optional<int> ParseInt(std::string_view text, int lowest, int highest);

// A whole decimal int that may have a plus or a minus before its digits, or nothing: no blanks,
// nothing after the digits.
std::optional<int> ParseSignedInt(std::string_view text);
// A finite decimal number with a point whatever the locale, that may have a plus or a minus before
// it, or nothing: no blanks, nothing after it.
std::optional<float> ParseSignedDecimal(std::string_view text);
// The pieces between the separators; a text without one is one piece, an empty text one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);
// The same pieces as views into `text`.
std::vector<std::string_view> SplitViews(std::string_view text, char separator);

// Every `from` in `text` replaced by `to`, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace engine
