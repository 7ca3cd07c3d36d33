#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TextLayout.h"
#include "engine/sdl/BatchPieces.h"
#include "engine/sdl/FrameDamage.h"
#include "engine/sdl/GlyphAtlas.h"
#include "engine/sdl/SpriteRasterizer.h"
#include "engine/sdl/TextLineCache.h"
#include "engine/sdl/TtfFonts.h"

namespace engine {

class Camera;
class Material;
struct SpriteDef;
class SpriteRenderer;
class TextMesh;
class ParticleSystem;
class Transform;

// Draws the world as each active camera sees it, cameras in depth order: the first clears to its
// background colour, each draws the renderers and particles of its culling mask by render queue,
// sorting order and distance, then its blur and vignette. Quads of one texture that follow each
// other in that order go to the renderer as one batch. Into a target that keeps the last frame,
// only the parts where something changed are drawn again.
class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<TtfFonts> fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws into the renderer's current target, `width` x `height` pixels (the Screen's size), a
    // texture. `kept`: it holds the frame this drawer drew last. False when nothing changed in it.
    bool DrawFrame(int width, int height, bool kept);
    // A camera after the first blurs: the frame must be drawn into a texture it can read back.
    bool ReadsFrameBack() const;

private:
    struct Corners {
        SDL_FPoint point[4];  // lower left, lower right, upper right, upper left, in target pixels
    };
    struct Uv {
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture fractions, v from the top
    };
    // One call to the renderer: a batch of triangles, a texture copied over the target, or a blur.
    struct Command {
        enum class Kind { Triangles, Copy, Blur } kind = Kind::Triangles;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int firstIndex = 0, indexCount = 0;
        size_t firstPiece = 0, pieceEnd = 0;  // of pieces_ in the batch
        SDL_Rect box{0, 0, 0, 0};
    };

    // One thing to draw, with what orders it.
    struct Item {
        int queue = Material::kDefaultRenderQueue;
        int order = 0;
        float z = 0;
        size_t sequence = 0;
        const SpriteRenderer* sprite = nullptr;
        const TextMesh* text = nullptr;
        const ParticleSystem* particles = nullptr;
        const Material* material = nullptr;  // the renderer's first, shared
        const SpriteDef* def = nullptr;      // a sprite's
        size_t corners = 0;                  // a sprite's, in spriteCorners_
    };
    // A sprite's box corners in the world, lower left, lower right, upper right, upper left.
    using WorldCorners = std::array<Vector3, 4>;
    // The corners of the box (x0, y0)-(x1, y1) in the transform's space.
    static WorldCorners InWorld(const Transform& transform, float x0, float y0, float x1, float y1);
    static bool DrawnBefore(const Item& a, const Item& b);

    static std::vector<const Camera*> CamerasInOrder();
    void DrawCamera(const Camera& camera);
    // The first camera, when it blurs.
    void DrawBlurredUnder(const Camera& camera);
    void DrawItems(const Camera& camera);
    // `material`: the renderer's first shared material; `world`: the corners of the sprite's box.
    void DrawSprite(const Camera& camera, const SpriteRenderer& sprite, const Material& material, const SpriteDef& def,
                    const WorldCorners& world);
    void DrawText(const Camera& camera, const TextMesh& text, const Material& material);
    void DrawParticles(const Camera& camera, const ParticleSystem& system);
    // The line's glyphs over the box its whole image would fill, read the right way round.
    void DrawGlyphs(const TtfFonts::GlyphLine& line, const Corners& box, Color color, bool flipX, bool flipY);
    void DrawQuadIcon(const Camera& camera, const TextMesh& text, const TextLayout::Run& run, float x0, float y0,
                      float x1, float y1, bool flipX, bool flipY);
    Corners Project(const Camera& camera, const Transform& transform, float x0, float y0, float x1, float y1) const;
    Corners Project(const Camera& camera, const WorldCorners& world) const;
    // `uv` are fractions of the image; the image may be a part of its texture.
    void Quad(const SpriteImage& image, const Corners& corners, Uv uv, Color color, bool flipX, bool flipY);
    // A quad's vertices and indices into the open batch, whose texture is the image's.
    void AppendQuad(const SpriteImage& image, const Corners& corners, Uv uv, SDL_Color tint, bool flipX, bool flipY);
    // A plain shape's triangles, untextured, batched with others of one blend mode.
    void Shape(const SpriteDef& def, const Corners& corners, Color tint, bool flipX, bool flipY, float outlinePixels);
    // Ends the open batch as a command.
    void Flush();
    // The piece of the frame made of the vertices from `firstVertex` and the indices from `firstIndex` on.
    void AddPiece(size_t firstVertex, size_t firstIndex, SDL_Texture* texture, SDL_BlendMode blend);
    // Sends the commands from `first` on, those that meet `clip` when given, to the current target.
    void Submit(size_t first, const SDL_Rect* clip);
    // Rasterises the images the scene's pieces show as they squash, stretch and burst.
    void WarmPieces();
    // The small texture a blur is drawn through, made at the frame's size over the divisor.
    SDL_Texture* BlurTexture();
    void Blur();
    // Reads the blur's small picture (the render target) back, averages and enlarges it.
    void Soften(int w, int h);
    void Vignette();

    SDL_Renderer* renderer_;
    std::shared_ptr<TtfFonts> fonts_;
    SpriteRasterizer sprites_;
    GlyphAtlas glyphs_;
    TextLineCache lines_;
    SDL_Texture* blurTexture_ = nullptr;
    SDL_Texture* softTexture_ = nullptr;   // the blur's picture, averaged and enlarged
    SDL_Texture* batchTexture_ = nullptr;  // null for untextured triangles
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    SDL_FPoint targetScale_{1, 1};      // target pixels per frame pixel
    std::vector<SDL_Vertex> vertices_;  // of the whole frame
    std::vector<int> indices_;
    std::vector<Command> commands_;
    size_t batchStart_ = 0;  // the open batch's first index
    SDL_Rect batchBox_{0, 0, 0, 0};
    std::vector<FrameDamage::Piece> pieces_;
    BatchPieces batchPieces_;  // of the whole frame, in order
    size_t batchPieceStart_ = 0;
    std::vector<int> clipped_;                 // the indices of a batch sent under a clip
    std::vector<Item> items_;                  // of the camera being drawn, kept for its capacity
    std::vector<WorldCorners> spriteCorners_;  // of its sprites
    // While drawing under a blur, its pieces are folded into one hash here.
    uint64_t* pieceSink_ = nullptr;
    FrameDamage damage_;
    ObjectId warmedFor_;        // the first camera when the pieces were last warmed
    uint64_t frameKey_ = 0;     // the clear colour, size and atlas of the last frame
    uint64_t blurredHash_ = 0;  // what the blur's small texture holds
    int width_ = 0, height_ = 0;
};

}  // namespace engine
