/*
 * Turns text into numbers and pieces without throwing on malformed input. The number readers share
 * one strict helper that accepts a text only when it is used up to its last character, and they
 * differ in the sign and range checks put round it. Trimming and SplitViews return views into the
 * caller's text, which must outlive them; Split copies the pieces into strings.
 */
#include "engine/TextParse.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

// The whole text read as one number.
template <typename T>
std::optional<T> ReadWhole(std::string_view text) {
    T value{};
    const char* const last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops quietly at the first character it can't use, so "12px" gives 12 with no
    // error; only the end check turns it down.
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

// A leading plus dropped; nothing when a minus follows it.
std::optional<std::string_view> WithoutPlus(std::string_view text) {
    if (!text.starts_with('+')) return text;
    text.remove_prefix(1);
    // Without this "+-5" would go on as "-5" and be read as a number.
    if (text.starts_with('-')) return std::nullopt;
    return text;
}

}  // namespace

std::string_view TrimStart(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
    text = TrimStart(text, blanks);
    // For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so the result
    // is empty.
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::optional<int> ParseInt(std::string_view text, int lowest, int highest) {
    const std::optional<int> value = ReadWhole<int>(text);
    if (!value || *value < lowest || *value > highest) return std::nullopt;
    return value;
}

std::optional<int> ParseSignedInt(std::string_view text) {
    const std::optional<std::string_view> digits = WithoutPlus(text);
    return digits ? ReadWhole<int>(*digits) : std::nullopt;
}

std::optional<float> ParseSignedDecimal(std::string_view text) {
    const std::optional<std::string_view> number = WithoutPlus(text);
    const std::optional<float> value = number ? ReadWhole<float>(*number) : std::nullopt;
    // from_chars also reads "inf" and "nan" as floats.
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        pieces.push_back(text.substr(start, end - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> Split(std::string_view text, char separator) {
    const std::vector<std::string_view> views = SplitViews(text, separator);
    return {views.begin(), views.end()};
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) return text;
    // Stepping past the inserted text keeps it from being searched again: replacing "a" by "aa"
    // would otherwise never end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace engine
