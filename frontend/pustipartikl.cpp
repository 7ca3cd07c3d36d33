/*
 * Starts the particle system on the first child, looked up anew at each call.
 */
#include "frontend/pustipartikl.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"

GEMFALL_REGISTER_COMPONENT(pustipartikl);

void pustipartikl::Describe(engine::TypeBuilder<pustipartikl>& type) {
    type.Method("funkcija", &pustipartikl::funkcija);
}

void pustipartikl::funkcija() {
    // Must come before GetChild(0), which needs a child to return.
    if (transform().childCount() == 0) return;
    if (auto* particles = transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>())
        particles->Play();
}
