#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/BlockAllocator.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/NameHash.h"
#include "engine/Transform.h"

namespace engine {

// A named object of a scene: active flag, layer, transform with children, components.
class GameObject final : public Object {
public:
    // Creates an active object in the current world (under parent when given), with room for
    // `components` components, its transform included.
    static GameObject* Create(std::string name, GameObject* parent = nullptr, size_t components = 1);
    // The same with a name whose hash is worked out already.
    static GameObject* Create(const HashedName& name, GameObject* parent, size_t components);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // The first active object of that name, in creation order.
    static GameObject* Find(std::string_view name);
    // Every name asked of Find goes to the observer too (none by default); tests gather the names
    // the game looks up with it.
    using LookupObserver = void (*)(std::string_view name);
    static void ObserveLookups(LookupObserver observer) { lookupObserver_ = observer; }

    const std::string& name() const { return name_; }
    // NameHash of name(), worked out when it was named.
    std::size_t nameHash() const { return nameHash_; }
    void SetName(std::string name);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int layer = 0;
    bool keepAcrossScenes() const { return keepAcrossScenes_; }
    // A destroy has been asked for; the object is still readable until the frame ends.
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() const { return *transform_; }

    template <typename T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeInfo::Of<T>()));
    }
    Component* AddComponent(const TypeInfo& type);
    // Adds a copy of another object's component (Instantiate of a live object).
    Component* AdoptClone(const Component& original);
    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* found = As<T>(component.get())) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* match = As<T>(component.get())) found.push_back(match);
        return found;
    }
    // This object first, then its children depth-first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* own = GetComponent<T>()) return own;
        for (Transform* child : transform_->children())
            if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        ForEachInChildren<T>(includeInactive, [&found](T& match) { found.push_back(&match); });
        return found;
    }
    // The same walk without a list: visit(T&) for each; the hierarchy must not change meanwhile.
    template <typename T, typename Visit>
    void ForEachInChildren(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& component : components_)
            if (auto* match = As<T>(component.get())) visit(*match);
        for (Transform* child : transform_->children())
            child->gameObject().ForEachInChildren<T>(includeInactive, visit);
    }
    const BlockVector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added to or removed from this object, and differs between
    // objects, so that what was found among its components can tell that it may be stale.
    uint64_t componentsStamp() const { return componentsStamp_; }

    // Calls the method on every component that declares it; false when none does.
    bool SendMessage(std::string_view method, const MessageArg& arg = {});

private:
    inline static LookupObserver lookupObserver_ = nullptr;
    friend class World;
    friend class Transform;
    friend class Component;
    friend void KeepAcrossScenes(GameObject* object);
    GameObject(std::string name, std::size_t nameHash);
    // Gives a new object to the world, with its transform, under parent.
    static GameObject* Make(std::unique_ptr<GameObject> object, GameObject* parent, size_t components);
    void RefreshActiveInHierarchy(bool parentActive);
    void ComponentsChanged() { componentsStamp_ = ++lastComponentsStamp_; }
    // The component as a T, or nullptr. One of a final class is told by its type alone, without a
    // cast that searches the class hierarchy.
    template <typename T>
    static T* As(Component* component) {
        if constexpr (std::is_final_v<T>) {
            static_assert(std::is_same_v<decltype(&T::Type), const TypeInfo& (T::*)() const>,
                          "a final component names its own type");
            return &component->Type() == &TypeInfo::Of<T>() ? static_cast<T*>(component) : nullptr;
        } else {
            return dynamic_cast<T*>(component);
        }
    }

    std::string name_;
    std::size_t nameHash_;
    // Its list in the world's name index; null while it is in none.
    BlockVector<GameObject*>* nameList_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keepAcrossScenes_ = false;
    bool destroyPending_ = false;
    uint64_t creationIndex_ = 0;
    size_t listIndex_ = 0;  // its entry in the world's list of objects
    // Components the frame's lists follow (a FrameStep of their own, or a later phase), so that
    // activating an object without any costs nothing.
    int listed_ = 0;
    Transform* transform_ = nullptr;
    BlockVector<std::unique_ptr<Component>> components_;
    uint64_t componentsStamp_ = 0;
    inline static uint64_t lastComponentsStamp_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return owner_->template GetComponent<T>();
}

// Messages by name; a missing object or a missing method is nothing.
enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };
void SendMessage(GameObject* target, std::string_view method, const MessageArg& arg = {},
                 SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

// Destroys the object (or a single component) at the end of the frame, or after a delay.
void Destroy(Object* object, float delaySeconds = 0);
// Keeps the object (and its children) when another scene loads.
void KeepAcrossScenes(GameObject* object);

// Copies a template (by name from assets/templates) or a live object; the copy is named
// original + "(Clone)" and its components' SetUp has run when this returns.
GameObject* Instantiate(std::string_view templateName, Vector3 position = {}, Vector3 eulerAngles = {},
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vector3 position, Vector3 eulerAngles = {},
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
