#pragma once

#include <cstdint>

#include "board/EnumNames.h"

// What one collect-goal entry counts: All counts pieces of the entry's colour, the others count
// pieces whose GemTypeEnum name is contained in the entry's name.
enum class CollectTypeEnum : int32_t {
    All = 0,
    SpecialVerticalOrSpecialHorizontal = 1,
    SpecialHorizontal = 2,
    SpecialVertical = 3,
    Bomb = 4,
    Frozen = 5,
    SpecialSuper = 6,
    Contagious = 7,
    Stone = 8,
    Stone2 = 9,
    Stone3 = 10,
    DeadMoveThrough = 11,
    Dead = 12,
    DropDown = 13,
    Jelly = 14,
    Jelly2 = 15,
    MagicBreaker = 16,
    KillerBomb = 17,
    Rocket = 18,
};

template <>
inline constexpr int kValueCount<CollectTypeEnum> = 19;

inline constexpr int CollectTypeEnumCount = kValueCount<CollectTypeEnum>;
