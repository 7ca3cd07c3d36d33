#pragma once

#include <array>
#include <bit>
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
    HeldPose() = default;
    // What a pose noted is about the objects of its own animator: a copy samples in full first.
    HeldPose(const HeldPose& /*other*/) {}
    HeldPose& operator=(const HeldPose& other) {
        if (this != &other) Forget();
        return *this;
    }

    // Samples the pose and notes whether that changed anything.
    void Sample(const AnimationClip& clip, GameObject& root, float time, AnimationClipTargets& targets);
    // Sampling the pose again at the time of the last Sample would change nothing.
    bool Settled(const GameObject& root) const { return SettledButTints(root) && TintsAsNoted(); }
    // Settled as far as can be told without the tints, which are read through calls: all but
    // those. In line, making no calls: a held animator checks every frame.
    bool SettledButTints(const GameObject& root) const { return settled_ && AsNoted(root); }
    bool ComparesTints() const { return tintCount_ > 0; }
    // The tints compared are as noted (the rest of Settled holding).
    bool TintsAsNoted() const {
        for (size_t i = 0; i < tintCount_; ++i) {
            const Color tint = tints_[i].tintable->GetTint();
            // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): the bits are what is compared
            if (std::memcmp(&tint, &tints_[i].tint, sizeof(Color)) != 0) return false;
        }
        return true;
    }
    // The next Sample is made in full.
    void Forget() { settled_ = false; }

private:
    // One transform value a curve writes, and its bits after the last sample (bit for bit: a
    // sample that writes -0 over 0 has changed something). A sample writes only what its curves
    // drive, so the other values need no watching.
    struct Channel {
        const float* value = nullptr;
        uint32_t bits = 0;
    };
    // The colour holder of an object whose tint or enabled flag a binding drives, as it was after
    // the last sample. The holder and the tintable are found by the components stamp, so they are
    // read only while it holds (and a holder added since is one the next sample would find).
    struct Holder {
        const GameObject* object = nullptr;
        uint64_t componentsStamp = 0;
        const Component* switched = nullptr;  // only when the enabled flag is driven
        bool enabled = false;
    };
    // The tint of a holder whose colour is driven, compared after every holder's stamp.
    static_assert(sizeof(Color) == 4 * sizeof(float), "compared as a block of bytes: no padding");
    struct Tint {
        const Tintable* tintable = nullptr;
        Color tint;
    };
    static constexpr size_t kMostChannels = 12;
    static constexpr size_t kMostHolders = 4;

    // What is driven holds what was noted. In line: a held animator checks every frame.
    bool AsNoted(const GameObject& root) const {
        // The objects found by path, whose values are read next, are still the ones noted.
        if (findsByPath_ && root.transform().hierarchyStamp() != hierarchyStamp_) return false;
        for (size_t i = 0; i < channelCount_; ++i)
            if (std::bit_cast<uint32_t>(*channels_[i].value) != channels_[i].bits) return false;
        for (size_t i = 0; i < holderCount_; ++i)
            if (!HolderAsNoted(holders_[i])) return false;
        return true;
    }
    static bool HolderAsNoted(const Holder& noted) {
        if (noted.object->componentsStamp() != noted.componentsStamp) return false;
        return !noted.switched || noted.switched->enabled == noted.enabled;
    }
    // False when the clip drives more than can be noted.
    bool Note(const AnimationClip& clip, GameObject& root, AnimationClipTargets& targets);

    // What a tick reads first, ahead of the values.
    bool settled_ = false;
    bool findsByPath_ = false;
    size_t channelCount_ = 0;
    size_t holderCount_ = 0;
    size_t tintCount_ = 0;
    uint64_t hierarchyStamp_ = 0;
    std::array<Channel, kMostChannels> channels_{};
    std::array<Holder, kMostHolders> holders_{};
    std::array<Tint, kMostHolders> tints_{};
};

}  // namespace engine
