#pragma once

#include <string>

namespace engine {
class Animator;
class GameObject;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace engine

// Shortcuts to a scene object's components (null for a null object or a missing component) and a
// string edit of the level-file reader.
class Extensions {
public:
    static engine::Animator* Animator(const engine::GameObject* object);
    static engine::Animator* Animator(const engine::Transform* transform);
    static engine::TextMesh* TextMesh(const engine::GameObject* object);
    static engine::TextMesh* TextMesh(const engine::Transform* transform);
    static engine::SpriteRenderer* SpriteRenderer(const engine::GameObject* object);
    static engine::SpriteRenderer* SpriteRenderer(const engine::Transform* transform);

    // A copy of input with the character at index replaced. A null input throws
    // std::invalid_argument naming "input"; an index outside the text throws std::out_of_range.
    static std::string ReplaceAt(const char* input, int index, char newChar);
};
