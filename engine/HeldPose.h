#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Tintable.h"
#include "engine/Transform.h"

namespace engine {

class AnimationClip;
class AnimationClipTargets;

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
    // Bit for bit: a sample that writes -0 over 0 has changed something. The values are compared
    // as whole blocks of bytes (they hold no padding), a few wide loads each.
    static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison): the bits are what is compared
    static bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
    static bool SameBits(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof(Color)) == 0; }
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    // What the noted object holds now is what was noted. In line: a held animator checks every frame.
    static bool Unchanged(const Driven& noted) {
        const Transform& transform = *noted.transform;
        // A holder taken away changes the stamp: it is read only while the stamp holds.
        if ((noted.tintable || noted.holder) && transform.gameObject().componentsStamp() != noted.componentsStamp)
            return false;
        if ((noted.parts & kPosition) != 0 && !SameBits(noted.position, transform.localPosition)) return false;
        if ((noted.parts & kRotation) != 0 && !SameBits(noted.rotation, transform.localEulerAngles)) return false;
        if ((noted.parts & kScale) != 0 && !SameBits(noted.scale, transform.localScale)) return false;
        if (noted.tintable && !SameBits(noted.tint, noted.tintable->GetTint())) return false;
        return !noted.holder || noted.holder->enabled == noted.enabled;
    }
    bool AsNoted(const GameObject& root) const {
        if (root.transform().hierarchyStamp() != hierarchyStamp_) return false;
        for (size_t i = 0; i < count_; ++i)
            if (!Unchanged(driven_[i])) return false;
        return true;
    }
    static Driven Read(GameObject& object, Component* holder, Tintable* tintable, uint8_t parts);
    static uint8_t PartsOf(const AnimationClip& clip, size_t binding);

    // What a tick reads first, ahead of the values.
    bool settled_ = false;
    size_t count_ = 0;
    uint64_t hierarchyStamp_ = 0;
    std::array<Driven, kMostDriven> driven_{};
};

}  // namespace engine
