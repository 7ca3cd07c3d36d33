#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>

namespace engine {

struct SpriteDef;
class TtfFonts;

// Draws the sprite shapes of assets/sprites.xml into textures with SDL_RenderGeometry, once per
// sprite, supersampled for smooth edges.
class SpriteRasterizer {
public:
    SpriteRasterizer(SDL_Renderer* renderer, TtfFonts& fonts);
    ~SpriteRasterizer();
    SpriteRasterizer(const SpriteRasterizer&) = delete;
    SpriteRasterizer& operator=(const SpriteRasterizer&) = delete;

    // Texture pixels per world unit of the sprites drawn from now on.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's texture, made on first use and kept by name; null when it cannot be made.
    SDL_Texture* TextureOf(const SpriteDef& sprite);
    // The texture of a sprite of the catalog by name; null when there is none.
    SDL_Texture* TextureOf(std::string_view name) { return Find(name, 0); }
    void Clear();

private:
    SDL_Texture* Get(const SpriteDef& sprite, int depth);
    SDL_Texture* Draw(const SpriteDef& sprite, int depth);
    SDL_Texture* Find(std::string_view name, int depth);
    void DrawLabels(const SpriteDef& sprite, int width, int height);

    SDL_Renderer* renderer_;
    TtfFonts& fonts_;
    float pixelsPerUnit_ = 128;
    std::map<std::string, SDL_Texture*, std::less<>> textures_;
};

}  // namespace engine
