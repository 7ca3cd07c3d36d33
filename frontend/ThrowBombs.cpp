/*
 * Runs an endless routine that times a particle throw, an eating clip with its sound, and a burst
 * of crumbs. Start looks the animator up and starts Shoot by the name registered in Describe, so
 * the two names must agree. Each part is optional: a missing object skips its own effect without
 * breaking the rhythm.
 */
#include "frontend/ThrowBombs.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"

GEMFALL_REGISTER_COMPONENT(ThrowBombs);

void ThrowBombs::Describe(engine::TypeBuilder<ThrowBombs>& type) {
    type.Field("anim", &ThrowBombs::anim).Method("Shoot", &ThrowBombs::Shoot);
}

void ThrowBombs::Start() {
    engine::GameObject* alien = engine::GameObject::Find("VARIDER1");
    anim = alien ? alien->GetComponent<engine::Animator>() : nullptr;
    StartRoutine("Shoot");
}

engine::Routine ThrowBombs::Shoot() {
    co_await engine::Seconds{1};
    while (true) {
        // The random pause plus the fixed 0.75, 0.51 and 0.7 s make a round last about 2.46 to
        // 4.96 s.
        co_await engine::Seconds{engine::Random::Range(0.5f, 3.0f)};
        if (auto* thrower = GetComponent<engine::ParticleSystem>()) thrower->Emit(1);
        co_await engine::Seconds{0.75f};
        // Read anew each round, so setting stopJede silences later rounds while the animation goes
        // on.
        if (!StartScreenScript::stopJede) SoundManager::PlaySound("soundMaliJede");
        if (anim) anim->Play("Varider jede");
        co_await engine::Seconds{0.51f};
        if (engine::GameObject* crumbs = engine::GameObject::Find("nomnom"))
            if (auto* particles = crumbs->GetComponent<engine::ParticleSystem>()) particles->Emit(1);
        co_await engine::Seconds{0.7f};
    }
}
