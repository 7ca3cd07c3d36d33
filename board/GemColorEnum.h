#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

// Colour of a board piece. A level deals Red .. brojRazlBoja - 1; White is the colour bomb's,
// Black is for pieces without a colour.
enum class GemColorEnum : int32_t {
    Red = 0,
    Blue = 1,
    Green = 2,
    Yellow = 3,
    Orange = 4,
    Pink = 5,
    White = 6,
    Black = 7,
};

inline constexpr int GemColorEnumCount = 8;

// Number of values, for code generic over the board's enumerations.
constexpr int ValueCount(GemColorEnum) { return GemColorEnumCount; }

// The value's name; empty for a number that has no name.
inline std::string_view ToString(GemColorEnum value) {
    static constexpr std::string_view names[] = {
        "Red", "Blue", "Green", "Yellow", "Orange", "Pink", "White", "Black",
    };
    static_assert(std::size(names) == GemColorEnumCount);
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < GemColorEnumCount ? names[index] : std::string_view{};
}
