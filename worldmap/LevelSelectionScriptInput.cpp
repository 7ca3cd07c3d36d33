// The map's frame step: the back key, paused hints, the no-lives panel, press, drag and release,
// the drag inertia of the strips and the dispatch of a tap by the name of what was tapped.
#include <cmath>
#include <string>

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/Rigidbody2D.h"
#include "frontend/ButtonPress.h"
#include "frontend/Extensions.h"
#include "frontend/Input.h"
#include "frontend/SoundManager.h"
#include "frontend/TwoCameraRay.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/ShopPopups.h"
#include "services/KestrovaCMS.h"
#include "services/LifeManager.h"
#include "services/NewQuibbetAds.h"
#include "services/NotificationManager.h"
#include "worldmap/LevelSelectionScript.h"

using engine::GameObject;

namespace {
// Length passed to the tap cast; both camera masks in the same call come from kRayLayers below.
constexpr float kMapRayLength = 500;
// All bits set except 2 and 15, so tappable objects must sit on some other layer.
constexpr int kRayLayers = ~((1 << 2) | (1 << 15));
// Applied once per FrameStep, not per second. A drag speed of 10 becomes 9.2 after one frame and
// about 4.3 after ten, so the glide is shorter in time at a higher frame rate.
constexpr float kDragDecay = 0.92f;
// Horizontal pointer travel from the press beyond which Hold lets the pressed button go, so that a
// drag does not end as a tap.
constexpr float kTapSlop = 20;

// A missing object, or one without the "Help za unlock" state, is skipped silently.
void SetHintSpeed(std::string_view objectName, float speed) {
    auto* animation = Extensions::Find<engine::Animation>(objectName);
    if (engine::AnimationState* state = animation ? animation->State("Help za unlock") : nullptr) state->speed = speed;
}
}  // namespace

// Works as a chain of gates: popups take the back key first, then the no-lives panel, a running
// unlock and a moving curtain each end the frame early. The hint block does not return, so the
// press that resumes a hint is still handled as an ordinary press further down.
void LevelSelectionScript::FrameStep() {
    // Returning here keeps one back key from closing a popup and also leaving the world or the map
    // below.
    if (Input::GetKeyUp(engine::InputState::kBackKey) && EscapeOnPopups()) return;
    if (aktivanNastavi) {
        if (nastavi1 && Input::GetMouseButtonDown(0)) {
            aktivanNastavi = nastavi1 = false;
            SetHintSpeed("dodaci novi_5", 2);
        }
        if (nastavi2 && Input::GetMouseButtonDown(0)) {
            aktivanNastavi = nastavi2 = false;
            SetHintSpeed("dodaci novi_4", 1);
        }
    }
    if (infoOZivotima) {
        NoLivesStep();
        return;
    }
    // -1 means no unlock is running. BuyPlanet stores the bought world's number here, and the map
    // ignores taps and drags as long as it stays.
    if (animiranjeOtkljucavanja != -1) return;
    // The strips stand still under the curtain because Motion is skipped, but the leftover drag
    // still decays, so the map does not jump on at full speed afterwards.
    if (LoadingActive) {
        forceX *= kDragDecay;
        return;
    }
    // One key steps back one stage: the level panel first, then the world, then the start scene.
    if (Input::GetKeyUp(engine::InputState::kBackKey)) {
        if (levelInfoOut) {
            HideLevelPanel();
        } else if (InsideWorld) {
            LeaveWorld();
            StartRoutine("SnapToWorldButton", 0);
        } else {
            BackToStart();
        }
    }
    // The pointer is read before the strips move, so a drag shows in the same frame. The decay
    // comes last: a forceX of 10 moves the strips by the full 10 / aspectRatio now and counts as
    // 9.2 next frame unless Hold measures it anew.
    PointerStep();
    Motion();
    forceX *= kDragDecay;
}

// Returns true when the key is used up. Closing the heart shop does not count, so the checks below
// and the caller still see the key.
bool LevelSelectionScript::EscapeOnPopups() {
    if (kupovinaSrca) Popups().HideHeartShop();
    if (NotificationManager::dailyOut) {
        ShopPopups::CloseDaily();
        NotificationManager::ForfeitReward();
        return true;
    }
    if (inAppOut) {
        Popups().CloseCoinShop({});
        return true;
    }
    return false;
}

// loadBack is invoked by its name one second later, which gives the intro transition time to show
// before the scene changes.
void LevelSelectionScript::BackToStart() {
    LevelScreens::PlayState("Intro 1", "Intro Prelaz");
    SoundManager::PlaySound("soundIntroPojavljuje");
    Invoke("loadBack", 1);
}

