// The start scene's frame step: the language list, the story skip and the normal mode with the back
// key and the buttons; the raycasts, the press feedback and the popups' show and hide.
#include <cmath>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/ButtonPress.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "frontend/StartScreenTexts.h"
#include "services/KestrovaCMS.h"
#include "services/LifeManager.h"
#include "services/NewQuibbetAds.h"
#include "services/NotificationManager.h"
#include "services/ServerManager.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {

// Finds what a press lands on. A hit on inAppScreen or busyScreen counts as no hit at all, and
// nothing behind them is tried, so these panels swallow the press. The callers must be ready for
// null, which also comes back without a camera or while NewQuibbetAds blocks.
engine::GameObject* HitOf(const engine::Camera* camera, float x, float y, float z, int mask) {
    if (!camera || NewQuibbetAds::Blocks()) return nullptr;
    const auto hit = engine::Physics::Raycast(*camera, {x, y, z}, StartScreenScript::kRayLength, mask);
    if (!hit) return nullptr;
    const std::string& name = hit->gameObject->name();
    if (name == "inAppScreen" || name == "busyScreen") return nullptr;
    return hit->gameObject;
}

}  // namespace

// Runs one mode per frame, the language list before the story. While clickable is false even the
// back key is ignored.
void StartScreenScript::FrameStep() {
    if (!clickable) return;
    if (languageActive) {
        LanguageListStep();
    } else if (pricaAktivna) {
        if (Input::GetMouseButtonUp(0) || Input::GetKeyUp(engine::InputState::kBackKey)) {
            pricaAktivna = false;
            // PustiPricu would load the map by itself, and startAlphaBlack raises the same overlay
            // alpha that PustiPricu2 lowers, so both must stop before the skip starts. The flag
            // cleared above keeps a second press from starting another skip.
            StopRoutine("PustiPricu");
            StopRoutine("startAlphaBlack");
            StartRoutine("PustiPricu2");
        }
    } else {
        NormalStep();
    }
}

void StartScreenScript::LanguageListStep() {
    if (Input::GetKeyUp(engine::InputState::kBackKey)) {
        languageActive = false;
        // On a first run the list has not slid in yet: it must not open later over the normal mode.
        CancelInvoke("openLanguages");
        closeLanguages();
        StartDailyRewardClock();
    }
    const engine::Vector3 pointer = Input::mousePosition;
    if (Input::GetMouseButtonDown(0)) {
        startMov = true;
        GameObject* hit = RaycastFunct2(pointer.x, pointer.y, pointer.z);
        // RaycastFunct2 looks at all layers, so the flags are picked out here; a press on anything
        // else can still begin a drag.
        clickedOn = hit && hit->layer == kFlagLayer ? hit : nullptr;
        if (clickedOn) AnimateButton(clickedOn.get(), 1);
        startY = pointer.y;
    } else if (Input::GetMouseButtonUp(0)) {
        startY = 0;
        GameObject* hit = RaycastFunct2(pointer.x, pointer.y, pointer.z);
        if (clickedOn) AnimateButton(clickedOn.get(), 0);
        // startMov survives only while the pointer stays within kDragThresholdPixels of the press,
        // so a drag that ends on its own flag chooses nothing.
        if (startMov && hit && hit == clickedOn.get()) ChooseLanguage(*hit);
    } else if (Input::GetMouseButton(0)) {
        if (startMov && std::fabs(pointer.y - startY) > kDragThresholdPixels) {
            moving = true;
            startMov = false;
            startY = pointer.y;
        } else if (moving) {
            // The force comes from this frame's movement alone, as startY follows the pointer.
            // With aspectRatio 0.5, a pointer going from 100 to 110 gives -10, and the holder then
            // moves up by 10.
            forceY = (startY - pointer.y) / (2 * aspectRatio);
            startY = pointer.y;
        }
    }
    // This runs without a press too, so after the release the list glides on with the last force,
    // scaled by kListDecay each frame.
    if (forceY != 0 && languageHolder) {
        engine::Transform& holder = languageHolder->transform();
        const float y = holder.position().y;
        // The test looks at the position the holder would reach. Past either end the drag is
        // dropped and the force is replaced by a fixed push the other way.
        if (y - forceY > kListTop || y - forceY < kListBottom) {
            moving = false;
            forceY = forceY > 0 ? -kListBounce : kListBounce;
        }
        holder.Translate({0, -forceY, 0});
        forceY *= kListDecay;
    }
}

