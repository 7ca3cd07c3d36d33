/*
 * Fades a text mesh by frames once a delay measured in seconds has passed, then schedules its
 * removal. Start records the colour and time that FrameStep works from.
 */
#include "frontend/ScoreTextScript.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"

GEMFALL_REGISTER_COMPONENT(ScoreTextScript);

namespace {
constexpr float kShownSeconds = 0.7f;
constexpr float kFadeStep = 0.1f;
constexpr float kHolderLingers = 0.5f;
}  // namespace

void ScoreTextScript::Describe(engine::TypeBuilder<ScoreTextScript>& type) {
    type.Field("enabled", static_cast<engine::EnabledFlag ScoreTextScript::*>(&engine::Component::enabled));
}

void ScoreTextScript::Start() {
    tMesh = GetComponent<engine::TextMesh>();
    if (tMesh) colour = tMesh->color;
    startTime = engine::Time::time;
}

void ScoreTextScript::FrameStep() {
    if (!tMesh || engine::Time::time - startTime <= kShownSeconds) return;
    // The mesh's own alpha carries the fade from frame to frame, so the fade's length follows the
    // frame rate.
    const float alpha = std::max(0.0f, tMesh->color.a - kFadeStep);
    tMesh->color = {colour.r, colour.g, colour.b, alpha};
    // Ten steps of 0.1 never land exactly on 0 in floating point: a faded text is one at or below it.
    if (alpha <= 0 && !leaving) {
        // Frames keep coming while the holder lingers; the flag lets Destroy be requested just
        // once.
        leaving = true;
        engine::Transform* holder = transform().parent();
        engine::Destroy(holder ? &holder->gameObject() : &gameObject(), kHolderLingers);
    }
}
