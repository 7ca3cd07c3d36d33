// The level scene's frame step: what may run this frame, the back key over open overlays, the
// idle hint clock, the pointer routed to pieces and buttons by ray casts, the press feedback of
// buttons, then the board's phases.
#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ButtonPress.h"
#include "frontend/Input.h"
#include "frontend/TwoCameraRay.h"
#include "level/InGameManager.h"
#include "levelflow/ShopPopups.h"
#include "pieces/GemScript.h"
#include "services/NewQuibbetAds.h"
#include "services/NotificationManager.h"

namespace {

constexpr std::string_view kPiece = "Loptica(Clone)";
// Column -1 is off the board, so this value can stand for no hint being played.
constexpr InGameManager::Cell kNoHint{-1, -1};

// Buttons that do not react while the scripted tutorial runs.
constexpr std::array<std::string_view, 21> kTableA = {
    "ShuffleButton", "KillOneButton",   "MakeButton",  "addLife",     "buyLife",      "AddCoins",     "cancel",
    "cancelLife",    "ButtonConfirm",   "small",       "medium",      "large",        "mega",         "giga",
    "tera",          "SponsorPayCoins", "getJarCoins", "tapJoyCoins", "freeCoinsCms", "collectDaily", "fortumo",
};
// Buttons that always react ("ButtonPause" only while the level runs and no tutorial is on).
constexpr std::array<std::string_view, 12> kTableB = {
    "ButtonPause", "ButtonCancel",  "EndButton",      "ContinueButton", "RateButton",  "ButtonMenu",
    "ButtonPlay",  "ButtonRestart", "ButtonNextStar", "ButtonNext",     "ButtonMusic", "ButtonSound",
};

bool IsPiece(const engine::GameObject* object) { return object && object->name() == kPiece; }

// The object or one of its parents bears that name.
bool IsWithin(const engine::GameObject* object, std::string_view name) {
    // A null object skips the loop and counts as not within.
    for (const engine::Transform* at = object ? &object->transform() : nullptr; at; at = at->parent())
        if (at->gameObject().name() == name) return true;
    return false;
}

bool Contains(const auto& table, std::string_view name) {
    return std::find(table.begin(), table.end(), name) != table.end();
}

}  // namespace

// A button's object name doubles as the name of its handler, so renaming either one breaks the
// link, and the only sign is this log line.
void InGameManager::CallHandler(std::string_view name, const engine::MessageArg& arg) {
    if (!CallMethod(name, arg)) engine::Log::Write("InGameManager: no handler answers ", name);
}

void InGameManager::FrameStep() {
    // Even the back key is ignored while the board scrolls or the level is being left.
    if (animatingMovement || leavingLevel) return;
    const bool back = Input::GetKeyUp(engine::InputState::kBackKey);
    if (back) {
        // Closing the heart shop does not end the frame, while each of the three overlays below
        // uses up the key and returns.
        if (kupovinaSrca) CloseHeartShop();
        if (NotificationManager::dailyOut) {
            ShopPopups::CloseDaily();
            NotificationManager::ForfeitReward();
            return;
        }
        if (inAppOut) {
            Popups().CloseCoinShop({});
            return;
        }
        if (ratePromptOut) {
            CancelRatePrompt();
            return;
        }
    }
    // Placed after the overlays, so back can still close them while this holds up the rest of the
    // frame.
    if (jumping != 0) return;
    if (outOfLives) {
        OutOfLivesMode();
        return;
    }
    const bool pressed = Input::GetMouseButtonDown(0);
    // Any press counts, whatever it hits. In a time level gameCountDown waits for this flag before
    // it counts.
    if (!waitForNext && pressed) firsClick = true;
    HintClock();
    RoutePointer(pressed);
    // Reached only when no overlay above has used up the key.
    if (back) BackKey();
    BoardTick();
    MovingListWatchdog();
}

// Looks for a move to hint at when more than 3 seconds have passed since idle or more than 4 since
// the last search. With idle at 10 and the last search at 9.5, it searches just after 13 and, if
// nothing is pressed, again just after 17.
void InGameManager::HintClock() {
    if (!potezDozvoljen || endOfGame) return;
    const float now = engine::Time::time;
    // Zero means the wait starts over, and Press writes it.
    if (idle == 0) {
        idle = now;
        return;
    }
    if (idle + 3 < now || idleStart + 4 < now) {
        CheckForRandomMove();
        // Infinity switches off the 3 second test until the next press, leaving only the 4 second
        // repeat.
        idle = std::numeric_limits<float>::infinity();
        idleStart = now;
    }
}

void InGameManager::RoutePointer(bool pressed) {
    if (pressed) {
        Press();
    } else if (Input::GetMouseButtonUp(0)) {
        Release();
    } else if (Input::GetMouseButton(0) && clickedOn) {
        Hold();
    }
}

