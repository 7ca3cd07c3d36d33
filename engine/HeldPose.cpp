#include "engine/HeldPose.h"

#include <bit>
#include <cstdint>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/Tintable.h"

namespace engine {

namespace {
// Bit for bit: a sample that writes -0 over 0 has changed something.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(Color a, Color b) {
    return SameBits(a.r, b.r) && SameBits(a.g, b.g) && SameBits(a.b, b.b) && SameBits(a.a, b.a);
}
}  // namespace

HeldPose::Driven HeldPose::Read(GameObject& object, Component* holder, Tintable* tintable) {
    Driven driven;
    driven.transform = &object.transform();
    driven.position = driven.transform->localPosition;
    driven.rotation = driven.transform->localEulerAngles;
    driven.scale = driven.transform->localScale;
    driven.componentsStamp = object.componentsStamp();
    driven.tintable = tintable;
    if (tintable) driven.tint = tintable->GetTint();
    driven.holder = holder;
    if (holder) driven.enabled = holder->enabled;
    return driven;
}

bool HeldPose::Same(const Driven& noted, const Driven& now) {
    return noted.transform == now.transform && SameBits(noted.position, now.position) &&
           SameBits(noted.rotation, now.rotation) && SameBits(noted.scale, now.scale) &&
           noted.componentsStamp == now.componentsStamp && noted.tintable == now.tintable &&
           SameBits(noted.tint, now.tint) && noted.holder == now.holder && noted.enabled == now.enabled;
}

bool HeldPose::Note(const AnimationClip& clip, GameObject& root, AnimationClipTargets& targets) {
    count_ = 0;
    hierarchyStamp_ = root.transform().hierarchyStamp();
    for (size_t index = 0; index < clip.bindings.size(); ++index) {
        const BindingTarget target = targets.Target(clip, root, index);
        if (!target.object) continue;
        if (count_ == kMostDriven) return false;
        driven_[count_++] = Read(*target.object, target.holder, target.tintable);
    }
    return true;
}

void HeldPose::Sample(const AnimationClip& clip, GameObject& root, float time, AnimationClipTargets& targets) {
    const bool noted = Note(clip, root, targets);
    const std::array<Driven, kMostDriven> before = driven_;
    clip.Sample(root, time, 1, targets);
    settled_ = false;
    if (!noted || root.transform().hierarchyStamp() != hierarchyStamp_) return;
    for (size_t i = 0; i < count_; ++i) {
        Driven& driven = driven_[i];
        GameObject& object = driven.transform->gameObject();
        driven = Read(object, driven.holder, driven.tintable);
        if (!Same(before[i], driven)) return;
    }
    settled_ = true;
}

bool HeldPose::Settled(const GameObject& root) const {
    if (!settled_ || root.transform().hierarchyStamp() != hierarchyStamp_) return false;
    // Read compared in place, value by value, as Same would compare a fresh Read.
    for (size_t i = 0; i < count_; ++i) {
        const Driven& noted = driven_[i];
        const Transform& transform = *noted.transform;
        // A holder taken away changes the stamp: it is read only while the stamp holds.
        if (transform.gameObject().componentsStamp() != noted.componentsStamp) return false;
        if (!SameBits(noted.position, transform.localPosition) ||
            !SameBits(noted.rotation, transform.localEulerAngles) || !SameBits(noted.scale, transform.localScale))
            return false;
        if (noted.tintable && !SameBits(noted.tint, noted.tintable->GetTint())) return false;
        if (noted.holder && noted.holder->enabled != noted.enabled) return false;
    }
    return true;
}

}  // namespace engine
