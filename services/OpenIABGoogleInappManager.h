#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "platform/StoreBilling.h"

// The store billing of the coin packs, kept across scenes on "OpenIABGoogleInappManager". A bought
// pack is announced to the scene's controller ("AnimInApp"), which credits and saves it; only then is
// it recorded as credited and consumed, so a pack bought during a scene load, or whose consumption
// failed, is credited once at the next inventory, never twice.
class OpenIABGoogleInappManager : public engine::Component {
    GEMFALL_COMPONENT(OpenIABGoogleInappManager)
public:
    static void Describe(engine::TypeBuilder<OpenIABGoogleInappManager>& type);

    // The store's key is a setting of the deployment; it is handed to the store and never logged.
    static constexpr const char* kStoreKeySetting = "storeKey";

    inline static engine::Ref<OpenIABGoogleInappManager> activeObject;
    std::string _label;
    bool _isInitialized = false;

    void SetUp() override;
    void Start() override;
    void MakePurchase(int amount);
    void Querry();

private:
    void Take(const StorePurchase& purchase);
    static bool Credited(const std::string& orderId);
    static void SetCredited(const std::string& orderId, bool credited);
};
