#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"

namespace engine {

// One clip of an Animation component: where it is, how fast it runs, whether it plays.
// A time that is set is kept: speed 0 holds the pose there, and Play carries on from it.
class AnimationState {
public:
    // Named as the clip: copies of a template share the clip's name, unallocated.
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip);

    const std::string& name() const { return clip_->name; }
    const AnimationClip& clip() const { return *clip_; }
    const std::shared_ptr<const AnimationClip>& sharedClip() const { return clip_; }

    float speed = 1;   // negative plays backwards
    int layer = 0;     // Play stops the other clips of its layer; higher layers are applied last
    float weight = 1;  // how much of the pose is written over what lower layers left

    float length() const { return clip_->length; }
    float time() const { return clip_->PoseTime(phase_); }
    void SetTime(float time);
    // Time over length; 1 for a clip of no length.
    float normalizedTime() const;
    void SetNormalizedTime(float normalized);
    bool enabled() const { return playing_; }

    // Back to the start, stopped.
    void Rewind();
    // Back to the start in the direction of its speed (the end when it runs backwards).
    void RewindToStart();
    // Moves by deltaTime × speed, appending the events passed; true when a Once clip ended.
    bool Advance(float deltaTime, std::vector<AnimationEvent>& passed) {
        const AnimationClip::Step step = clip_->Move(phase_, deltaTime * speed, fresh_, passed);
        phase_ = step.phase;
        fresh_ = false;
        return step.finished;
    }
    void Sample(GameObject& root) { clip_->Sample(root, time(), weight, targets_); }

private:
    // Only its Animation starts a state, so that it knows which of its states may be playing.
    friend class Animation;
    void SetEnabled(bool enabled);

    std::shared_ptr<const AnimationClip> clip_;
    AnimationClipTargets targets_;
    float phase_ = 0;
    bool playing_ = false;
    bool fresh_ = true;  // an event at the current position still fires on the next move
};

}  // namespace engine
