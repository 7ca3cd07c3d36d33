/*
 * Passes each result of a level's end to NotBuiltYet::LogCall with its arguments in the order
 * received. The two template arguments are the label of the service call and the address of the
 * forwarding method, so a renamed or re-typed method has to be changed in both places.
 */
#include "levelflow/LaterServices.h"

#include "frontend/NotBuiltYet.h"

void LaterServices::SetProgress(int world, int level, int stars, int score) {
    NotBuiltYet::LogCall<"ServerManager::SetProgress", &LaterServices::SetProgress>(world, level, stars, score);
}

void LaterServices::NewStar(int world, int level, int star) {
    NotBuiltYet::LogCall<"AnalyticsManager::NewStar", &LaterServices::NewStar>(world, level, star);
}

void LaterServices::LevelPassed(int world, int level, int star, int highScore, int left, bool timeMission) {
    NotBuiltYet::LogCall<"AnalyticsManager::LevelPassed", &LaterServices::LevelPassed>(world, level, star, highScore,
                                                                                       left, timeMission);
}

void LaterServices::LevelFailed(int world, int level) {
    NotBuiltYet::LogCall<"AnalyticsManager::LevelFailed", &LaterServices::LevelFailed>(world, level);
}
