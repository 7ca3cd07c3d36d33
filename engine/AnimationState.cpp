/*
 * Keeps the play position of one clip; a position that is set, or a start from rest, is marked
 * fresh so that the next Advance counts an event standing exactly there.
 */
#include "engine/AnimationState.h"

#include <algorithm>

namespace engine {

AnimationState::AnimationState(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {
    if (!clip_) clip_ = AnimationClip::Empty();
}

void AnimationState::SetTime(float time) {
    // A negative length counts as zero, since std::clamp needs its bounds in order.
    phase_ = std::clamp(time, 0.0f, std::max(clip_->length, 0.0f));
    fresh_ = true;
}

float AnimationState::normalizedTime() const { return clip_->length > 0 ? time() / clip_->length : 1.0f; }

void AnimationState::SetNormalizedTime(float normalized) { SetTime(normalized * clip_->length); }

void AnimationState::SetEnabled(bool enabled) {
    if (enabled && !playing_) fresh_ = true;
    playing_ = enabled;
}

void AnimationState::Rewind() {
    playing_ = false;
    phase_ = 0;
    fresh_ = true;
}

void AnimationState::RewindToStart() { SetTime(speed < 0 ? clip_->length : 0); }

}  // namespace engine
