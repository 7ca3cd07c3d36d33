#include "levelflow/LaterServices.h"

#include "engine/Log.h"

void LaterServices::SetProgress(int world, int level, int stars, int score) {
    engine::Log::Write("ServerManager::SetProgress(", world, ", ", level, ", ", stars, ", ", score,
                       ") (not built yet)");
}

void LaterServices::NewStar(int world, int level, int star) {
    engine::Log::Write("AnalyticsManager::NewStar(", world, ", ", level, ", ", star, ") (not built yet)");
}

void LaterServices::LevelPassed(int world, int level, int star, int highScore, int left, bool timeMission) {
    engine::Log::Write("AnalyticsManager::LevelPassed(", world, ", ", level, ", ", star, ", ", highScore, ", ", left,
                       ", ", timeMission ? "true" : "false", ") (not built yet)");
}

void LaterServices::LevelFailed(int world, int level) {
    engine::Log::Write("AnalyticsManager::LevelFailed(", world, ", ", level, ") (not built yet)");
}
