#include "engine/AnimationClipTargets.h"

#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

AnimationClipTargets& AnimationClipTargets::operator=(const AnimationClipTargets& other) {
    if (this != &other) clip_ = nullptr;
    return *this;
}

GameObject* AnimationClipTargets::Target(const AnimationClip& clip, GameObject& root, size_t index) {
    const AnimationClip::Binding& binding = clip.bindings[index];
    if (binding.path.empty()) return &root;
    if (clip_ != &clip || root_ != root.objectId() || stamp_ != root.transform().hierarchyStamp()) Find(clip, root);
    return targets_[index].get();
}

void AnimationClipTargets::Find(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    root_ = root.objectId();
    stamp_ = root.transform().hierarchyStamp();
    targets_.assign(clip.bindings.size(), nullptr);
    for (size_t i = 0; i < clip.bindings.size(); ++i) {
        const std::string& path = clip.bindings[i].path;
        if (path.empty()) continue;
        if (Transform* found = root.transform().Find(path)) targets_[i] = &found->gameObject();
    }
}

}  // namespace engine
