#pragma once

#include <SDL.h>

#include <vector>

#include "engine/Math.h"

namespace engine {

struct SpriteDef;

// A sprite that is only a rectangle or a rounded rectangle, filled flat or with a straight
// gradient and perhaps outlined, drawn as coloured triangles: nothing to rasterise into a texture,
// nor to sample. Rounded edges get a pixel of fading fringe, as the supersampled image has.
class PlainShape {
public:
    // Where it is drawn, in target pixels (y down), and which way the sprite's own axes run there.
    struct Placement {
        SDL_FRect box{};
        bool mirrorX = false;  // the sprite's left edge is on the box's right
        bool mirrorY = false;  // the sprite's bottom is at the box's top
        Color tint = Color::white();
        float outlinePixels = 1;
    };

    // Whether the sprite is drawn this way.
    static bool Fits(const SpriteDef& sprite);
    // Whether every pixel drawn is opaque, so that it needs no blending.
    static bool Opaque(const SpriteDef& sprite, Color tint);
    // Appends the sprite's triangles.
    static void Append(const SpriteDef& sprite, const Placement& at, std::vector<SDL_Vertex>& vertices,
                       std::vector<int>& indices);
};

}  // namespace engine
