#pragma once

#include <cstdint>

#include "board/EnumNames.h"

// Mission kinds of a level. For score, bring-down, collect and jelly the Time kind has the lower
// value; for rocket, balance and dig the Turns kind has.
enum class GameTypes : int32_t {
    PointsTime = 0,
    PointsTurns = 1,
    BringDownTime = 2,
    BringDownTurns = 3,
    CollectTime = 4,
    CollectTurns = 5,
    JellyTime = 6,
    JellyTurns = 7,
    RocketTurns = 8,
    RocketTime = 9,
    BalanceTurns = 10,
    BalanceTime = 11,
    DigTurns = 12,
    DigTime = 13,
};

template <>
inline constexpr int kValueCount<GameTypes> = 14;

// The mission families, each with its Time and Turns kind.
constexpr bool IsDig(GameTypes kind) { return kind == GameTypes::DigTurns || kind == GameTypes::DigTime; }
constexpr bool IsJelly(GameTypes kind) { return kind == GameTypes::JellyTurns || kind == GameTypes::JellyTime; }
constexpr bool IsBringDown(GameTypes kind) {
    return kind == GameTypes::BringDownTurns || kind == GameTypes::BringDownTime;
}
constexpr bool IsCollect(GameTypes kind) { return kind == GameTypes::CollectTurns || kind == GameTypes::CollectTime; }
constexpr bool IsBalance(GameTypes kind) { return kind == GameTypes::BalanceTurns || kind == GameTypes::BalanceTime; }
constexpr bool IsRocket(GameTypes kind) { return kind == GameTypes::RocketTurns || kind == GameTypes::RocketTime; }
