/*
 * Gives null-tolerant shortcuts from an object, a transform or an object's name to its components
 * and children. The typed accessors hand over to the Get templates, which turn a null object into
 * a null result. The overloads that take a name look the object up and pass the result, null or
 * not, to the pointer overloads, where the null tests are. ReplaceAt stands apart: it throws on
 * bad input.
 */
#include "frontend/Extensions.h"

#include <stdexcept>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"

engine::Animator* Extensions::Animator(const engine::GameObject* object) { return Get<engine::Animator>(object); }

engine::Animator* Extensions::Animator(const engine::Transform* transform) { return Get<engine::Animator>(transform); }

engine::TextMesh* Extensions::TextMesh(const engine::GameObject* object) { return Get<engine::TextMesh>(object); }

engine::TextMesh* Extensions::TextMesh(const engine::Transform* transform) { return Get<engine::TextMesh>(transform); }

engine::SpriteRenderer* Extensions::SpriteRenderer(const engine::GameObject* object) {
    return Get<engine::SpriteRenderer>(object);
}

engine::SpriteRenderer* Extensions::SpriteRenderer(const engine::Transform* transform) {
    return Get<engine::SpriteRenderer>(transform);
}

std::string Extensions::ReplaceAt(const char* input, int index, char newChar) {
    // This test must precede the copy, since building a std::string from a null pointer is
    // undefined.
    if (!input) throw std::invalid_argument("Value cannot be null. Parameter name: input");
    std::string copy(input);
    // The index counts bytes: "abc" accepts 0 to 2, and an empty text accepts none.
    if (index < 0 || static_cast<size_t>(index) >= copy.size())
        throw std::out_of_range("ReplaceAt: index " + std::to_string(index) + " is outside a text of " +
                                std::to_string(copy.size()) + " characters");
    copy[static_cast<size_t>(index)] = newChar;
    return copy;
}

void Extensions::ShowButton(engine::GameObject* button, bool shown) {
    // Renderer and collider are looked up separately, so a button without a renderer still has its
    // collider switched.
    if (auto* renderer = Get<engine::Renderer>(button)) renderer->enabled = shown;
    EnableCollider(button, shown);
}

void Extensions::ShowButton(std::string_view buttonName, bool shown) {
    ShowButton(engine::GameObject::Find(buttonName), shown);
}

void Extensions::EnableCollider(engine::GameObject* object, bool enabled) {
    if (auto* collider = Get<engine::BoxCollider>(object)) collider->enabled = enabled;
}

void Extensions::EnableCollider(std::string_view objectName, bool enabled) {
    EnableCollider(engine::GameObject::Find(objectName), enabled);
}

engine::GameObject* Extensions::ChildOf(const engine::GameObject* parent, std::string_view childName) {
    engine::Transform* child = parent ? parent->transform().Find(childName) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

engine::GameObject* Extensions::ChildOf(std::string_view parentName, std::string_view childName) {
    return ChildOf(engine::GameObject::Find(parentName), childName);
}