void StartScreenScript::ChooseLanguage(GameObject& flag) {
    SoundManager::PlaySound("soundClick");
    languageActive = false;
    closeLanguages();
    LanguageManager::chosenLanguage = flag.name();
    if (!LanguageManager::RefreshTexts()) {
        // A language whose file is missing or broken: the screen goes on in English.
        LanguageManager::chosenLanguage = "_en";
        static_cast<void>(LanguageManager::RefreshTexts());
    }
    // Read after the fallback, so a failed pick shows and saves "_en" rather than the flag that
    // was pressed.
    ShowFlag(LanguageManager::chosenLanguage);
    PrefsStore::SetString(kLanguageKey, LanguageManager::chosenLanguage);
    // Must follow RefreshTexts, because the notification it may schedule takes its text from
    // LanguageManager.
    StartDailyRewardClock();
    // Fonts go first: the texts are fitted by the font they have, and their render queue is
    // applied again on the material installed here.
    StartScreenTexts::ApplyFonts(StartScreenTexts::FontTime::LanguageChosen);
    StartScreenTexts::ApplyChosenTexts();
    // lifeTimer is not in the lists of texts applied above, so its full-lives text is translated
    // here; with fewer lives it is left alone.
    if (LifeManager::lifeLeft == LifeManager::kMaxLives)
        if (auto* timer = StartScreenTexts::ComponentOf<engine::TextMesh>("lifeTimer"))
            timer->text = LanguageManager::fullHpText;
    PrefsStore::Save();
}

void StartScreenScript::StartDailyRewardClock() {
    const std::string key = "LastDailyRewards" + ServerManager::userID;
    // The key carries the user id, so each account starts its clock once; later calls leave the
    // stamp and the notification as they are.
    if (PrefsStore::HasKey(key)) return;
    PrefsStore::SetString(key, NotificationManager::StampText(NotificationManager::serverNow));
    PrefsStore::Save();
    GameObject* lives = GameObject::Find("LifeManager");
    if (auto* daily = lives ? lives->GetComponent<NotificationManager>() : nullptr)
        daily->SendNotification(LanguageManager::dailyRewardText, kDailyRewardSeconds);
    else
        engine::Log::Write("StartScreenScript: no daily reward clock to schedule its notification");
}

void StartScreenScript::NormalStep() {
    if (Input::GetKeyUp(engine::InputState::kBackKey)) BackKey();
    const engine::Vector3 pointer = Input::mousePosition;
    if (Input::GetMouseButtonDown(0)) {
        clickedOn = RaycastFunct(pointer.x, pointer.y, pointer.z);
        if (clickedOn) AnimateButton(clickedOn.get(), 1);
    } else if (Input::GetMouseButtonUp(0)) {
        // The release goes to the button that was pressed, even when the pointer has slid off it.
        // The button runs only if the release hits that same object.
        if (clickedOn) AnimateButton(clickedOn.get(), 0);
        GameObject* hit = RaycastFunct(pointer.x, pointer.y, pointer.z);
        if (hit && hit == clickedOn.get()) RunButton(*hit);
    }
}

