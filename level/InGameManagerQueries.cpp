/*
 * Answers which kinds of mission the level has by turning kinds into bits of a 32-bit mask and
 * testing the level's mask against the wanted one. The mask is worked out anew on each call from
 * tipNivoa and numberOfMissions, so there is no cached copy to refresh. Most named queries pass a
 * fixed set of kinds to LevelTypeContainsAny.
 */
#include <algorithm>
#include <cstdint>

#include "level/InGameManager.h"
#include "level/LevelTable.h"

namespace {

// One bit per mission kind; a value outside the kinds has none and so matches no query.
uint32_t MissionBit(GameTypes kind) {
    const auto value = static_cast<uint32_t>(kind);
    // Shifting a 32-bit value by 32 or more is undefined, hence the test.
    return value < 32 ? uint32_t{1} << value : 0;
}

}  // namespace

// The kinds of the level's first numberOfMissions missions, read in one pass.
uint32_t InGameManager::MissionBits() const {
    // A negative numberOfMissions becomes 0 before the cast, which would otherwise make it huge.
    const auto count = std::min(tipNivoa.size(), static_cast<size_t>(std::max(numberOfMissions, 0)));
    uint32_t bits = 0;
    for (size_t i = 0; i < count; ++i) bits |= MissionBit(tipNivoa[i]);
    return bits;
}

bool InGameManager::LevelTypeContains(GameTypes tip) const { return (MissionBits() & MissionBit(tip)) != 0; }

bool InGameManager::LevelTypeContainsAny(std::initializer_list<GameTypes> tips) const {
    uint32_t wanted = 0;
    for (const GameTypes tip : tips) wanted |= MissionBit(tip);
    return (MissionBits() & wanted) != 0;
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

// Defined as the absence of turn kinds, so a mixed level counts as turns and a level without
// missions as time.
bool InGameManager::IsTimeMission() const { return !IsTurnMission(); }

bool InGameManager::IsDigMission() const { return LevelTypeContainsAny({GameTypes::DigTurns, GameTypes::DigTime}); }
