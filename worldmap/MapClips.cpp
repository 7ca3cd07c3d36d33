/*
 * Starts and stops animations on map objects, given either the object or its name. It keeps no
 * state of its own: each call looks up the component afresh and returns quietly when the object or
 * component is absent.
 */
#include "worldmap/MapClips.h"

#include <string>

#include "engine/Animation.h"
#include "engine/AnimationState.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"

void MapClips::Play(engine::GameObject* object, std::string_view clip, float speed, float normalizedTime) {
    auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr;
    if (!animation) return;
    // An empty clip name selects the component's own clip, so the state lookup below needs the
    // resolved name.
    const std::string name = clip.empty() ? animation->clip : std::string(clip);
    if (engine::AnimationState* state = animation->State(name)) {
        state->speed = speed;
        state->SetNormalizedTime(normalizedTime);
    }
    animation->Play(name);
}

void MapClips::Play(std::string_view objectName, std::string_view clip, float speed, float normalizedTime) {
    // Find may yield null; the object overload checks for that.
    Play(engine::GameObject::Find(objectName), clip, speed, normalizedTime);
}

void MapClips::Stop(engine::GameObject* object) {
    if (auto* animation = object ? object->GetComponent<engine::Animation>() : nullptr) animation->Stop();
}

void MapClips::PlayState(std::string_view objectName, std::string_view state) {
    if (engine::GameObject* object = engine::GameObject::Find(objectName))
        if (auto* animator = object->GetComponent<engine::Animator>()) animator->Play(state);
}
