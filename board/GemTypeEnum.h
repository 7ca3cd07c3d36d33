#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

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

inline constexpr int GemTypeEnumCount = 22;

// Number of values, for code generic over the board's enumerations.
constexpr int ValueCount(GemTypeEnum) { return GemTypeEnumCount; }

// The value's name; empty for a number that has no name.
inline std::string_view ToString(GemTypeEnum value) {
    static constexpr std::string_view names[] = {
        "Regular",
        "SpecialVertical",
        "SpecialHorizontal",
        "Bomb",
        "Frozen",
        "SpecialSuper",
        "Contagious",
        "Stone",
        "Stone2",
        "Stone3",
        "DeadMoveThrough",
        "Dead",
        "DropDown",
        "Jelly",
        "Jelly2",
        "MagicBreaker",
        "None",
        "KillerBomb",
        "FrozenKillerBomb",
        "Rocket",
        "Chameleon",
        "Jumper",
    };
    static_assert(std::size(names) == GemTypeEnumCount);
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < GemTypeEnumCount ? names[index] : std::string_view{};
}
