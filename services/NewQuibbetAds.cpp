/*
 * Drives an advertising overlay through the flags hasAd and animOut: PlayAd slides it in and sets
 * animOut, Close slides it out and clears both, and FrameStep handles input only while animOut is
 * set. With hasAd false, PlayAd starts the GetAd routine instead of showing anything. A tap is
 * judged in two halves, the press remembered in clickedOn and the release compared with it, before
 * the overlay closes and "_Root_" is told.
 */
#include "services/NewQuibbetAds.h"

#include <sys/utsname.h>

#include <cctype>
#include <sstream>

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "frontend/ButtonPress.h"
#include "frontend/Input.h"
#include "platform/HostActivity.h"
#include "services/AndroidExtension.h"

GEMFALL_REGISTER_COMPONENT(NewQuibbetAds);

namespace {
constexpr const char* kCancel = "Dugmici okrugli_cancel";
constexpr const char* kSlide = "Izlazi reklama";

void CloseReklama() { engine::SendMessage(engine::GameObject::Find("_Root_"), "CloseReklama"); }

// The third blank-separated word of the system's description, when it has one.
std::string SystemVersion() {
    utsname name{};
    if (uname(&name) != 0) return {};
    // With a one-word sysname and release, the third word is the start of version: "Linux",
    // "5.10.0" and "#1 SMP" give "#1".
    std::istringstream words(std::string(name.sysname) + " " + name.release + " " + name.version);
    std::string word;
    for (int i = 0; i < 3; ++i)
        if (!(words >> word)) return {};
    return word;
}

// The casts keep std::isupper defined for negative char values. "US" passes, "us" and "USA" do
// not.
bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && std::isupper(static_cast<unsigned char>(code[0])) &&
           std::isupper(static_cast<unsigned char>(code[1]));
}
}  // namespace

void NewQuibbetAds::Describe(engine::TypeBuilder<NewQuibbetAds>& type) {
    type.Method("StartAd", &NewQuibbetAds::StartAd)
        .Method("ReturnedCC", &NewQuibbetAds::ReturnedCC)
        .Field("bundleID", &NewQuibbetAds::bundleID);
}

void NewQuibbetAds::Start() {
    AndroidExtension::CallMethod("GetCountryCode");
    imageHolder = engine::GameObject::Find("QuibbetImage");
    countryCodes = "US";
    activeObject = this;
    os = "android";
    if (const std::string version = SystemVersion(); !version.empty()) osV = version;
    Invoke("StartAd", 2);
}

void NewQuibbetAds::StartAd() { StartRoutine("GetAd", GetAd(false)); }

void NewQuibbetAds::ReturnedCC(const std::string& cd) {
    // A rejected code leaves the previous one in place, and StartAd runs either way.
    if (IsCountryCode(cd))
        countryCodes = cd;
    else
        engine::Log::Write("ReturnedCC: not a country code, \"", countryCodes, "\" kept");
    StartAd();
}

// There is no ad service to fetch from: no ad is ever present.
engine::Routine NewQuibbetAds::GetAd(bool) { co_await engine::NextFrame{}; }

void NewQuibbetAds::PlayAd(bool tellMeOnStop) {
    sayOnStop = tellMeOnStop;
    // This returns before animOut is set, so Blocks stays false and the scene keeps its own taps.
    if (!hasAd) {
        StartRoutine("GetAd", GetAd(true));
        return;
    }
    if (auto* animation = GetComponent<engine::Animation>()) {
        (*animation)[kSlide].speed = 1;
        animation->Play(kSlide);
        animation->PlayQueued("Reklama idle");
    }
    // Set even without an Animation component, so closing by key or tap does not depend on the
    // slide.
    animOut = true;
}

void NewQuibbetAds::Close() {
    if (auto* animation = GetComponent<engine::Animation>()) {
        engine::AnimationState& slide = (*animation)[kSlide];
        // The slide-in clip is played backwards from its end. Without the jump to normalized time
        // 1, a negative speed would start where nothing is left to play; PlayAd sets the speed
        // back to 1.
        slide.speed = -1;
        slide.SetNormalizedTime(1);
        animation->Play(kSlide);
    }
    hasAd = false;
    animOut = false;
    Invoke("StartAd", 0.2f);
}

void NewQuibbetAds::FrameStep() {
    if (!animOut) return;
    if (Input::GetKeyUp(engine::InputState::kBackKey)) {
        Close();
        // Only the back key depends on sayOnStop; a completed tap on the button or the image sends
        // CloseReklama regardless.
        if (sayOnStop) CloseReklama();
    }
    if (Input::GetMouseButtonDown(0)) {
        clickedOn = RaycastFunct(Input::mousePosition);
        engine::GameObject* pressed = clickedOn.get();
        if (pressed && (pressed->name() == kCancel || pressed->name() == "QuibbetImage"))
            AnimateButton(pressed, 1);
        else
            clickedOn = nullptr;
    }
    engine::GameObject* pressed = clickedOn.get();
    if (!Input::GetMouseButtonUp(0) || !pressed) return;
    engine::GameObject* hit = RaycastFunct(Input::mousePosition);
    // The release is animated even when the pointer has slid off the button; only the action below
    // needs press and release on the same object.
    AnimateButton(pressed, 2);
    clickedOn = nullptr;
    if (hit != pressed) return;
    if (pressed->name().find(kCancel) != std::string::npos) {
        Close();
        CloseReklama();
    } else if (pressed->name().find("Image") != std::string::npos) {
        Close();
        HostActivity::Current().OpenLink(urlToOpen);
        ReportClick();
        CloseReklama();
    }
}

void NewQuibbetAds::ReportClick() {
    if (engine::Http::IsWebAddress(reportToUrl)) engine::Http::Get(reportToUrl);  // the answer is not read
}

engine::GameObject* NewQuibbetAds::RaycastFunct(engine::Vector3 point) const {
    const char* cameraName = engine::SceneManager::ActiveSceneName() == "GameScene" ? "Camera" : "Main Camera";
    // Without this object or its Camera nothing is hit, and FrameStep treats that as a miss.
    engine::GameObject* eye = engine::GameObject::Find(cameraName);
    const engine::Camera* camera = eye ? eye->GetComponent<engine::Camera>() : nullptr;
    if (!camera) return nullptr;
    point.z += 10;
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(*camera, point, 500);
    return hit ? hit->gameObject : nullptr;
}

void NewQuibbetAds::AnimateButton(engine::GameObject* btn, int Onoff) {
    // FrameStep passes 1 for the press and 2 for the release; both calls share scaleSave.
    ButtonPress::ScaleInLevel(btn, Onoff == 1, scaleSave);
}
