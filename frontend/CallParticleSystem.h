#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

// Animation event: plays the particle system of the object it names.
class CallParticleSystem : public engine::Component {
    GEMFALL_COMPONENT(CallParticleSystem)
public:
    static void Describe(engine::TypeBuilder<CallParticleSystem>& type);
    engine::Ref<engine::GameObject> particleSystemToPlay;
    void PlayParticles();
};
