/*
 * Turns game events into named analytics events for KestrovaBinding, with numbers written as text.
 * Parameter names and their values travel in two lists matched by position, so both must keep the
 * same order and length. SetUp publishes the manager object, and the level-passed and level-failed
 * events depend on it; the other events are sent without that check.
 */
#include "services/AnalyticsManager.h"

#include "engine/GameObject.h"
#include "services/KestrovaBinding.h"
#include "services/ProgressKeys.h"

GEMFALL_REGISTER_COMPONENT(AnalyticsManager);

namespace {
std::string GlobalLevel(int world, int level) { return std::to_string(ProgressKeys::GlobalLevel(world, level)); }
// False until SetUp has stored the object, and also while the object exists but is inactive.
bool Present() {
    const engine::GameObject* manager = AnalyticsManager::analyticsManagerObject.get();
    return manager && manager->activeInHierarchy();
}
}  // namespace

void AnalyticsManager::SetUp() {
    gameObject().SetName("AnalyticsManager");
    // The object has to outlive its scene, since the static reference set below is what Present
    // looks at in later scenes.
    engine::KeepAcrossScenes(&gameObject());
    analyticsManagerObject = &gameObject();
}

void AnalyticsManager::PlanetBuy(int what) {
    KestrovaBinding::FlurryAnalyticsEvent("FlurryBuyPlanet", {"Planet"}, {std::to_string(what)});
}

void AnalyticsManager::KupioMoc(int World, int Level, const std::string& whatPower) {
    // The power comes first and the level second, in the order of the names.
    KestrovaBinding::FlurryAnalyticsEvent("FlurryUsePower", {"Power", "Level"}, {whatPower, GlobalLevel(World, Level)});
}

void AnalyticsManager::NewStar(int World, int Level, int star) {
    KestrovaBinding::FlurryAnalyticsEvent("FlurryStars", {"Level", "Star"},
                                          {GlobalLevel(World, Level), std::to_string(star)});
}

void AnalyticsManager::LevelFailed(int World, int Level) {
    // Without an active manager the event is dropped, not queued.
    if (!Present()) return;
    KestrovaBinding::FlurryAnalyticsEvent("LevelFail", {"Level"}, {GlobalLevel(World, Level)});
}

// The star count and the timed-mission flag are accepted but not sent; NewStar has its own event
// for stars.
void AnalyticsManager::LevelPassed(int World, int Level, int /*star*/, int highScore, int left, bool /*timeMission*/) {
    if (!Present()) return;
    KestrovaBinding::FlurryAnalyticsEvent("LevelPass", {"Level", "highScore", "left"},
                                          {GlobalLevel(World, Level), std::to_string(highScore), std::to_string(left)});
}

void AnalyticsManager::CollectedDaily(int level) {
    KestrovaBinding::FlurryAnalyticsEvent("FlurryCollectDaily", {"Level"}, {std::to_string(level)});
}

void AnalyticsManager::OpenFreeCoins(const std::string& method) {
    KestrovaBinding::FlurryAnalyticsEvent("OpenFreeCoins", {"Method"}, {method});
}

// The amount is already text and goes out unchanged.
void AnalyticsManager::AddedCoins(const std::string& method, const std::string& amount) {
    KestrovaBinding::FlurryAnalyticsEvent("AddedCoins", {"Method", "Amount"}, {method, amount});
}
