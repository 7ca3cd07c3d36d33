#include "engine/HeldPose.h"

#include <cstring>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/Tintable.h"

namespace engine {

namespace {
// Bit for bit: a sample that writes -0 over 0 has changed something. The values are compared as
// whole blocks of bytes (they hold no padding), a few wide loads each.
static_assert(sizeof(Vector3) == 3 * sizeof(float) && sizeof(Color) == 4 * sizeof(float));
// NOLINTBEGIN(bugprone-suspicious-memory-comparison): the bits are what is compared
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool SameBits(const Color& a, const Color& b) { return std::memcmp(&a, &b, sizeof(Color)) == 0; }
// NOLINTEND(bugprone-suspicious-memory-comparison)
}  // namespace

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

bool HeldPose::Unchanged(const Driven& noted) {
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

bool HeldPose::AsNoted(const GameObject& root) const {
    if (root.transform().hierarchyStamp() != hierarchyStamp_) return false;
    for (size_t i = 0; i < count_; ++i)
        if (!Unchanged(driven_[i])) return false;
    return true;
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
