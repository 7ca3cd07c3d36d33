#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

// The game's side of the host's content and ad service, on the persistent object "KestrovaCMS":
// named actions, banners, videos, interstitials and server values go out; the service's answers
// come back as messages, most of them only kept as a status line for developers.
class KestrovaCMS : public engine::Component {
    GEMFALL_COMPONENT(KestrovaCMS)
public:
    static void Describe(engine::TypeBuilder<KestrovaCMS>& type);

    inline static bool cmsReady = false;
    inline static bool bannerReady = false;
    std::string statusText;
    std::string optionID;
    std::string fieldID;
    bool transferObjectsBetweenScenes = true;

    // The bridge set up first that is still alive; empty when there is none.
    static KestrovaCMS* Instance();
    // Starts the named action on the bridge; logged when there is no bridge.
    static void Action(const std::string& name);

    void SetUp() override;

    void StartCMSAction(const std::string& actionName);
    void ShowBanner(const std::string& actionName);
    void ShowBanner(int ID);
    void HideBanner();
    void GetCurrentTimeFromServer();
    void IsActionLoaded(const std::string& actionName);
    void GetValueFromServer(const std::string& optionName, const std::string& valueName);
    void GetValueFromServerWithValues(int option_ID, int field_ID);
    void GetValueFromServer();
    void IsVideoReady(int ID);
    void IsInterstitialReady(int ID);
    void ShowKestrovaCMSInterstial(int ID);
    void SetOptionID(int option_ID) { optionID = std::to_string(option_ID); }
    void SetFieldID(int field_ID) { fieldID = std::to_string(field_ID); }

    void onCMSReady(const std::string& ready);
    void TurnOffUserInteraction();
    void TurnOnUserInteraction();
    void BannerAlert(const std::string& state);
    void RewardFinished(const std::string& amount);
    void VideoADAlert(const std::string& state);
    void isActionLoadedResult(const std::string& answer);
    void InterstitialStatus(const std::string& answer);
    void ValueFromServer(const std::string& answer);
    void ReturnedValueFromServer(const std::string& answer);
    void CurrentTime(const std::string& time);
    void InAppPurchased(const std::string& productId);

private:
    inline static engine::Ref<KestrovaCMS> instance;
    void Call(const std::string& method, std::vector<std::string> arguments, std::string status, bool logged);
    void Status(std::string text);
};
