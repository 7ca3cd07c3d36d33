/*
 * Builds named objects, keeps their components and active state, and tells the current World of
 * each change it must follow. Both Create overloads end in Make, which gives the object to the
 * World and puts the Transform first in its component list. An object is active in the hierarchy
 * only if its own flag and its parent's state both allow it, and changes to this run down the
 * tree.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name, std::size_t nameHash) : name_(std::move(name)), nameHash_(nameHash) {}

GameObject::~GameObject() {
    // Components go before the transform they may read.
    while (components_.size() > 1) components_.pop_back();
    // Only the transform is left by now, since Make put it first and the loop removes from the
    // back.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent, size_t components) {
    // Hashed in a statement of its own, because the next one moves the name away.
    const std::size_t hash = NameHash{}(name);
    return Make(std::unique_ptr<GameObject>(new GameObject(std::move(name), hash)), parent, components);
}

GameObject* GameObject::Create(const HashedName& name, GameObject* parent, size_t components) {
    return Make(std::unique_ptr<GameObject>(new GameObject(name.text(), name.hash())), parent, components);
}

GameObject* GameObject::Make(std::unique_ptr<GameObject> object, GameObject* parent, size_t components) {
    GameObject* raw = World::Current().Adopt(std::move(object));
    raw->components_.reserve(components);
    auto transform = std::make_unique<Transform>();
    transform->owner_ = raw;
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));
    raw->ComponentsChanged();
    if (!parent) return raw;
    // What SetParent does for an object with no children and nothing listed yet.
    raw->transform_->AttachTo(parent->transform());
    // A new object's own flag is true, so the parent's state alone decides: under an inactive
    // parent it starts inactive.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    if (lookupObserver_) lookupObserver_(name);
    return World::Current().FindActive(name);
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // The old name is kept for Renamed, which runs after the new name and hash are in place.
    std::string old = std::move(name_);
    name_ = std::move(name);
    nameHash_ = NameHash{}(name_);
    World::Current().Renamed(*this, old);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* parent = transform_->parent();
    RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

// The World hears of a change in either direction, but BecameActive is called only on turning
// active. A child whose own flag is off stays inactive when its parent turns on, and causes no
// call.
void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = parentActive && activeSelf_;
    if (activeInHierarchy_ != was) World::Current().ActivationChanged(*this);
    if (activeInHierarchy_ && !was) World::Current().BecameActive(*this);
    for (Transform* child : transform_->children()) child->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // An object has its transform from Make, so asking for another returns that one.
    if (&type == &TypeInfo::Of<Transform>()) return transform_;
    std::unique_ptr<Component> component = type.create();
    // Owner, list and stamp are set before ComponentAdded, so the World is handed a component that
    // is already attached.
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    ComponentsChanged();
    World::Current().ComponentAdded(*raw);
    return raw;
}

Component* GameObject::AdoptClone(const Component& original) {
    std::unique_ptr<Component> component = original.Clone();
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    ComponentsChanged();
    World::Current().ComponentAdded(*raw);
    return raw;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    if (!activeInHierarchy_) return false;
    bool received = false;
    const Ref<GameObject> self(this);
    // Walked by index with the size read anew, since a called method may add components, which are
    // then called too. CallMethod stands before the ||, so later components are still called after
    // one has received the message.
    for (size_t i = 0; i < components_.size() && self; ++i)
        received = components_[i]->CallMethod(method, arg) || received;
    return received;
}

void SendMessage(GameObject* target, std::string_view method, const MessageArg& arg, SendMessageOptions options) {
    if (!target) return;
    // An inactive target also counts as having no receiver, because the member SendMessage returns
    // false for it.
    if (!target->SendMessage(method, arg) && options == SendMessageOptions::RequireReceiver)
        Log::Write("SendMessage ", method, " has no receiver on ", target->name());
}

void Destroy(Object* object, float delaySeconds) {
    if (object) World::Current().RequestDestroy(*object, delaySeconds);
}

void KeepAcrossScenes(GameObject* object) {
    if (!object) return;
    // Detached first, so that the flag is set on an object without a parent.
    if (object->transform().parent()) object->transform().SetParent(nullptr);
    object->keepAcrossScenes_ = true;
}

}  // namespace engine
