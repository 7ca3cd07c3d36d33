/*
 * Turns a clip's bindings into the objects and colour holders they drive, keeping what it found
 * between samples. A binding with a path goes through targets_, which Find rebuilds as a whole
 * when the clip, the root object or the hierarchy stamp differs from the last lookup. Colour
 * holders are checked by components stamp in WithHolder.
 */
#include "engine/AnimationClipTargets.h"

#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Tintable.h"
#include "engine/Transform.h"

namespace engine {

AnimationClipTargets& AnimationClipTargets::operator=(const AnimationClipTargets& other) {
    if (this != &other) {
        // Without a clip the next lookup by path runs Find, which replaces the old targets.
        // Assigning to itself keeps everything.
        clip_ = nullptr;
        rootHolder_ = {};
    }
    return *this;
}

BindingTarget AnimationClipTargets::LookedUp(const AnimationClip& clip, GameObject& root, size_t index) {
    const AnimationClip::Binding& binding = clip.bindings[index];
    if (binding.path.empty()) return WithHolder(root, rootHolder_);
    if (clip_ != &clip || root_ != root.objectId() || stamp_ != root.transform().hierarchyStamp()) Find(clip, root);
    PathTarget& target = targets_[index];
    GameObject* object = target.object.get();
    if (!object) return {};
    return binding.tints ? WithHolder(*object, target.holder) : BindingTarget{object};
}

BindingTarget AnimationClipTargets::WithHolder(GameObject& object, Holder& holder) {
    // Stamps differ between objects too: a holder found on another object is looked up again.
    if (holder.componentsStamp != object.componentsStamp()) {
        // Stored before the scan, so an object without a tintable component is noted too and not
        // scanned again until its components change.
        holder = {object.componentsStamp(), nullptr, nullptr};
        for (const auto& component : object.components())
            if (const auto asTintable = component->Type().asTintable) {
                holder.component = component.get();
                holder.tintable = asTintable(*component);
                break;
            }
    }
    return {&object, holder.component, holder.tintable};
}

void AnimationClipTargets::Find(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    root_ = root.objectId();
    stamp_ = root.transform().hierarchyStamp();
    targets_.assign(clip.bindings.size(), {});
    for (size_t i = 0; i < clip.bindings.size(); ++i) {
        const std::string& path = clip.bindings[i].path;
        if (path.empty()) continue;
        if (Transform* found = root.transform().Find(path)) targets_[i].object = &found->gameObject();
    }
}

}  // namespace engine
