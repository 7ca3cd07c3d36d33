/*
 * Plays the idle clip when an animation event calls endAnim, on request only after a clip running
 * in reverse.
 */
#include "frontend/GoBackToIdleScript.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(GoBackToIdleScript);

void GoBackToIdleScript::Describe(engine::TypeBuilder<GoBackToIdleScript>& type) {
    type.Field("idleAnimationName", &GoBackToIdleScript::idleAnimationName)
        .Field("currentAnimationName", &GoBackToIdleScript::currentAnimationName)
        .Field("idleOnReverse", &GoBackToIdleScript::idleOnReverse)
        .Method("endAnim", &GoBackToIdleScript::endAnim);
}

void GoBackToIdleScript::endAnim() {
    auto* animation = GetComponent<engine::Animation>();
    if (!animation) return;
    if (idleOnReverse) {
        // With idleOnReverse, an unknown clip or a speed of 0 or more leaves the animation alone;
        // speed -1 goes on to Play.
        const engine::AnimationState* current = animation->State(currentAnimationName);
        if (!current || current->speed >= 0) return;
    }
    animation->Play(idleAnimationName);
}
