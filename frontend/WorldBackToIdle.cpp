/*
 * Plays the first clip in the object's animation whose name contains "idle", and does nothing
 * without an animation or such a clip.
 */
#include "frontend/WorldBackToIdle.h"

#include "engine/Animation.h"
#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(WorldBackToIdle);

void WorldBackToIdle::Describe(engine::TypeBuilder<WorldBackToIdle>& type) {
    type.Method("backToIdle", &WorldBackToIdle::backToIdle);
}

void WorldBackToIdle::backToIdle() {
    auto* animation = GetComponent<engine::Animation>();
    if (!animation) return;
    for (const std::string& clip : animation->clips) {
        // The match is case-sensitive, so a clip named "Idle" is passed over.
        if (clip.find("idle") == std::string::npos) continue;
        animation->Play(clip);
        return;
    }
}
