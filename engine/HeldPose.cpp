/*
 * Samples a clip at a fixed time and works out whether doing it again would change anything. The
 * driven values are recorded first, then the clip writes, then the same places are compared with
 * the record. If all of them match, the pose counts as settled, and callers can skip sampling
 * until one of the watched values or stamps changes.
 */
#include "engine/HeldPose.h"

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"

namespace engine {

namespace {

// The transform value a position, rotation or scale curve writes.
const float* DrivenValue(const Transform& transform, AnimatedProperty property) {
    // Relies on the enum listing position, rotation and scale as x, y, z triples from 0. Index 4
    // lies past PositionZ (2) but within RotationZ (5), and 4 % 3 = 1, so it gives
    // localEulerAngles.y.
    const auto index = static_cast<int>(property);
    const Vector3& vector = index <= static_cast<int>(AnimatedProperty::PositionZ)   ? transform.localPosition
                            : index <= static_cast<int>(AnimatedProperty::RotationZ) ? transform.localEulerAngles
                                                                                     : transform.localScale;
    switch (index % 3) {
        case 0: return &vector.x;
        case 1: return &vector.y;
        default: return &vector.z;
    }
}

}  // namespace

bool HeldPose::Note(const AnimationClip& clip, GameObject& root, AnimationClipTargets& targets) {
    channelCount_ = holderCount_ = tintCount_ = 0;
    findsByPath_ = false;
    hierarchyStamp_ = root.transform().hierarchyStamp();
    for (size_t index = 0; index < clip.bindings.size(); ++index) {
        const AnimationClip::Binding& binding = clip.bindings[index];
        // A path that finds nothing now may find an object once the hierarchy changes.
        if (!binding.path.empty()) findsByPath_ = true;
        const BindingTarget target = targets.Target(clip, root, index);
        // Nothing is recorded for a missing object; the hierarchy stamp covers its later
        // appearance.
        if (!target.object) continue;
        bool switches = false;
        bool colours = false;
        for (const AnimationCurve& curve : binding.curves) {
            if (curve.property == AnimatedProperty::Enabled) switches = true;
            if (curve.property > AnimatedProperty::ScaleZ) {
                colours = colours || curve.property != AnimatedProperty::Enabled;
                continue;
            }
            // Twelve channels fit; a thirteenth makes Note fail, so Sample leaves the pose
            // unsettled.
            if (channelCount_ == kMostChannels) return false;
            const float* value = DrivenValue(target.object->transform(), curve.property);
            channels_[channelCount_++] = {value, std::bit_cast<uint32_t>(*value)};
        }
        if (!binding.tints) continue;
        if (holderCount_ == kMostHolders) return false;
        Holder& holder = holders_[holderCount_++];
        // Clears what an earlier Note left, since a stale `switched` would still be compared.
        holder = Holder{};
        holder.object = target.object;
        holder.componentsStamp = target.object->componentsStamp();
        if (switches && target.holder) {
            holder.switched = target.holder;
            holder.enabled = target.holder->enabled;
        }
        if (colours && target.tintable) tints_[tintCount_++] = {target.tintable, target.tintable->GetTint()};
    }
    return true;
}

void HeldPose::Sample(const AnimationClip& clip, GameObject& root, float time, AnimationClipTargets& targets) {
    // Must run before the clip writes, or the comparison would always match.
    const bool noted = Note(clip, root, targets);
    clip.Sample(root, time, 1, targets);
    // A sample that changed nothing of what it drives leaves it as noted.
    settled_ = noted && AsNoted(root) && TintsAsNoted();
}

}  // namespace engine