void InGameManager::Press() {
    // Hold and Release compare against this object. A press that hits nothing clears it.
    clickedOn = RaycastFunct(Input::mousePosition);
    if (engine::GameObject* pressed = clickedOn.get()) {
        if (IsPiece(pressed)) engine::SendMessage(pressed, "MouseDownClick");
        // The reference is read again because the piece may have been destroyed by the message it
        // was just sent.
        AnimateButton(clickedOn.get(), 1);
    }
    idle = 0;
    // A press ends the running hint. The cells are reset even when their pieces are gone, so that
    // an old hint is not stopped on a later piece.
    for (Cell* hint : {&animirana1, &animirana2}) {
        if (*hint == kNoHint) continue;
        if (GemScript* piece = LivePieceAt(*hint)) piece->StopAnimTip();
        *hint = kNoHint;
    }
}

void InGameManager::Release() {
    if (clickedOn) AnimateButton(clickedOn.get(), 2);
    engine::GameObject* hit = RaycastFunct(Input::mousePosition);
    engine::GameObject* pressed = clickedOn.get();
    // The pressed piece hears of the release even when the pointer has ended up somewhere else.
    if (IsPiece(pressed)) engine::SendMessage(pressed, "MouseUpClick");
    if (IsPiece(hit) && hit == pressed && killSwitch) CallHandler("KillOneHit", engine::Ref<engine::GameObject>(hit));
    // A button acts only when press and release hit the same object, so sliding off it cancels the
    // press.
    if (!hit || hit != pressed) return;
    const std::string& name = hit->name();
    // During the tutorial these names fall through to the second table, which does not list them,
    // and so do nothing.
    if (!tutorijalActive && Contains(kTableA, name)) {
        CallHandler(name);
    } else if (Contains(kTableB, name)) {
        if (name != "ButtonPause" || (!endOfGame && !tutorijalActive)) CallHandler(name);
    }
}

void InGameManager::Hold() {
    engine::GameObject* pressed = clickedOn.get();
    if (IsPiece(pressed)) {
        engine::GameObject* hit = RaycastFunct(Input::mousePosition);
        if (IsPiece(hit)) {
            // While killSwitch is on, moving over a neighbour is not reported, so the press stays
            // with the piece it began on.
            if (hit != pressed && !killSwitch) engine::SendMessage(hit, "MouseEnterClick");
        } else {
            // Leaving the pieces altogether counts as letting go of the pressed one.
            engine::SendMessage(pressed, "MouseUpClick");
        }
    }
    // Each dragged button slides sideways from its own anchor, and only while its flag is set.
    const struct {
        bool on;
        const char* button;
        float anchor;
    } drags[] = {{killSwitchDrag, "KillOneButton", killSwitchStart},
                 {makeSpecialDrag, "MakeButton", makeSpecialStart},
                 {shuffleDrag, "ShuffleButton", shuffleStart}};
    engine::Camera* view = engine::Camera::main();
    for (const auto& drag : drags) {
        if (!drag.on || !view) continue;
        engine::GameObject* button = engine::GameObject::Find(drag.button);
        if (!button) continue;
        const engine::Vector3 pointer = Input::mousePosition;
        // The pointer's world x plus the offset is held within 1.2 units right of the anchor. With
        // the anchor at 2, a result of 5 gives 3.2 and a result of 1 gives 2.
        const float x = std::clamp(startPomeraj + view->ScreenToWorldPoint({pointer.x, pointer.y, 1}).x, drag.anchor,
                                   drag.anchor + 1.2f);
        const engine::Vector3 at = button->transform().position();
        button->transform().SetPosition({x, at.y, at.z});
    }
}

// More than a query: a cast may close the heart shop, so Press, Release and Hold can each do that
// merely by asking what is under the pointer.
engine::GameObject* InGameManager::RaycastFunct(engine::Vector3 point) {
    // Nothing under the pointer is reached while the ad overlay is out, and the heart shop stays.
    if (NewQuibbetAds::Blocks()) return nullptr;
    const TwoCameraRay::Tap tap = TwoCameraRay::CastTap({point.x, point.y, point.z + 10}, 500, (1 << 0) | (1 << 13),
                                                        engine::Physics::kDefaultRaycastLayers);
    if (kupovinaSrca && tap.leavesHeartShop) CloseHeartShop();
    // Over the closed transition curtain only the rate prompt is there to be pressed.
    if (ratePromptOut && !IsWithin(tap.object, "RateScreen")) return nullptr;
    return tap.object;
}

// Only 1 means pressed. Release passes 2, and both calls share scaleSave.
void InGameManager::AnimateButton(engine::GameObject* btn, int Onoff) {
    ButtonPress::ScaleInLevel(btn, Onoff == 1, scaleSave);
}