// At most one branch runs per frame, so the frame of a press does not also run Hold. Tilt moves
// the head when the pointer is idle and forceX is exactly 0.
void LevelSelectionScript::PointerStep() {
    if (Input::GetMouseButtonDown(0)) {
        Press();
    } else if (Input::GetMouseButtonUp(0)) {
        Release();
    } else if (Input::GetMouseButton(0)) {
        Hold();
    } else if (forceX == 0) {
        if (glavaZaAnimiranje)
            glavaZaAnimiranje->AddForce(engine::Vector2{Input::acceleration.x * 25, Input::acceleration.y * 25},
                                        engine::ForceMode::Impulse);
    }
}

// Records where the drag starts and what was hit, for Hold and Release to compare against. Zeroing
// forceX stops a strip that is still gliding, and setting previousX here makes the first Hold
// measure no jump.
void LevelSelectionScript::Press() {
    const engine::Vector3 pointer = Input::mousePosition;
    startX = pointer.x;
    clickedOn = RaycastFunct(pointer.x, pointer.y, pointer.z);
    if (clickedOn) AnimateButton(clickedOn.get(), 1);
    isClicked = true;
    previousX = pointer.x;
    forceX = 0;
}

// A tap needs press and release on the same object. The null check on hit matters: with nothing
// pressed and nothing hit both pointers are null and would compare equal.
void LevelSelectionScript::Release() {
    isClicked = false;
    if (clickedOn) AnimateButton(clickedOn.get(), 2);
    const engine::Vector3 pointer = Input::mousePosition;
    GameObject* hit = RaycastFunct(pointer.x, pointer.y, pointer.z);
    const bool tapped = hit && hit == clickedOn.get();
    // Out on the map a release that is no tap ends a drag, so the strip is snapped to a planet.
    if (!InsideWorld && !tapped) StartRoutine("SnapToWorld");
    if (tapped) Dispatch(*hit);
}

// forceX is the pointer's travel since the last frame: from 300 to 312 gives 12. Motion clears
// isClicked at a strip's edge, which makes this return until the next press.
void LevelSelectionScript::Hold() {
    if (levelInfoOut || !userScrolControl || !isClicked) return;
    const float x = Input::mousePosition.x;
    if (previousX == 0) previousX = x;
    forceX = x - previousX;
    previousX = x;
    // With a press at 300, x = 320 still keeps the button and x = 321 lets it go.
    if (std::abs(startX - x) > kTapSlop && clickedOn) AnimateButton(clickedOn.get(), 3);
}

void LevelSelectionScript::Motion() {
    if (levelInfoOut) return;
    float d = forceX / aspectRatio;
    // Out on the map the strips follow a held drag without inertia; the backgrounds move by
    // smaller shares to look farther away.
    if (!InsideWorld) {
        if (!isClicked) return;
        PushHead(forceX / 5);
        if (worldsHolder) worldsHolder->transform().Translate(engine::Vector3{d, 0, 0});
        if (SpaceHolder) SpaceHolder->transform().Translate(engine::Vector3{d * 0.0625f, 0, 0});
        return;
    }
    const float next = (NivoiHolder ? NivoiHolder->transform().localPosition.x : 0) + d;
    // A step that would reach or pass an edge is replaced by a small recoil: a forceX of 20
    // becomes -2, and the drag ends until the next press.
    if (!(next > rightEdge && next < leftEdge)) {
        forceX *= -0.1f;
        isClicked = false;
        d = forceX / aspectRatio;
    }
    PushHead(forceX / 5);
    if (NivoiHolder) NivoiHolder->transform().Translate(engine::Vector3{d, 0, 0});
    if (worldsHolder) worldsHolder->transform().Translate(engine::Vector3{d / 12, 0, 0});
    if (SpaceHolder) SpaceHolder->transform().Translate(engine::Vector3{d * 0.03125f, 0, 0});
}

void LevelSelectionScript::PushHead(float x) {
    if (glavaZaAnimiranje && x != 0) glavaZaAnimiranje->AddForce(engine::Vector2{x, 0}, engine::ForceMode::Impulse);
}

