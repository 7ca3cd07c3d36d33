#pragma once

#include <string_view>

// The player services the level's end hands its results to: the game server's progress, the
// analytics events and the host's ad actions. Each call is a NotBuiltYet stand-in that logs its
// arguments.
class LaterServices {
public:
    // ServerManager::SetProgress on the live server manager.
    static void SetProgress(int world, int level, int stars, int score);
    static void NewStar(int world, int level, int star);
    static void LevelPassed(int world, int level, int star, int highScore, int left, bool timeMission);
    static void LevelFailed(int world, int level);
};
