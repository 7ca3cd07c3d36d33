#include "engine/HeldPose.h"

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"

namespace engine {

uint8_t HeldPose::PartsOf(const AnimationClip& clip, size_t binding) {
    uint8_t parts = 0;
    for (const AnimationCurve& curve : clip.bindings[binding].curves) {
        const auto property = static_cast<int>(curve.property);
        if (property <= static_cast<int>(AnimatedProperty::PositionZ))
            parts |= kPosition;
        else if (property <= static_cast<int>(AnimatedProperty::RotationZ))
            parts |= kRotation;
        else if (property <= static_cast<int>(AnimatedProperty::ScaleZ))
            parts |= kScale;
        else if (property <= static_cast<int>(AnimatedProperty::ColorA))
            parts |= kTint;
        else
            parts |= kEnabled;
    }
    return parts;
}

HeldPose::Driven HeldPose::Read(GameObject& object, Component* holder, Tintable* tintable, uint8_t parts) {
    Driven driven;
    driven.transform = &object.transform();
    driven.parts = parts;
    driven.position = driven.transform->localPosition;
    driven.rotation = driven.transform->localEulerAngles;
    driven.scale = driven.transform->localScale;
    driven.componentsStamp = object.componentsStamp();
    if ((parts & kTint) != 0 && tintable) {
        driven.tintable = tintable;
        driven.tint = tintable->GetTint();
    }
    if ((parts & kEnabled) != 0 && holder) {
        driven.holder = holder;
        driven.enabled = holder->enabled;
    }
    return driven;
}

bool HeldPose::Note(const AnimationClip& clip, GameObject& root, AnimationClipTargets& targets) {
    count_ = 0;
    hierarchyStamp_ = root.transform().hierarchyStamp();
    for (size_t index = 0; index < clip.bindings.size(); ++index) {
        const BindingTarget target = targets.Target(clip, root, index);
        if (!target.object) continue;
        if (count_ == kMostDriven) return false;
        driven_[count_++] = Read(*target.object, target.holder, target.tintable, PartsOf(clip, index));
    }
    return true;
}

void HeldPose::Sample(const AnimationClip& clip, GameObject& root, float time, AnimationClipTargets& targets) {
    const bool noted = Note(clip, root, targets);
    clip.Sample(root, time, 1, targets);
    // A sample that changed nothing of what it drives leaves it as noted.
    settled_ = noted && AsNoted(root);
}

}  // namespace engine
