#pragma once

#include <cstdint>

#include "board/EnumNames.h"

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

template <>
inline constexpr int kValueCount<GemColorEnum> = 8;

inline constexpr int GemColorEnumCount = kValueCount<GemColorEnum>;