// Takes over all input while infoOZivotima is set. The panel closes when a life arrives, on any
// release, or on the back key.
void LevelSelectionScript::NoLivesStep() {
    if (LifeManager::lifeLeft > 0) {
        infoOZivotima = false;
        LevelScreens::PlayClipOn("nolife", "OdlaziInfo");
        return;
    }
    LifeManager::CopyTimerTo("lifeText");
    const engine::Vector3 pointer = Input::mousePosition;
    if (Input::GetMouseButtonDown(0)) {
        clickedOn = RaycastFunct(pointer.x, pointer.y, pointer.z);
        if (clickedOn) engine::Log::Write("no-lives panel: pressed ", clickedOn->name());
        // A press anywhere but on these two buttons is forgotten, so its release just closes the
        // panel and reports "NoLives".
        if (clickedOn && (clickedOn->name() == "GetButton" || clickedOn->name() == "WatchVideo"))
            AnimateButton(clickedOn.get(), 1);
        else
            clickedOn = nullptr;
    } else if (Input::GetMouseButtonUp(0)) {
        infoOZivotima = false;
        LevelScreens::PlayClipOn("nolife", "OdlaziInfo");
        if (clickedOn)
            AnimateButton(clickedOn.get(), 2);
        else
            KestrovaCMS::Action("NoLives");
        GameObject* hit = RaycastFunct(pointer.x, pointer.y, pointer.z);
        // Releasing away from the pressed button closes the panel without buying or showing
        // anything.
        if (hit && hit == clickedOn.get()) {
            if (hit->name() == "WatchVideo") {
                KestrovaCMS::Action("Reward");
            } else if (Popups().BuyOneLife()) {
                LevelScreens::PlayClipOn("Interfejs Gameplay_time", "izlazi win", -1, 1);
            }
        }
    }
    // FrameStep returns right after this method, so its own back key handling is not reached and
    // the panel needs this one.
    if (Input::GetKeyUp(engine::InputState::kBackKey)) {
        if (levelInfoOut) {
            HideLevelPanel();
        } else {
            infoOZivotima = false;
            LevelScreens::PlayClipOn("nolife", "OdlaziInfo");
        }
    }
}

// Returns null when nothing is hit or an ad blocks the map. It also has a side effect: a tap
// outside the open heart shop closes it, on press as well as on release.
GameObject* LevelSelectionScript::RaycastFunct(float x, float y, float z) {
    if (NewQuibbetAds::Blocks()) return nullptr;
    const TwoCameraRay::Tap tap = TwoCameraRay::CastTap({x, y, z}, kMapRayLength, kRayLayers, kRayLayers);
    if (kupovinaSrca && tap.leavesHeartShop) Popups().HideHeartShop();
    return tap.object;
}

// Mode 1 is a press, 2 a release and 3 a press given up by dragging. Mode 3 also forgets the
// button when Scale reports success, which is what stops Release from seeing a tap. Planets shrink
// far less than ordinary buttons.
void LevelSelectionScript::AnimateButton(GameObject* button, int mode) {
    if (!button || mode < 1 || mode > 3) return;
    const float multiplier = button->name().find("Mapa Sv") != std::string::npos ? 0.97f : 0.8f;
    if (ButtonPress::Scale(*button, mode == 1, scaleSave, multiplier) && mode == 3) clickedOn = nullptr;
}

// Popups get the first chance at the button. Exact names are tested before the substring matches,
// and those are taken in order, so a new button whose name contains "nivo" ends up in
// LevelButtonTapped.
void LevelSelectionScript::Dispatch(GameObject& button) {
    const std::string name = button.name();
    if (PopupButtonReleased(button)) return;
    if (name == "ButtonLeft") {
        StartRoutine("SnapToWorldButton", -1);
    } else if (name == "ButtonRight") {
        StartRoutine("SnapToWorldButton", 1);
    } else if (name == "ButtonBackNesto") {
        SoundManager::PlaySound("soundClick");
        BackToStart();
    } else if (name == "ButtonBack") {
        SoundManager::PlaySound("soundClick");
        if (InsideWorld) {
            if (levelInfoOut) HideLevelPanel();
            LeaveWorld();
            StartRoutine("SnapToWorldButton", 0);
        }
    } else if (name == "ButtonPlay") {
        StartLevel();
    } else if (name == "ButtonCancel") {
        SoundManager::PlaySound("soundClick");
        HideLevelPanel();
    } else if (name.find("otkljucaj") != std::string::npos) {
        BuyPlanet(name);
    } else if (name.find("nivo") != std::string::npos) {
        LevelButtonTapped(button);
    } else if (name.find("Mapa Svetovi_") != std::string::npos) {
        PlanetTapped(button);
    }
}
