/*
 * Callbacks that animation clips invoke by the names bound in Describe: two only play a sound, one
 * freezes a clip in place and raises a shared static flag, and one pays owed coins before starting
 * a particle burst.
 */
#include "levelflow/AnimationHelper.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "frontend/SoundManager.h"
#include "services/CoinManager.h"

GEMFALL_REGISTER_COMPONENT(AnimationHelper);

void AnimationHelper::Describe(engine::TypeBuilder<AnimationHelper>& type) {
    type.Method("pustiZvukZaLogoStart", &AnimationHelper::pustiZvukZaLogoStart)
        .Method("PauseAtHalf", &AnimationHelper::PauseAtHalf)
        .Method("SkviciSvinja", &AnimationHelper::SkviciSvinja)
        .Method("AnimirajSvinju", &AnimationHelper::AnimirajSvinju);
}

void AnimationHelper::pustiZvukZaLogoStart() { SoundManager::PlaySound("soundLogoIzlazi"); }

// NOLINTNEXTLINE(performance-unnecessary-value-param): named methods take their argument by value
void AnimationHelper::PauseAtHalf(std::string ime) {
    // Set before the lookups, so the flag goes up even when no Animation or clip state is found.
    pausedHalfWay = true;
    if (auto* animation = GetComponent<engine::Animation>())
        if (engine::AnimationState* state = animation->State(ime)) state->speed = 0;
}

void AnimationHelper::SkviciSvinja() { SoundManager::PlaySound("soundPrase"); }

void AnimationHelper::AnimirajSvinju() {
    // Paid first, so a missing child or particle system costs only the burst.
    CoinManager::PayOwed();
    engine::Transform* holder = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    engine::Transform* burst = holder && holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    if (auto* particles = burst ? burst->gameObject().GetComponent<engine::ParticleSystem>() : nullptr)
        particles->Play();
}
