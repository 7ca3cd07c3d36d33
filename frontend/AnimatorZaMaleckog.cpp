/*
 * Offers one method that switches the object's animation to the idle clip; without an
 * engine::Animation component it does nothing.
 */
#include "frontend/AnimatorZaMaleckog.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(AnimatorZaMaleckog);

void AnimatorZaMaleckog::Describe(engine::TypeBuilder<AnimatorZaMaleckog>& type) {
    type.Method("endAnimaton", &AnimatorZaMaleckog::endAnimaton);
}

void AnimatorZaMaleckog::endAnimaton() {
    if (auto* animation = GetComponent<engine::Animation>()) animation->Play("Leteci tanjir mapa idle");
}