// Closes at most one of the four popups below, the first in this order whose flag is set. With
// none of them set, the lives are saved before the exit action is sent.
void StartScreenScript::BackKey() {
    if (kupovinaSrca) CloseLifeShop();
    if (NotificationManager::dailyOut) {
        NotificationManager::dailyOut = false;
        // Leaving the daily screen with the back key gives up the reward.
        NotificationManager::ForfeitReward();
        HidePopup("DailyScreen");
    } else if (inAppOut) {
        inAppOut = false;
        HidePopup("inAppScreen");
    } else if (faceOut) {
        faceOut = false;
        HidePopup("FacebookScreen");
        SoundManager::PlaySound("soundInappOut");
    } else if (keepProgresOut) {
        keepProgresOut = false;
        HidePopup("keepProgres");
        // Dismissing this popup still settles the question it asks, by calling KeepServerProgres.
        if (ServerManager* server = Server("KeepServerProgres")) server->KeepServerProgres();
    } else {
        engine::Log::Write("StartScreenScript: quit");
        LifeManager::SaveSnapshot(engine::Clock::Now());
        KestrovaCMS::Action("Exit");
    }
}

GameObject* StartScreenScript::RaycastFunct(float x, float y, float z) {
    // Every layer except 2 and 15: the ray passes through those two and can hit what lies behind
    // them. Layer 12 stays in the mask, so it stops the ray and the press ends there with null.
    constexpr int kMask = ~((1 << 2) | (1 << 15));
    GameObject* hit = HitOf(OwnCamera(), x, y, z, kMask);
    if (hit && (hit->layer == 12 || hit->layer == 15)) return nullptr;
    // While the life shop is open, a press anywhere but on buyLife closes it. The hit is still
    // returned, so the same press can also work another button.
    if (kupovinaSrca && (!hit || hit->name() != "buyLife")) CloseLifeShop();
    return hit;
}

GameObject* StartScreenScript::RaycastFunct2(float x, float y, float z) {
    return HitOf(StartScreenTexts::ComponentOf<engine::Camera>("Cameralanguage"), x, y, z, engine::Physics::kAllLayers);
}

void StartScreenScript::AnimateButton(GameObject* btn, int Onoff) {
    if (!btn) return;
    engine::Log::Write("StartScreenScript: button ", btn->name());
    ButtonPress::Scale(*btn, Onoff == 1, scaleSave, kPressedScale);
}

// CancelInvoke refers to this method by its name as a string, so a rename has to change both.
void StartScreenScript::openLanguages() { SlideLanguages(true); }
void StartScreenScript::closeLanguages() { SlideLanguages(false); }
void StartScreenScript::SlideLanguages(bool in) { PlayClip(GameObject::Find("Languages_0"), "Language ulazi", in); }

void StartScreenScript::PlayClip(GameObject* object, std::string_view clip, bool forwards) {
    auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* state = animation ? animation->State(clip) : nullptr;
    if (!state) {
        engine::Log::Write("StartScreenScript: no clip \"", clip, "\" to play on ",
                           object ? object->name() : "nothing");
        return;
    }
    state->speed = forwards ? 1.0f : -1.0f;
    // A backward run has to start at the end: a clip of 0.5 s starts at 0.5 with speed -1 and runs
    // down to 0.
    state->SetTime(forwards ? 0 : state->length());
    animation->Play(clip);
}

// Show and hide are two states of the popup's animator, not one clip reversed as in PlayClip. An
// object that is missing or inactive is passed over without a log line.
void StartScreenScript::ShowPopup(std::string_view object) {
    if (auto* animator = StartScreenTexts::ComponentOf<engine::Animator>(object)) animator->Play("Inapp izlazi");
}

void StartScreenScript::HidePopup(std::string_view object) {
    if (auto* animator = StartScreenTexts::ComponentOf<engine::Animator>(object)) animator->Play("Inapp izlazi 0");
}

void StartScreenScript::PlayLifeShop(bool forwards) {
    PlayClip(GameObject::Find("zivot kupovina"), "Srce shop izlazi", forwards);
}

void StartScreenScript::CloseLifeShop() {
    PlayLifeShop(false);
    // Once cleared, the raycast of the release does not play the closing clip a second time.
    kupovinaSrca = false;
}
