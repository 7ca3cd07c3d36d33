/*
 * Moves the parent to a fixed local position when the named clip is playing backwards, and
 * otherwise leaves it alone.
 */
#include "frontend/animationOfHeart.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

GEMFALL_REGISTER_COMPONENT(animationOfHeart);

void animationOfHeart::Describe(engine::TypeBuilder<animationOfHeart>& type) {
    type.Method("moveBack", &animationOfHeart::moveBack);
}

void animationOfHeart::moveBack() {
    auto* animation = GetComponent<engine::Animation>();
    const engine::AnimationState* shown = animation ? animation->State("Srce shop izlazi") : nullptr;
    // The sign of the speed tells the direction: at 1 the call does nothing, at -1 the parent
    // moves.
    if (!shown || shown->speed >= 0) return;
    if (engine::Transform* parent = transform().parent()) parent->localPosition = {-2.91f, 3.81f, -11};
}
