#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

// The analytics events of level play, sent through the host, on the persistent object
// "AnalyticsManager". Level numbers are global: level + 20 x (world - 1).
class AnalyticsManager : public engine::Component {
    GEMFALL_COMPONENT(AnalyticsManager)
public:
    inline static engine::Ref<engine::GameObject> analyticsManagerObject;

    void SetUp() override;

    static void PlanetBuy(int what);
    static void KupioMoc(int World, int Level, const std::string& whatPower);
    static void NewStar(int World, int Level, int star);
    // Sent only while an object "AnalyticsManager" exists.
    static void LevelFailed(int World, int Level);
    static void LevelPassed(int World, int Level, int star, int highScore, int left, bool timeMission);
    static void CollectedDaily(int level);
    // The offer walls: one opened ("OpenFreeCoins") and coins credited from one ("AddedCoins").
    static void OpenFreeCoins(const std::string& method);
    static void AddedCoins(const std::string& method, const std::string& amount);
};
