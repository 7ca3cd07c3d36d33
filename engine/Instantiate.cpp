/*
 * Makes live copies of game objects, either from a named template or from an object that already
 * exists. The template form goes straight to SceneLoader; the other two copy the original's tree
 * recursively between the world's BeginBuild and EndBuild and return the root of the copy.
 */
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace engine {

GameObject* Instantiate(std::string_view templateName, Vector3 position, Vector3 eulerAngles, Transform* parent) {
    return SceneLoader::InstantiateTemplate(templateName, position, eulerAngles, parent);
}

namespace {
GameObject* CloneTree(const GameObject& original, Transform* parent, std::string name) {
    GameObject* copy = GameObject::Create(std::move(name), parent ? &parent->gameObject() : nullptr);
    const Transform& from = original.transform();
    Transform& to = copy->transform();
    to.localPosition = from.localPosition;
    to.localEulerAngles = from.localEulerAngles;
    to.localScale = from.localScale;
    copy->layer = original.layer;
    // Create has already given the copy a transform, filled in above, so the original's is left
    // out here.
    for (const auto& component : original.components())
        if (component.get() != &from) copy->AdoptClone(*component);
    for (Transform* child : from.children()) CloneTree(child->gameObject(), &to, child->name());
    if (!original.activeSelf()) copy->SetActive(false);
    return copy;
}
}  // namespace

GameObject* Instantiate(const GameObject& original, Vector3 position, Vector3 eulerAngles, Transform* parent) {
    World& world = World::Current();
    world.BeginBuild();
    // Only the root's name gets the suffix: "Gem" with a child "Glow" becomes "Gem(Clone)" with a
    // child "Glow".
    GameObject* copy = CloneTree(original, parent, original.name() + "(Clone)");
    // Replaces the pose that CloneTree copied from the original.
    copy->transform().SetPosition(position);
    copy->transform().SetEulerAngles(eulerAngles);
    world.EndBuild();
    return copy;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    World& world = World::Current();
    world.BeginBuild();
    GameObject* copy = CloneTree(original, parent, original.name() + "(Clone)");
    world.EndBuild();
    return copy;
}

}  // namespace engine
