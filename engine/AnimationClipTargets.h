#pragma once

#include <cstdint>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class Component;
class GameObject;
class Tintable;

// What one binding of a clip drives: the object, and for a binding with colour or enabled curves
// the object's first component that takes a colour (none when it has no such component).
struct BindingTarget {
    GameObject* object = nullptr;
    Component* holder = nullptr;
    Tintable* tintable = nullptr;
};

// The objects that a clip's bindings drive under one animated object, found by name once and
// found again only when the hierarchy under that object has changed (a child renamed, moved,
// added or destroyed), and their colour holders, found again only when the object's components
// have changed, so that sampling does no name lookups and no scans. A copy keeps nothing.
class AnimationClipTargets {
public:
    AnimationClipTargets() = default;
    AnimationClipTargets(const AnimationClipTargets& /*other*/) {}
    AnimationClipTargets& operator=(const AnimationClipTargets& other);
    // Room for the bindings of the clip, taken ahead of the first sample.
    void Reserve(const AnimationClip& clip) { targets_.reserve(clip.bindings.size()); }

    // What binding `index` of the clip drives under root; no object when its path finds none.
    BindingTarget Target(const AnimationClip& clip, GameObject& root, size_t index) {
        const AnimationClip::Binding& binding = clip.bindings[index];
        if (binding.path.empty() && !binding.tints) return {&root};
        return LookedUp(clip, root, index);
    }

private:
    // A colour holder as found on an object with the given components stamp (0: not looked up).
    struct Holder {
        uint64_t componentsStamp = 0;
        Component* component = nullptr;
        Tintable* tintable = nullptr;
    };
    struct PathTarget {
        Ref<GameObject> object;
        Holder holder;
    };

    BindingTarget LookedUp(const AnimationClip& clip, GameObject& root, size_t index);
    void Find(const AnimationClip& clip, GameObject& root);
    static BindingTarget WithHolder(GameObject& object, Holder& holder);

    const AnimationClip* clip_ = nullptr;
    ObjectId root_;
    uint64_t stamp_ = 0;
    std::vector<PathTarget> targets_;  // a binding's, empty when its path finds nothing
    Holder rootHolder_;                // of the binding without a path: the root itself
};

}  // namespace engine
