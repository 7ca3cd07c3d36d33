/*
 * Ties a component's sprite name to its catalog definition and derives the world bounds from that
 * definition's size and pivot. The definition is looked up on each call, not stored, so a changed
 * name takes effect at once.
 */
#include "engine/SpriteRenderer.h"

#include "engine/Invariant.h"
#include "engine/SpriteCatalog.h"
#include "engine/Transform.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& type) {
    DescribeRenderer(type);
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

// The empty name is answered here because Find logs names it does not know, and having no sprite
// is a normal state.
const SpriteDef* SpriteRenderer::spriteDef() const {
    return sprite.empty() ? nullptr : SpriteCatalog::Current().Find(sprite);
}

bool SpriteRenderer::SetSpriteFrom(const std::vector<std::string>& sprites, int index) {
    // The message is built only when the index is bad: this runs for every new piece.
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        Check(false, "sprite " + std::to_string(index) + " is not among the " + std::to_string(sprites.size()) +
                         " of the sprite list shown on " + name());
        return false;
    }
    sprite = sprites[static_cast<size_t>(index)];
    return true;
}

Bounds SpriteRenderer::bounds() const {
    const SpriteDef* def = spriteDef();
    if (!def) return {transform().position(), {}};
    // The transform's origin sits at the pivot: size 2 by 1 with pivot (0.5, 0) spans x -1 to 1
    // and y 0 to 1.
    const float x0 = -def->pivot.x * def->size.x, y0 = -def->pivot.y * def->size.y;
    return WorldBounds(x0, y0, x0 + def->size.x, y0 + def->size.y);
}

}  // namespace engine
