#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/TextLayout.h"
#include "engine/sdl/SpriteRasterizer.h"
#include "engine/sdl/TextTextureCache.h"

namespace engine {

class Camera;
struct SpriteDef;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class TtfFonts;
class Transform;

// Draws the world as each active camera sees it, cameras in depth order: the first clears to its
// background colour, each draws the renderers and particles of its culling mask by render queue,
// sorting order and distance, then its blur and vignette. Quads of one texture that follow each
// other in that order go to the renderer as one batch.
class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<TtfFonts> fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws into the renderer's current target, `width` x `height` pixels (the Screen's size).
    void DrawFrame(int width, int height);
    // An active camera blurs: the frame must be drawn into a texture it can read back.
    bool ReadsFrameBack() const;

private:
    struct Corners {
        SDL_FPoint point[4];  // lower left, lower right, upper right, upper left, in target pixels
    };
    struct Uv {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture fractions, v from the top
    };

    static std::vector<const Camera*> CamerasInOrder();
    void DrawCamera(const Camera& camera);
    // The first camera, when it blurs.
    void DrawBlurredUnder(const Camera& camera);
    void DrawItems(const Camera& camera);
    void DrawSprite(const Camera& camera, const SpriteRenderer& sprite);
    void DrawText(const Camera& camera, const TextMesh& text);
    void DrawParticles(const Camera& camera, const ParticleSystem& system);
    void DrawQuadIcon(const Camera& camera, const TextMesh& text, const TextLayout::Run& run, float x0, float y0,
                      float x1, float y1, bool flipX, bool flipY);
    Corners Project(const Camera& camera, const Transform& transform, float x0, float y0, float x1, float y1) const;
    // `uv` are fractions of the image; the image may be a part of its texture.
    void Quad(const SpriteImage& image, const Corners& corners, Uv uv, Color color, bool flipX, bool flipY);
    // A plain shape's triangles, untextured, batched with others of one blend mode.
    void Shape(const SpriteDef& def, const Corners& corners, Color tint, bool flipX, bool flipY, float outlinePixels);
    void Flush();
    // The small texture a blur is drawn through, made at the frame's size over the divisor.
    SDL_Texture* BlurTexture();
    void Blur();
    void Vignette();

    SDL_Renderer* renderer_;
    std::shared_ptr<TtfFonts> fonts_;
    SpriteRasterizer sprites_;
    TextTextureCache texts_;
    SDL_Texture* blurTexture_ = nullptr;
    SDL_Texture* batchTexture_ = nullptr;  // null for untextured triangles
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    SDL_FPoint targetScale_{1, 1};  // target pixels per frame pixel
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
