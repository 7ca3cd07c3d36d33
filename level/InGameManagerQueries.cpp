#include <algorithm>

#include "level/InGameManager.h"
#include "level/LevelTable.h"

bool InGameManager::LevelTypeContains(GameTypes tip) const {
    const auto count = std::min(tipNivoa.size(), static_cast<size_t>(std::max(numberOfMissions, 0)));
    return std::find(tipNivoa.begin(), tipNivoa.begin() + static_cast<std::ptrdiff_t>(count), tip) !=
           tipNivoa.begin() + static_cast<std::ptrdiff_t>(count);
}

bool InGameManager::LevelTypeContainsAny(std::initializer_list<GameTypes> tips) const {
    return std::any_of(tips.begin(), tips.end(), [this](GameTypes tip) { return LevelTypeContains(tip); });
}

bool InGameManager::IsJellyMission() const {
    return LevelTypeContainsAny({GameTypes::JellyTurns, GameTypes::JellyTime});
}

bool InGameManager::IsCollectingWithoutRockets() const {
    return LevelTypeContainsAny(
        {GameTypes::BalanceTime, GameTypes::BalanceTurns, GameTypes::CollectTime, GameTypes::CollectTurns});
}

bool InGameManager::IsCollectingMission() const {
    return IsCollectingWithoutRockets() || LevelTypeContainsAny({GameTypes::RocketTurns, GameTypes::RocketTime});
}

bool InGameManager::IsTurnMission() const {
    return LevelTypeContainsAny({GameTypes::PointsTurns, GameTypes::BringDownTurns, GameTypes::CollectTurns,
                                 GameTypes::JellyTurns, GameTypes::RocketTurns, GameTypes::BalanceTurns,
                                 GameTypes::DigTurns});
}

bool InGameManager::IsTimeMission() const { return !IsTurnMission(); }

bool InGameManager::IsDigMission() const { return LevelTypeContainsAny({GameTypes::DigTurns, GameTypes::DigTime}); }
