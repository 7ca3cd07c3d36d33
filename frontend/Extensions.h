#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

// Shortcuts to a scene object's components (null for a null object or a missing component), to
// buttons and children, and a string edit of the level-file reader.
class Extensions {
public:
    template <typename T>
    static T* Get(const engine::GameObject* object) {
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <typename T>
    static T* Get(const engine::Transform* transform) {
        return transform ? Get<T>(&transform->gameObject()) : nullptr;
    }
    // The component of the first active object of that name (GameObject::Find).
    template <typename T>
    static T* Find(std::string_view objectName) {
        return Get<T>(engine::GameObject::Find(objectName));
    }

    static engine::Animator* Animator(const engine::GameObject* object);
    static engine::Animator* Animator(const engine::Transform* transform);
    static engine::TextMesh* TextMesh(const engine::GameObject* object);
    static engine::TextMesh* TextMesh(const engine::Transform* transform);
    static engine::SpriteRenderer* SpriteRenderer(const engine::GameObject* object);
    static engine::SpriteRenderer* SpriteRenderer(const engine::Transform* transform);

    // A copy of input with the character at index replaced. A null input throws
    // std::invalid_argument naming "input"; an index outside the text throws std::out_of_range.
    static std::string ReplaceAt(const char* input, int index, char newChar);

    // A button's renderer and collider together; a missing object or component is a no-op.
    static void ShowButton(engine::GameObject* button, bool shown);
    static void ShowButton(std::string_view buttonName, bool shown);
    static void EnableCollider(engine::GameObject* object, bool enabled);
    static void EnableCollider(std::string_view objectName, bool enabled);
    // A child of an object (of the named object), inactive ones too; null when either is missing.
    static engine::GameObject* ChildOf(const engine::GameObject* parent, std::string_view childName);
    static engine::GameObject* ChildOf(std::string_view parentName, std::string_view childName);
};
