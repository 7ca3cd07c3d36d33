#include <algorithm>

#include "level/InGameManager.h"
#include "level/LevelTable.h"

bool InGameManager::LevelTypeContains(GameTypes tip) const {
    const auto count = std::min(tipNivoa.size(), static_cast<size_t>(std::max(numberOfMissions, 0)));
    return std::find(tipNivoa.begin(), tipNivoa.begin() + static_cast<std::ptrdiff_t>(count), tip) !=
           tipNivoa.begin() + static_cast<std::ptrdiff_t>(count);
}

bool InGameManager::IsTurnMission() const {
    for (GameTypes kind : {GameTypes::PointsTurns, GameTypes::BringDownTurns, GameTypes::CollectTurns,
                           GameTypes::JellyTurns, GameTypes::RocketTurns, GameTypes::BalanceTurns, GameTypes::DigTurns})
        if (LevelTypeContains(kind)) return true;
    return false;
}

bool InGameManager::IsTimeMission() const { return !IsTurnMission(); }

bool InGameManager::IsDigMission() const {
    return LevelTypeContains(GameTypes::DigTurns) || LevelTypeContains(GameTypes::DigTime);
}
