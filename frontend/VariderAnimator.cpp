/*
 * Plays the figure's idle variations, return to idle, freeze, removal and eating sound through
 * methods registered by name in Describe. idleDodavanje and resetIdle share idleCounter: the first
 * counts its calls, the second starts the count over.
 */
#include "frontend/VariderAnimator.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"

GEMFALL_REGISTER_COMPONENT(VariderAnimator);

void VariderAnimator::Describe(engine::TypeBuilder<VariderAnimator>& type) {
    type.Field("idleCounter", &VariderAnimator::idleCounter)
        .Field("animate", &VariderAnimator::animate)
        .Method("idleDodavanje", &VariderAnimator::idleDodavanje)
        .Method("resetIdle", &VariderAnimator::resetIdle)
        .Method("endAnimator", &VariderAnimator::endAnimator)
        .Method("kill", &VariderAnimator::kill)
        .Method("playSound", &VariderAnimator::playSound);
}

void VariderAnimator::idleDodavanje() {
    // The old value is compared, so calls that find 0 and 1 only count, and the one that finds 2
    // plays a clip and resets the counter. Draws up to and including 50 choose the first clip.
    if (idleCounter++ != 2) return;
    if (auto* animator = GetComponent<engine::Animator>())
        // A draw of the effects: what the figure does never moves the board's draws.
        animator->Play(engine::Random::EffectRange(0, 100) <= 50 ? "Varider gledagore" : "Varider trepnuo");
    idleCounter = 0;
}

void VariderAnimator::resetIdle() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    // Outside these two scenes, or with animate off, the counter is left alone as well.
    if (!animate || (scene != "GameScene" && scene != "Intro")) return;
    idleCounter = 0;
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("Varider idle");
}

void VariderAnimator::endAnimator() {
    // Freezes the figure on its current pose; no method of this class sets the speed back.
    if (auto* animator = GetComponent<engine::Animator>()) animator->speed = 0;
}

void VariderAnimator::kill() {
    // Destroys the holder above the figure, not just the figure's own object; without a parent
    // nothing happens.
    if (engine::Transform* parent = transform().parent()) engine::Destroy(&parent->gameObject());
}

void VariderAnimator::playSound() {
    if (engine::SceneManager::ActiveSceneName() == "Intro" && !StartScreenScript::stopJede)
        SoundManager::PlaySound("soundMaliJede");
}
