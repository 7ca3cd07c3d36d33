#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

// The in-house cross-promotion overlay: an ad image "QuibbetImage" and a cancel button
// "Dugmici okrugli_cancel" sliding in over the scene. While it is out the scenes' own raycasts find
// nothing. The ad fetch is empty, so no ad is ever present and the overlay stays in.
class NewQuibbetAds : public engine::Component {
    GEMFALL_COMPONENT(NewQuibbetAds)
public:
    static void Describe(engine::TypeBuilder<NewQuibbetAds>& type);

    enum class sizeForBanners { xfullscreen, x300x500, x320x50, x300x250, x320x480, x480x320, x1024x768, x768x1024 };

    inline static engine::Ref<NewQuibbetAds> activeObject;
    // The ad service's app token is a setting of the deployment ("adAppToken"), never logged.
    std::string bundleID;
    std::string countryCodes = "US";
    std::string os = "android";
    std::string osV = "2.33";
    sizeForBanners bannerSize = sizeForBanners::xfullscreen;
    bool hasAd = false;
    bool animOut = false;
    std::string urlToOpen;
    std::string reportToUrl;
    engine::Ref<engine::GameObject> imageHolder;
    bool sayOnStop = false;
    engine::Ref<engine::GameObject> clickedOn;
    engine::Vector3 scaleSave;

    // Whether an overlay is out in the scene: the scenes' raycasts find nothing then.
    static bool Blocks() { return activeObject && activeObject->animOut; }

    void Start() override;
    void FrameStep() override;
    void StartAd();
    void ReturnedCC(const std::string& cd);
    void PlayAd(bool tellMeOnStop);
    engine::Routine GetAd(bool playAd);
    void ReportClick();
    engine::GameObject* RaycastFunct(engine::Vector3 point) const;
    void AnimateButton(engine::GameObject* btn, int Onoff);

private:
    void Close();
};
