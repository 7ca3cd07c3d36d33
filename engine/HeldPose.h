#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class AnimationClip;
class AnimationClipTargets;
class Component;
class GameObject;
class Tintable;
class Transform;

// A clip's pose sampled again and again at one time (a state held at its end). Sampling reads
// only what it writes, the objects it finds and the time, so once a sample changed nothing, the
// next one changes nothing either while those stay as they were: then it is skipped.
class HeldPose {
public:
    // Samples the pose and notes whether that changed anything.
    void Sample(const AnimationClip& clip, GameObject& root, float time, AnimationClipTargets& targets);
    // Sampling the pose again at the time of the last Sample would change nothing.
    bool Settled(const GameObject& root) const { return settled_ && AsNoted(root); }
    // The next Sample is made in full.
    void Forget() { settled_ = false; }

private:
    // The parts of an object a binding's curves write; a sample writes the others back as read.
    enum Part : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kTint = 8, kEnabled = 16 };
    // What a sample writes of the object one binding drives, as it was after the last sample.
    struct Driven {
        Transform* transform = nullptr;
        uint8_t parts = 0;
        Vector3 position, rotation, scale;
        uint64_t componentsStamp = 0;  // the holder and the tintable are found by it
        Tintable* tintable = nullptr;  // only when a colour is driven
        Color tint;
        Component* holder = nullptr;  // only when the enabled flag is driven
        bool enabled = false;
    };
    static constexpr size_t kMostDriven = 4;

    // False when the clip drives more objects than are noted.
    bool Note(const AnimationClip& clip, GameObject& root, AnimationClipTargets& targets);
    // What the noted object holds now is what was noted.
    static bool Unchanged(const Driven& noted);
    bool AsNoted(const GameObject& root) const;
    static Driven Read(GameObject& object, Component* holder, Tintable* tintable, uint8_t parts);
    static uint8_t PartsOf(const AnimationClip& clip, size_t binding);

    // What a tick reads first, ahead of the values.
    bool settled_ = false;
    size_t count_ = 0;
    uint64_t hierarchyStamp_ = 0;
    std::array<Driven, kMostDriven> driven_{};
};

}  // namespace engine
