#pragma once

#include <string>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

struct SpriteDef;

// Draws a named sprite of assets/sprites.xml at its object, tinted by its colour.
class SpriteRenderer final : public Renderer {
    GEMFALL_COMPONENT(SpriteRenderer)
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);

    // Empty: nothing is drawn and the bounds have no size.
    std::string sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's box (its size and pivot) through the transform: position, rotation, lossy scale.
    Bounds bounds() const override;
    Color GetTint() const override { return color; }
    void SetTint(Color tint) override { color = tint; }
    // The sprite's definition; nullptr when it has none or an unknown one.
    const SpriteDef* spriteDef() const;
    // Shows entry `index` of a list of sprite names (a game's sprite table). An index outside the
    // list is a broken invariant: reported, the sprite left as it was, and false returned.
    bool SetSpriteFrom(const std::vector<std::string>& sprites, int index);
};

}  // namespace engine
