#pragma once

#include <cstdint>

#include "board/EnumNames.h"

// Kind of a board piece. Goal counting matches these names as text against CollectTypeEnum's.
enum class GemTypeEnum : int32_t {
    Regular = 0,
    SpecialVertical = 1,
    SpecialHorizontal = 2,
    Bomb = 3,
    Frozen = 4,
    SpecialSuper = 5,
    Contagious = 6,
    Stone = 7,
    Stone2 = 8,
    Stone3 = 9,
    DeadMoveThrough = 10,
    Dead = 11,
    DropDown = 12,
    Jelly = 13,
    Jelly2 = 14,
    MagicBreaker = 15,
    None = 16,
    KillerBomb = 17,
    FrozenKillerBomb = 18,
    Rocket = 19,
    Chameleon = 20,
    Jumper = 21,
};

template <>
inline constexpr int kValueCount<GemTypeEnum> = 22;

inline constexpr int GemTypeEnumCount = kValueCount<GemTypeEnum>;
