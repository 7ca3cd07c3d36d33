/*
 * Offers a method that starts the engine::ParticleSystem on the object named by a field; with no
 * object set, or no such component on it, nothing happens.
 */
#include "frontend/CallParticleSystem.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

GEMFALL_REGISTER_COMPONENT(CallParticleSystem);

void CallParticleSystem::Describe(engine::TypeBuilder<CallParticleSystem>& type) {
    type.Field("particleSystemToPlay", &CallParticleSystem::particleSystemToPlay)
        .Method("PlayParticles", &CallParticleSystem::PlayParticles);
}

void CallParticleSystem::PlayParticles() {
    if (!particleSystemToPlay) return;
    if (auto* particles = particleSystemToPlay->GetComponent<engine::ParticleSystem>()) particles->Play();
}
