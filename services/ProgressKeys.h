#pragma once

#include <string>
#include <string_view>

// The saved-settings keys of the player's progress and the level number counted over all worlds.
namespace ProgressKeys {

inline constexpr int kWorlds = 11;
inline constexpr int kLevelsPerWorld = 20;

// Level L of world W counted over all worlds: level 1 of world 2 is 21.
constexpr int GlobalLevel(int world, int level) { return level + kLevelsPerWorld * (world - 1); }

// "world" + W + suffix: "Unlocked", "UnlockedAnim", "UnlockedMoreStars".
inline std::string WorldKey(int world, std::string_view suffix) {
    return "world" + std::to_string(world) + std::string(suffix);
}
// The stars won on level L of world W; no key while the level is locked.
inline std::string StarKey(int world, int level) { return WorldKey(world, "star" + std::to_string(level)); }
inline std::string HighScoreKey(int world, int level) {
    return "HighScoreW" + std::to_string(world) + "L" + std::to_string(level);
}
// 2 while world W's three-star mode waits for its animation, 3 once it is open.
inline std::string ThreeStarKey(int world) { return WorldKey(world, "UnlockedMoreStars"); }

}  // namespace ProgressKeys
