// Settling the planet strip on a slot after a drag, stepping it by the arrows, and parking the
// saucer over the planet it arrives at.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/TextMeshExtensions.h"
#include "levelflow/LevelScreens.h"
#include "worldmap/LevelSelectionScript.h"

using engine::GameObject;

namespace {
constexpr int kJokeSlot = 9;
// Above this absolute forceX a release counts as a fling and moves one slot on, however short the
// drag was.
constexpr float kFlingSpeed = 30;
// Drag distance that must be exceeded to change slot, in strip units; neighbouring slots lie 6
// units apart.
constexpr float kSpringBack = 0.7f;

void ShowIndicator(int slot, const std::string& sprite) {
    if (auto* dot = Extensions::Find<engine::SpriteRenderer>("LevelIndicator" + std::to_string(slot)))
        dot->sprite = sprite;
}
}  // namespace

engine::Routine LevelSelectionScript::SnapToWorld() {
    // Each snap takes a new number, and only the holder of the latest one may go on moving the
    // strip.
    const int generation = ++snapGeneration;
    DestroyUpgradeDecoration();
    co_await engine::NextFrame{};
    // Another snap may have started during the frame's wait; this one then leaves before it plays
    // a sound or touches the indicators.
    if (generation != snapGeneration) co_return;
    SoundManager::PlaySound("soundSwooshPlanet");
    // Scrolling stays off until MoveStripTo arrives and turns it back on.
    userScrolControl = false;
    const float p = worldsHolder ? worldsHolder->transform().localPosition.x : 0;
    const int c = currentWorld;
    float target = 0;
    if (std::abs(forceX) > kFlingSpeed) {
        // Strip positions are negative, so a negative force leads to a higher slot. With p = -13
        // the nearest is -2; a force of -40 gives -3, slot 3, and a force of 40 gives -1, slot 1.
        target = std::nearbyint(p / 6) + (forceX >= 0 ? 1.0f : -1.0f);
    } else {
        // From slot 2, at rest at -12: p = -13 gives 1, past the limit, so trunc(-2.17) - 1 = -3,
        // slot 3. p = -11 gives -1, so trunc(-1.83) = -1, slot 1. p = -12.5 gives 0.5, which is
        // too little, and the strip returns to slot 2.
        const float dragged = -6.0f * static_cast<float>(c) - p;
        if (dragged < -kSpringBack)
            target = std::trunc(p / 6);
        else if (dragged > kSpringBack)
            target = std::trunc(p / 6) - 1;
        else
            target = std::nearbyint(p / 6);
    }
    // Stops a fling at either end: from slot 0 towards the right the target would be 1 and becomes
    // 0.
    target = std::clamp(target, -static_cast<float>(kLastSlot), 0.0f);
    const int slot = -static_cast<int>(target);
    MarkSlot(c, slot);
    PushHead(static_cast<float>((c - slot) * 100));
    co_await StartRoutine("MoveStripTo", MoveStripTo(slot, generation));
}

// vred is the number of slots to step; 0 settles the strip on the current slot again. Steps past
// either end are clamped to the end slot.
engine::Routine LevelSelectionScript::SnapToWorldButton(int vred) {
    const int generation = ++snapGeneration;
    DestroyUpgradeDecoration();
    SoundManager::PlaySound("soundSwooshPlanet");
    userScrolControl = false;
    const int c = currentWorld;
    const int slot = std::clamp(c + vred, 0, kLastSlot);
    MarkSlot(c, slot);
    PushHead(static_cast<float>((c - slot) * 100));
    co_await StartRoutine("MoveStripTo", MoveStripTo(slot, generation));
}

// A snap started while another runs takes the strip over: the older one leaves it alone, or the
// two would pull it towards two slots and neither would ever arrive.
engine::Routine LevelSelectionScript::MoveStripTo(int slot, int generation) {
    const engine::Vector3 stripTarget{-6.0f * static_cast<float>(slot), 0, 0};
    // The background shifts 0.4 per slot against the strip's 6, so it seems farther away. Slot 5
    // gives 1 - 2 = -1.
    const engine::Vector3 spaceTarget{1 - static_cast<float>(slot) / 2.5f, 0, 9.424f};
    while (worldsHolder && generation == snapGeneration) {
        // A share of the remaining way, scaled by frame time: at 60 frames a second about a sixth
        // per frame.
        const float fraction = 10 * engine::Time::deltaTime;
        engine::Transform& strip = worldsHolder->transform();
        strip.localPosition = engine::Vector3::Lerp(strip.localPosition, stripTarget, fraction);
        if (SpaceHolder)
            SpaceHolder->transform().localPosition =
                engine::Vector3::Lerp(SpaceHolder->transform().localPosition, spaceTarget, fraction);
        // Lerp only closes in on its target, so within 0.05 the strip is set exactly onto the slot
        // and the move ends.
        if (engine::Vector3::Distance(strip.localPosition, stripTarget) < 0.05f) {
            strip.localPosition = stripTarget;
            ParkSaucer(slot);
            // Changed only on arrival; until then currentWorld still names the slot last reached,
            // and a new snap counts from there.
            currentWorld = slot;
            if (slot == kJokeSlot) ShowJokeText();
            userScrolControl = true;
            co_return;
        }
        co_await engine::EndOfFrame{};
    }
}

engine::Routine LevelSelectionScript::MoveToNext() {
    LeaveWorld();
    // The step of 0 is awaited first so that the strip is at rest on its slot; started together,
    // the second snap would cut the first one off.
    co_await StartRoutine("SnapToWorldButton", 0);
    co_await StartRoutine("SnapToWorldButton", 1);
    animiranjeOtkljucavanja = -1;
}

// The old slot is written first, so that when both are the same the dot still ends up selected.
void LevelSelectionScript::MarkSlot(int from, int to) {
    ShowIndicator(from, notSelectedIndicator);
    ShowIndicator(to, selectedIndicator);
}

void LevelSelectionScript::ParkSaucer(int slot) {
    engine::Transform* parent = leteciTanjir ? leteciTanjir->transform().parent() : nullptr;
    // The parent is moved, not the saucer itself, to +6 per slot, the mirror of the strip's -6:
    // slot 3 gives 18.
    if (parent) parent->localPosition = engine::Vector3{6.0f * static_cast<float>(slot), 2.790409f, 1};
    LevelScreens::PlayClipOn(leteciTanjir.get(), "Mapa tanjir se javlja");
    if (GameObject* warp = GameObject::Find("WARP leteceg tanjira"))
        if (auto* animator = Extensions::Animator(warp)) animator->Play("Worp za leteci tanjir");
}

void LevelSelectionScript::ShowJokeText() {
    auto* text = Extensions::Find<engine::TextMesh>("funnyText");
    if (!text) return;
    // The draw is cut into bands of 20 values, 0 to 19, 20 to 39 and 40 to 59, with the last text
    // taking everything from 60 up.
    const int r = engine::Random::Range(0, 80);
    if (r <= 19)
        text->text = LanguageManager::commingSoonText;
    else if (r <= 39)
        text->text = LanguageManager::notCakeText;
    else if (r <= 59)
        text->text = LanguageManager::cherryCakeText;
    else
        text->text = LanguageManager::myCakeText;
    LanguageManager::GiveChosenFont(*text);
    TextMeshExtensions::AdjustFontSize(text, true, true, true, false);
}
