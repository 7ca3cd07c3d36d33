#include "frontend/Extensions.h"

#include <stdexcept>

#include "engine/Animator.h"
#include "engine/GameObject.h"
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
    if (!input) throw std::invalid_argument("Value cannot be null. Parameter name: input");
    std::string copy(input);
    if (index < 0 || static_cast<size_t>(index) >= copy.size())
        throw std::out_of_range("ReplaceAt: index " + std::to_string(index) + " is outside a text of " +
                                std::to_string(copy.size()) + " characters");
    copy[static_cast<size_t>(index)] = newChar;
    return copy;
}
