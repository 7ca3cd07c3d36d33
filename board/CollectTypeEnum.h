#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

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

inline constexpr int CollectTypeEnumCount = 19;

// Number of values, for code generic over the board's enumerations.
constexpr int ValueCount(CollectTypeEnum) { return CollectTypeEnumCount; }

// The value's name; empty for a number that has no name.
inline std::string_view ToString(CollectTypeEnum value) {
    static constexpr std::string_view names[] = {
        "All",
        "SpecialVerticalOrSpecialHorizontal",
        "SpecialHorizontal",
        "SpecialVertical",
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
        "KillerBomb",
        "Rocket",
    };
    static_assert(std::size(names) == CollectTypeEnumCount);
    const auto index = static_cast<int32_t>(value);
    return index >= 0 && index < CollectTypeEnumCount ? names[index] : std::string_view{};
}
