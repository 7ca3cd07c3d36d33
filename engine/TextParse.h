#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A whole decimal number from lowest to highest, or nothing: no sign other than a leading minus,
// no blanks, nothing after the digits.
std::optional<int> ParseInt(std::string_view text, int lowest, int highest);

// The pieces between the separators; a text without one is one piece, an empty text one empty piece.
std::vector<std::string> Split(std::string_view text, char separator);

// Every `from` in `text` replaced by `to`, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace engine
