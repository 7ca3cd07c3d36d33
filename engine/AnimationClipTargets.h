#pragma once

#include <cstdint>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {

class AnimationClip;
class GameObject;

// The objects that a clip's bindings with a path drive under one animated object, found by name
// once and found again only when the hierarchy under that object has changed (a child renamed,
// moved, added or destroyed), so that sampling does no name lookups. A copy keeps nothing.
class AnimationClipTargets {
public:
    AnimationClipTargets() = default;
    AnimationClipTargets(const AnimationClipTargets& /*other*/) {}
    AnimationClipTargets& operator=(const AnimationClipTargets& other);

    // The object binding `index` of the clip drives under root; nullptr when its path finds none.
    GameObject* Target(const AnimationClip& clip, GameObject& root, size_t index);

private:
    void Find(const AnimationClip& clip, GameObject& root);

    const AnimationClip* clip_ = nullptr;
    ObjectId root_;
    uint64_t stamp_ = 0;
    std::vector<Ref<GameObject>> targets_;  // a binding's, empty when its path finds nothing
};

}  // namespace engine
