#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/SocialProfile.h"

// The receiver of the host's store, payment and social-network messages, on the object
// "KestrovaBinding", and the sender of analytics events.
class KestrovaBinding : public engine::Component {
    GEMFALL_COMPONENT(KestrovaBinding)
public:
    using UserInfoCallback = std::function<void(const SocialProfile* profile, bool success)>;

    static void Describe(engine::TypeBuilder<KestrovaBinding>& type);

    inline static bool isLoggedIn = false;
    // The account id of the last successful login answer.
    inline static std::string fbID;
    inline static UserInfoCallback rememberInfoDelegate;

    void SetUp() override;

    void ItemPrices(const std::string& prices);
    void SinglePrice(std::string price);
    void PurchasedInApp(const std::string& what);
    void FortumoFinished(const std::string& coinsAndPrice);
    void FacebookLoggedIn(const std::string& answer);
    void FacebookUserInfo(const std::string& details);
    void FacebookPosted(std::string code);
    void FacebookPostedPhoto(std::string code);
    void FacebookError(const std::string&) {}

    // Keeps the callback the host's "FacebookUserInfo" answers.
    static void GetUserInfo(UserInfoCallback callback);
    // Sends "Name|param|value|..." to the host's "flurryAnalytics".
    static void FlurryAnalyticsEvent(const std::string& eventName, const std::vector<std::string>& paramNames,
                                     const std::vector<std::string>& paramValues);
};
