#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

// How a renderer is drawn: a tint, the queue it is drawn in, and the texture (a sprite name) with the
// part of it shown. Renderers share materials; a renderer's own copy is made when it asks for one.
class Material {
public:
    static constexpr int kDefaultRenderQueue = 2000;

    explicit Material(std::string name) : name(std::move(name)) {}

    // The one shared material of that name, made on first use as assets/sprites.xml defines it
    // (white, in the default queue, when it does not).
    static std::shared_ptr<Material> Shared(std::string_view name);
    // The material a text of that font is drawn with.
    static std::shared_ptr<Material> OfFont(std::string_view font) { return Shared("Font " + std::string(font)); }
    // Forgets every shared material (tests, a new run).
    static void ForgetShared();
    // Changes whenever the shared materials are forgotten, so a kept one may be stale.
    static unsigned SharedGeneration();

    std::string name;
    Color color = Color::white();
    int renderQueue = kDefaultRenderQueue;
    // A sprite name; empty for sprite renderers (their sprite is the texture) and plain fonts.
    std::string mainTexture;
    // The part of the texture shown, in fractions from its lower left corner.
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
};

}  // namespace engine
