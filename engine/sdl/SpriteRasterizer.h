#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/sdl/SpriteAtlas.h"

namespace engine {

struct SpriteDef;
struct SpriteLayer;
class TtfFonts;

// Draws the sprite shapes of assets/sprites.xml with SDL_RenderGeometry, once per sprite and size,
// supersampled for smooth edges, and keeps the images in an atlas.
class SpriteRasterizer {
public:
    SpriteRasterizer(SDL_Renderer* renderer, TtfFonts& fonts);
    ~SpriteRasterizer();
    SpriteRasterizer(const SpriteRasterizer&) = delete;
    SpriteRasterizer& operator=(const SpriteRasterizer&) = delete;

    // Texture pixels per world unit of the sprites drawn from now on.
    void SetPixelsPerUnit(float pixelsPerUnit);
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The sprite's texture for an object of that scale, made on first use; null when it cannot be made.
    // Textures are kept by name and by the shape and size of the scaled box, in steps.
    SpriteImage ImageOf(const SpriteDef& sprite, Vector2 scale = {1, 1});
    // Makes the images an animated object of that scale shows as it squashes, stretches or shrinks
    // away, so that they come from the atlas when it does.
    void WarmAnimated(const SpriteDef& sprite, Vector2 scale);
    // The image of a sprite of the catalog by name; empty when there is none.
    SpriteImage ImageOf(std::string_view name) { return Find(name, 0); }
    // Drops the textures of their own (larger than the atlas takes) not drawn for a while, and the
    // whole atlas once it is full.
    void EndFrame();
    size_t size() const { return textures_.size(); }
    void Clear();
    // The atlas the images are in, which the texts share.
    SpriteAtlas& atlas() { return atlas_; }

private:
    // Steps of the scaled box: its width over height in powers of kAspectStep, its longer side in
    // powers of two.
    struct Fit {
        int aspect = 0;
        int size = 0;
    };
    static const float kAspectStep;
    static Fit FitOf(const SpriteDef& sprite, Vector2 scale);
    SpriteImage Get(const SpriteDef& sprite, Fit fit, int depth);
    // The sprite drawn supersampled into a new texture; `width` x `height` is the image's size.
    SDL_Texture* Draw(const SpriteDef& sprite, Fit fit, int depth, int& width, int& height);
    SpriteImage Find(std::string_view name, int depth);
    using LayerTextures = std::vector<std::pair<const SpriteLayer*, SpriteImage>>;
    void PaintShape(const SpriteDef& sprite, const LayerTextures& layers, float w, float h, float outlinePixels);
    // Down to a new texture of the final size with linear filtering: the supersampled edges become smooth.
    SDL_Texture* Shrink(SDL_Texture* big, int width, int height);
    void DrawLabels(const SpriteDef& sprite, int width, int height);

    struct Key {
        std::string name;
        Fit fit;
    };
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
        static auto Tie(const Key& k) {
            return std::tuple<std::string_view, int, int>(k.name, k.fit.aspect, k.fit.size);
        }
        static auto Tie(const std::tuple<std::string_view, int, int>& k) { return k; }
    };
    struct Cached {
        SpriteImage image;
        bool ownTexture = false;  // not in the atlas
        int64_t lastUsed = 0;
    };
    static constexpr int64_t kUnusedFrames = 600;
    static constexpr int64_t kSweepEvery = 60;
    // Atlas space is not reused: past this many pages every image is drawn again as it is next used.
    static constexpr size_t kMostPages = 4;

    SDL_Renderer* renderer_;
    SpriteAtlas atlas_;
    TtfFonts& fonts_;
    float pixelsPerUnit_ = 128;
    std::map<Key, Cached, KeyLess> textures_;
    int64_t frame_ = 0;
};

}  // namespace engine
