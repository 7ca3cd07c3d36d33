#pragma once

#include <string>

#include "engine/Component.h"

// The receiver of the offer walls' rewards, on "GetJarReciverManager": each credits the coins the
// host reports once (a decimal count within reason, anything else is logged and ignored).
class GetJarReciverManager : public engine::Component {
    GEMFALL_COMPONENT(GetJarReciverManager)
public:
    static void Describe(engine::TypeBuilder<GetJarReciverManager>& type);

    static constexpr int kCoinsPerUnit = 70;
    static constexpr int kMostUnits = 1000;
    static constexpr int kMostCoins = 100'000;

    void SetUp() override;
    void ReciveKestrovaFreeCoins(const std::string& units);
    void ReciveSponsorPay(const std::string& amount);
    void ReciveJar(const std::string& amount);
};
