/*
 * Turns the scene into SDL draw calls, one frame at a time. Cameras are taken by depth; what each
 * shows is culled, sorted and turned into vertices, which collect into commands (a triangle batch,
 * a copy or a blur) in shared frame arrays. Alongside the commands goes a list of pieces, a hash
 * and a box apiece, from which the damage tracker tells which rectangles changed since the last
 * frame. Only then are the commands submitted, whole or once per changed rectangle. Geometry must
 * be appended before its piece is added, and a batch flushed before its texture or blend changes.
 */
#include "engine/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/QualitySettings.h"
#include "engine/SpriteCatalog.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "engine/sdl/BlurFilter.h"
#include "engine/sdl/ColorByte.h"
#include "engine/sdl/PlainShape.h"

namespace engine {

namespace {
// Screen pixels of a text's rim and the directions it is drawn in.
constexpr float kRimPixels = 2;
// The diagonal steps are 0.7 on both axes, a length of about 0.99, so the rim is as wide at the
// corners as at the sides.
constexpr std::pair<float, float> kRimOffsets[] = {{-1, 0},        {1, 0},        {0, -1},       {0, 1},
                                                   {-0.7f, -0.7f}, {0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}};

// The small blur target is the frame divided by this on both axes: 1920x1080 gives 320x180.
constexpr int kBlurDivisor = 6;
// The blur's picture is averaged this many times and enlarged to a share of the frame.
constexpr int kSoftenPasses = 2;
// With a 1920x1080 frame the enlarged picture is 960x540; the renderer's linear filter does the
// remaining stretch.
constexpr int kSoftDivisor = 2;
// Slack, as a share of the atlas, within which a text icon's rectangle counts as equal to a
// layer's.
constexpr float kQuadRectTolerance = 0.01f;
// Sprite texels per screen pixel. A sprite's texture is made for its box rounded to a power of two,
// up to 1.41 times smaller than it shows: at 1.5 no sprite is drawn magnified, and a texture holds
// about half the texels it would at 2.
constexpr float kTexelsPerPixel = 1.5f;

// Target area over which a frame is drawn whole rather than in parts.
constexpr double kMostRedrawnPart = 0.6;
// Hash chains here start from this one seed, so equal content gives equal hashes from frame to
// frame.
constexpr uint64_t kHashSeed = 0xcbf29ce484222325ull;

// Eight bytes a step: a frame's vertices are hashed whole each frame.
uint64_t Mix(uint64_t hash, const void* data, size_t size) {
    // Words are read through memcpy because the data need not be aligned to eight bytes. An
    // SDL_Vertex holds 20 bytes, so a quad's four make 80 bytes and ten steps; a 20 byte input
    // would take two steps and then four single bytes.
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * 0x100000001b3ull;
        // Multiplying carries changes only towards the high bits; the shift brings them back down,
        // so that a difference high in a word reaches the low bits too.
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    return hash;
}

// Hashes the value's own bytes. Pass only types without padding, as padding bytes may differ
// between equal values and would make unchanged things look changed.
template <typename T>
uint64_t Mix(uint64_t hash, const T& value) {
    return Mix(hash, &value, sizeof value);
}

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Whether a world box meets the camera's view; what lies wholly outside is not drawn (nor rasterised).
bool InView(const Camera& camera, const Bounds& box) {
    // The view is a box around the camera's position, with orthographicSize as half its height.
    // With size 5 and aspect 1.6 it reaches 8 units to either side and 5 up and down. A turn of
    // the camera is not taken into account, and a box that just touches the edge counts as in
    // view.
    const Vector3 eye = camera.transform().position();
    const float halfHeight = camera.orthographicSize, halfWidth = halfHeight * camera.aspect();
    const Vector3 lo = box.min(), hi = box.max();
    return hi.x >= eye.x - halfWidth && lo.x <= eye.x + halfWidth && hi.y >= eye.y - halfHeight &&
           lo.y <= eye.y + halfHeight;
}

// Whether an animation plays on the object or above it.
bool Animated(const Transform& transform) {
    for (const Transform* t = &transform; t; t = t->parent())
        if (t->gameObject().GetComponent<Animation>()) return true;
    return false;
}

// The culling mask has one bit per layer: layer 5 shows when bit 5 is set. The clamp keeps the
// shift below the width of the integer, and the cast to unsigned lets layer 31, the sign bit, be
// read like the others.
bool Visible(const Camera& camera, const GameObject& object) {
    const int layer = std::clamp(object.layer, 0, 31);
    return (static_cast<unsigned>(camera.cullingMask) >> layer) & 1u;
}

// A y or x turn of half a circle mirrors the drawing.
bool Mirrored(float degrees) { return std::cos(degrees * Mathf::Deg2Rad) < 0; }

// Whether the projected box is a rectangle with sides along the target's axes.
bool Upright(const SDL_FPoint (&p)[4]) {
    // In target pixels. Both horizontal sides must be level and both vertical sides plumb, so a
    // quarter turn fails too: its first side runs up the target instead of across.
    constexpr float kSlack = 0.01f;
    return std::fabs(p[0].y - p[1].y) < kSlack && std::fabs(p[2].y - p[3].y) < kSlack &&
           std::fabs(p[0].x - p[3].x) < kSlack && std::fabs(p[1].x - p[2].x) < kSlack;
}

// The kinds drawn are final: their type tells them apart for less than a cast.
static_assert(std::is_final_v<SpriteRenderer> && std::is_final_v<TextMesh> && std::is_final_v<ParticleSystem>);

// The sprite for particle systems that name none: a disc fading from white to transparent. It is
// white so that the particle's colour, multiplied in, shows unchanged, and its outer colour stays
// white with zero alpha so that the fade does not darken.
SpriteDef ParticleDot() {
    SpriteDef dot;
    dot.name = "(particle)";
    dot.shape = SpriteShape::Circle;
    dot.gradient = SpriteGradient::Radial;
    dot.fill = Color::white();
    dot.fill2 = {1, 1, 1, 0};
    return dot;
}

}  // namespace

// Orders by render queue, then sorting order, then depth, then place in the enumeration. The last
// test leaves no ties between items, so the unstable std::sort gives the same order each frame;
// otherwise equal items could swap and flicker.
bool SceneDrawer::DrawnBefore(const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;  // farther from the camera first
    return a.sequence < b.sequence;
}

// The fonts pointer must not be null: it is dereferenced at once. It has been moved from by then,
// hence fonts_ and not fonts below. Glyphs go into the sprites' atlas, so text and sprites that
// share a texture can share a batch.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::shared_ptr<TtfFonts> fonts)
    : renderer_(renderer),
      fonts_(std::move(fonts)),
      sprites_(renderer, *fonts_),
      glyphs_(renderer, sprites_.atlas()),
      lines_(*fonts_) {}

// SDL frees a renderer's textures along with the renderer, so the drawer has to be destroyed
// first.
SceneDrawer::~SceneDrawer() {
    if (blurTexture_) SDL_DestroyTexture(blurTexture_);
    if (softTexture_) SDL_DestroyTexture(softTexture_);
}

// Lowest depth first, so later cameras draw over earlier ones. The stable sort keeps cameras of
// equal depth in the order they are enumerated.
std::vector<const Camera*> SceneDrawer::CamerasInOrder() {
    std::vector<const Camera*> cameras;
    Camera::ForEach([&](const Camera& camera) {
        if (camera.isActiveAndEnabled()) cameras.push_back(&camera);
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

// True when a camera after the first blurs, which needs the frame to be a texture that can be
// read. The min keeps the start of the search from passing the end when there are no cameras.
bool SceneDrawer::ReadsFrameBack() const {
    // The first camera has nothing under it to read: it blurs by being drawn small.
    const std::vector<const Camera*> cameras = CamerasInOrder();
    return std::any_of(cameras.begin() + std::min<ptrdiff_t>(1, std::ssize(cameras)), cameras.end(),
                       [](const Camera* camera) { return camera->blur; });
}

// Builds the whole command list first and draws afterwards, since the changed rectangles are known
// only once all pieces are. Pass kept as true only if the target still holds the last frame,
// because the pixels outside the changed rectangles are left as they are. Returns false when
// nothing had to be redrawn.
bool SceneDrawer::DrawFrame(int width, int height, bool kept) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    batchPieces_.Clear();
    batchPieceStart_ = 0;
    batchStart_ = 0;
    batchTexture_ = nullptr;
    const std::vector<const Camera*> cameras = CamerasInOrder();
    // The camera of lowest depth gives the background; without cameras the frame is opaque black.
    const Color background = cameras.empty() ? Color{0, 0, 0, 1} : cameras.front()->backgroundColor;
    if (!cameras.empty()) {
        const Camera& main = *cameras.front();
        // Small devices drop the largest detail levels: each halves the rasterised resolution.
        const float detail = 1.0f / static_cast<float>(1 << std::clamp(QualitySettings::masterTextureLimit, 0, 4));
        // Texels per world unit for rasterised sprites: 1080 pixels high, size 5 and full detail
        // give 1.5 * 1080 / 10 = 162. A texture limit of 2 quarters that. The floor on the size
        // keeps the division away from zero.
        sprites_.SetPixelsPerUnit(detail * kTexelsPerPixel * static_cast<float>(height) /
                                  (2 * std::max(0.01f, main.orthographicSize)));
    }
    // A new scene: the images its pieces will show are made now rather than in play.
    if (!cameras.empty() && cameras.front()->objectId() != warmedFor_) {
        // The first camera's id stands for the scene. Warming comes after the resolution is set
        // above, so that the images are made for the scale this frame draws at.
        warmedFor_ = cameras.front()->objectId();
        WarmPieces();
    }
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (i == 0 && cameras[i]->blur)
            DrawBlurredUnder(*cameras[i]);
        else
            DrawCamera(*cameras[i]);
    }
    Flush();

    // Every pixel hangs on the clear colour, the size, and the atlas staying as it was.
    const SDL_Color clear{ColorByte(background.r), ColorByte(background.g), ColorByte(background.b), 255};
    // These are things that can change pixels without changing a piece's hash. The atlas
    // generation is among them because pieces hash texture pointers and coordinates, not the
    // texels behind them.
    uint64_t frameKey = Mix(Mix(Mix(kHashSeed, clear), width), height);
    frameKey = Mix(frameKey, sprites_.atlas().generation());
    // A blurred pixel depends on others well outside a changed rectangle, so a frame that reads
    // itself back cannot be drawn in parts.
    const bool readsBack = std::any_of(commands_.begin(), commands_.end(),
                                       [](const Command& command) { return command.kind == Command::Kind::Blur; });
    const bool whole = !kept || readsBack || frameKey != frameKey_;
    frameKey_ = frameKey;
    const std::vector<SDL_Rect> rects = damage_.Next(pieces_, width, height, whole);
    int64_t redrawn = 0;
    // Summed in 64 bits. For a 1000x500 target the limit is 300000 pixels; above it one clear and
    // one pass replace the pass per rectangle.
    for (const SDL_Rect& rect : rects) redrawn += static_cast<int64_t>(rect.w) * rect.h;
    SDL_RenderSetScale(renderer_, 1, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (static_cast<double>(redrawn) > kMostRedrawnPart * width * height) {
        SDL_RenderClear(renderer_);
        Submit(0, nullptr);
    } else {
        for (const SDL_Rect& rect : rects) {
            SDL_RenderSetClipRect(renderer_, &rect);
            // Set again for each rectangle, since Submit may have changed the draw blend mode for
            // untextured triangles. The fill wipes the last frame's pixels, over which translucent
            // pieces would otherwise build up.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(renderer_, &rect);
            Submit(0, &rect);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    // After the drawing: a full atlas is cleared here.
    lines_.EndFrame();
    sprites_.EndFrame();
    return !rects.empty();
}

// For the first camera only, which has nothing beneath it. Its items are collected as usual, but
// their commands are run at once into the small texture and then dropped, leaving one copy command
// in their place. If the small texture cannot be made, the camera is drawn by the ordinary path
// instead.
void SceneDrawer::DrawBlurredUnder(const Camera& camera) {
    SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
    SDL_Texture* small = BlurTexture();
    if (!small) {
        DrawCamera(camera);
        return;
    }
    // Drawn at the blur's size and stretched over the frame, filtered: the same soft picture as
    // drawing it whole and shrinking it, for a small part of the work. To the frame it is one
    // piece, drawn again into the small texture only when it changed.
    Flush();
    // Marks where this camera's commands start. The flush before it closes the open batch, so that
    // nothing drawn earlier ends up in the small texture.
    const size_t first = commands_.size();
    int w = 0, h = 0;
    SDL_QueryTexture(small, nullptr, nullptr, &w, &h);
    // Vertices stay in full frame coordinates, and Submit shrinks them by this scale. It is taken
    // per axis because the divided size is rounded down: 1000 pixels become 166, a scale of 0.166.
    targetScale_ = {static_cast<float>(w) / static_cast<float>(width_),
                    static_cast<float>(h) / static_cast<float>(height_)};
    const Color background = camera.backgroundColor;
    const SDL_Color clear{ColorByte(background.r), ColorByte(background.g), ColorByte(background.b), 255};
    uint64_t hash = Mix(Mix(Mix(Mix(kHashSeed, clear), reinterpret_cast<std::uintptr_t>(small)), w), h);
    // While the sink is set, AddPiece folds hashes into it and records no pieces, so the items
    // count together as one picture. The starting hash holds the texture and its size, so a
    // texture made anew at another size is filled again.
    pieceSink_ = &hash;
    DrawItems(camera);
    pieceSink_ = nullptr;
    hash = Mix(hash, sprites_.atlas().generation());
    if (hash != blurredHash_) {
        blurredHash_ = hash;
        SDL_SetRenderTarget(renderer_, small);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
        // Runs only this camera's commands, unclipped: batches collected under the sink have no
        // boxes to test against a clip.
        Submit(first, nullptr);
        SDL_RenderSetScale(renderer_, 1, 1);
        Soften(w, h);
        SDL_SetRenderTarget(renderer_, frame);
    }
    // Back to full size before anything else is collected, as the scale goes into piece hashes and
    // into the frame's Submit. The commands are cut off, while their vertices stay unused in the
    // arrays; later indices count from the arrays' ends and are not disturbed.
    targetScale_ = {1, 1};
    commands_.resize(first);
    Command copy;
    copy.kind = Command::Kind::Copy;
    // The softened picture when there is one, else the small texture itself, stretched by the
    // renderer.
    copy.texture = softTexture_ ? softTexture_ : small;
    copy.box = {0, 0, width_, height_};
    commands_.push_back(copy);
    pieces_.push_back({hash, copy.box});
    if (camera.vignette) Vignette();
}

// DrawItems ends with a flush, so the blur command lands after all batches of this camera. The
// vignette comes after the blur and is not blurred by it.
void SceneDrawer::DrawCamera(const Camera& camera) {
    DrawItems(camera);
    if (camera.blur) {
        Command blur;
        blur.kind = Command::Kind::Blur;
        blur.box = {0, 0, width_, height_};
        commands_.push_back(blur);
    }
    if (camera.vignette) Vignette();
}

// Gathers what this camera shows, sorts it and draws it in order. The items hold plain pointers to
// scene objects, so the list is good only within this call. The vectors are members to keep their
// memory between cameras and frames.
void SceneDrawer::DrawItems(const Camera& camera) {
    std::vector<Item>& items = items_;
    items.clear();
    spriteCorners_.clear();
    size_t sequence = 0;
    Renderer::ForEach([&](const Renderer& renderer) {
        // Counted before the tests, so a renderer's number does not shift when another one is
        // hidden. Particle systems go on from here and therefore follow renderers in a full tie.
        ++sequence;
        if (!renderer.isActiveAndEnabled() || !Visible(camera, renderer.gameObject())) return;
        const std::type_info& type = typeid(renderer);
        Item item;
        if (type == typeid(SpriteRenderer)) {
            item.sprite = static_cast<const SpriteRenderer*>(&renderer);
            item.def = item.sprite->spriteDef();
        } else if (type == typeid(TextMesh)) {
            item.text = static_cast<const TextMesh*>(&renderer);
        } else {
            return;
        }
        if (item.def) {
            // The box as the renderer's bounds take it, its corners kept for the drawing.
            const Transform& transform = renderer.transform();
            const SpriteDef& def = *item.def;
            const float x0 = -def.pivot.x * def.size.x, y0 = -def.pivot.y * def.size.y;
            const float x1 = x0 + def.size.x, y1 = y0 + def.size.y;
            const WorldCorners world = InWorld(transform, x0, y0, x1, y1);
            Vector3 lo = world[0], hi = world[0];
            for (const Vector3& c : world) {
                lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
                hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
            }
            if (!InView(camera, {(lo + hi) * 0.5f, hi - lo})) return;
            // An index rather than a pointer, because spriteCorners_ may move its storage as more
            // sprites are added.
            item.corners = spriteCorners_.size();
            spriteCorners_.push_back(world);
        } else if (!InView(camera, renderer.bounds())) {
            return;
        }
        // A renderer that gets this far needs a non-null first material; its render queue is the
        // first sort key.
        item.material = renderer.sharedMaterials().front().get();
        item.queue = item.material->renderQueue;
        item.order = renderer.sortingOrder;
        item.z = renderer.transform().position().z;
        item.sequence = sequence;
        items.push_back(item);
    });
    ParticleSystem::ForEach([&](const ParticleSystem& system) {
        if (!system.enabled || system.particleCount() == 0) return;
        const GameObject& object = system.gameObject();
        if (!object.activeInHierarchy() || !Visible(camera, object)) return;
        Item item;
        item.order = system.sortingOrder;
        item.z = system.transform().position().z;
        item.sequence = ++sequence;
        item.particles = &system;
        items.push_back(item);
    });
    std::sort(items.begin(), items.end(), DrawnBefore);
    for (const Item& item : items) {
        if (item.sprite) {
            if (item.def) DrawSprite(camera, *item.sprite, *item.material, *item.def, spriteCorners_[item.corners]);
        } else if (item.text) {
            DrawText(camera, *item.text, *item.material);
        } else {
            DrawParticles(camera, *item.particles);
        }
    }
    Flush();
}

// Corners run lower left, lower right, upper right, upper left. Project, Quad and Shape rely on
// this order.
SceneDrawer::WorldCorners SceneDrawer::InWorld(const Transform& transform, float x0, float y0, float x1, float y1) {
    return {transform.TransformPoint({x0, y0, 0}), transform.TransformPoint({x1, y0, 0}),
            transform.TransformPoint({x1, y1, 0}), transform.TransformPoint({x0, y1, 0})};
}

SceneDrawer::Corners SceneDrawer::Project(const Camera& camera, const Transform& transform, float x0, float y0,
                                          float x1, float y1) const {
    return Project(camera, InWorld(transform, x0, y0, x1, y1));
}

// World y points up and target y down, hence the subtraction: at height 720 a screen y of 700
// becomes 20.
SceneDrawer::Corners SceneDrawer::Project(const Camera& camera, const WorldCorners& world) const {
    Corners corners;
    for (int i = 0; i < 4; ++i) {
        const Vector3 screen = camera.WorldToScreenPoint(world[static_cast<size_t>(i)]);
        corners.point[i] = {screen.x, static_cast<float>(height_) - screen.y};
    }
    return corners;
}

// Adds one textured quad as a piece of its own. A batch has a single texture, so a change of
// texture closes the open batch first; neighbours in draw order with the same texture end up in
// one draw call.
void SceneDrawer::Quad(const SpriteImage& image, const Corners& corners, Uv uv, Color color, bool flipX, bool flipY) {
    if (color.a <= 0) return;
    if (image.texture != batchTexture_) {
        Flush();
        batchTexture_ = image.texture;
    }
    const size_t firstVertex = vertices_.size(), firstIndex = indices_.size();
    AppendQuad(image, corners, uv, {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)},
               flipX, flipY);
    AddPiece(firstVertex, firstIndex, image.texture, SDL_BLENDMODE_BLEND);
}

// Flips swap texture coordinates and leave the corners alone. The coordinates are shares of the
// image, mapped into its place in the texture: with the image at 0.25 to 0.5, a share of 0.5 reads
// 0.375. Indices count from the start of the frame's vertex array, which Submit passes whole.
void SceneDrawer::AppendQuad(const SpriteImage& image, const Corners& corners, Uv uv, SDL_Color tint, bool flipX,
                             bool flipY) {
    if (flipX) std::swap(uv.u0, uv.u1);
    if (flipY) std::swap(uv.v0, uv.v1);
    const auto u = [&](float f) { return image.u0 + f * (image.u1 - image.u0); };
    const auto v = [&](float f) { return image.v0 + f * (image.v1 - image.v0); };
    // Lower left, lower right, upper right, upper left; v counts from the texture's top.
    const SDL_FPoint coords[4] = {
        {u(uv.u0), v(uv.v1)}, {u(uv.u1), v(uv.v1)}, {u(uv.u1), v(uv.v0)}, {u(uv.u0), v(uv.v0)}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners.point[i], tint, coords[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Call after appending at least one vertex and before the flush that closes its batch. The hash
// takes in texture, blend, scale and vertices, so a piece that moves or changes colour gets a new
// one. Under a sink only that hash is used.
void SceneDrawer::AddPiece(size_t firstVertex, size_t firstIndex, SDL_Texture* texture, SDL_BlendMode blend) {
    uint64_t hash = Mix(Mix(Mix(kHashSeed, reinterpret_cast<std::uintptr_t>(texture)), blend), targetScale_);
    hash = Mix(hash, vertices_.data() + firstVertex, (vertices_.size() - firstVertex) * sizeof(SDL_Vertex));
    if (pieceSink_) {
        *pieceSink_ = Mix(*pieceSink_, hash);
        return;
    }
    float x0 = vertices_[firstVertex].position.x, x1 = x0;
    float y0 = vertices_[firstVertex].position.y, y1 = y0;
    for (size_t i = firstVertex; i < vertices_.size(); ++i) {
        const SDL_FPoint p = vertices_[i].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel of margin: what touches a pixel's edge may still colour it.
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    const SDL_Rect box{left, top, static_cast<int>(std::ceil(x1)) + 1 - left,
                       static_cast<int>(std::ceil(y1)) + 1 - top};
    pieces_.push_back({hash, box});
    batchPieces_.Add(static_cast<int>(firstIndex), static_cast<int>(indices_.size() - firstIndex), box);
    if (batchBox_.w == 0)
        batchBox_ = box;
    else
        SDL_UnionRect(&batchBox_, &box, &batchBox_);
}

// Closes the open batch into a command and starts an empty one; with nothing new it adds no
// command. The blend mode is kept, but the texture is reset, so callers that need one must set it
// after flushing.
void SceneDrawer::Flush() {
    if (indices_.size() > batchStart_) {
        Command batch;
        batch.texture = batchTexture_;
        batch.blend = batchBlend_;
        batch.firstIndex = static_cast<int>(batchStart_);
        batch.indexCount = static_cast<int>(indices_.size() - batchStart_);
        batch.firstPiece = batchPieceStart_;
        batch.pieceEnd = batchPieces_.size();
        batch.box = batchBox_;
        commands_.push_back(batch);
    }
    batchStart_ = indices_.size();
    batchPieceStart_ = batchPieces_.size();
    batchBox_ = {0, 0, 0, 0};
    batchTexture_ = nullptr;
}

// Runs the commands from first on, in order. With a clip, commands whose box misses it are
// skipped, and a batch is thinned to the indices of its pieces that meet it. If InClip returns
// false the batch goes out whole and the renderer's clip rectangle trims it.
void SceneDrawer::Submit(size_t first, const SDL_Rect* clip) {
    SDL_RenderSetScale(renderer_, targetScale_.x, targetScale_.y);
    for (size_t i = first; i < commands_.size(); ++i) {
        const Command& command = commands_[i];
        if (clip && !SDL_HasIntersection(&command.box, clip)) continue;
        switch (command.kind) {
            case Command::Kind::Triangles: {
                // Untextured triangles blend as the renderer's draw mode says.
                if (!command.texture) SDL_SetRenderDrawBlendMode(renderer_, command.blend);
                // Under a clip, only the batch's pieces that meet it.
                const int* indices = indices_.data() + command.firstIndex;
                int count = command.indexCount;
                if (clip &&
                    batchPieces_.InClip(command.firstPiece, command.pieceEnd, indices_.data(), *clip, clipped_)) {
                    indices = clipped_.data();
                    count = static_cast<int>(clipped_.size());
                }
                // Nothing under the clip: a call would still cost the renderer its state changes.
                if (count == 0) break;
                SDL_RenderGeometry(renderer_, command.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                                   indices, count);
                break;
            }
            case Command::Kind::Copy:
                // Without blending the copy replaces what is there, as the blurred picture is the
                // frame's ground layer.
                SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(renderer_, command.texture, nullptr, nullptr);
                break;
            case Command::Kind::Blur: Blur(); break;
        }
    }
}

// Two paths: simple upright shapes become triangles at screen resolution, anything else is a
// textured quad from the rasterised image. The triangle path needs the whole sprite, since it
// cannot show a part picked by the material.
void SceneDrawer::DrawSprite(const Camera& camera, const SpriteRenderer& sprite, const Material& material,
                             const SpriteDef& def, const WorldCorners& world) {
    const Color tint = Times(sprite.color, material.color);
    if (tint.a <= 0) return;  // wholly transparent: nothing to rasterise or draw
    const Transform& transform = sprite.transform();
    const Vector3 scale3 = transform.lossyScale();
    const Corners corners = Project(camera, world);
    const Vector3 angles = transform.eulerAngles();
    const bool flipX = sprite.flipX != Mirrored(angles.y), flipY = sprite.flipY != Mirrored(angles.x);
    // The material's texture scale and offset pick the part shown, from the lower left corner.
    const Vector2 scale = material.mainTextureScale, offset = material.mainTextureOffset;
    const bool whole = scale.x == 1 && scale.y == 1 && offset.x == 0 && offset.y == 0;
    if (whole && PlainShape::Fits(def) && Upright(corners.point)) {
        const float screenPerUnit =
            static_cast<float>(camera.pixelHeight()) / (2 * std::max(0.01f, camera.orthographicSize));
        // As wide as the rasterised outline: its width in the sprite's units, scaled with the object,
        // and never under a texel.
        const float outline = std::max(screenPerUnit / sprites_.pixelsPerUnit(),
                                       def.outlineWidth * std::sqrt(std::fabs(scale3.x * scale3.y)) * screenPerUnit);
        Shape(def, corners, tint, flipX, flipY, outline);
        return;
    }
    const SpriteImage image = sprites_.ImageOf(def, {scale3.x, scale3.y});
    if (!image) return;
    // Offsets count up from the bottom while v counts down from the top. An offset of 0.5 and a
    // scale of 0.25 in y cover v 0.25 to 0.5. Clamping keeps the quad from reading neighbours in
    // the atlas.
    const Uv uv{std::clamp(offset.x, 0.0f, 1.0f), std::clamp(1 - offset.y - scale.y, 0.0f, 1.0f),
                std::clamp(offset.x + scale.x, 0.0f, 1.0f), std::clamp(1 - offset.y, 0.0f, 1.0f)};
    Quad(image, corners, uv, tint, flipX, flipY);
}

// Opaque shapes are drawn without blending, others with it. As untextured triangles take their
// blend from the batch, a change of it closes the batch, as does an open textured one.
void SceneDrawer::Shape(const SpriteDef& def, const Corners& corners, Color tint, bool flipX, bool flipY,
                        float outlinePixels) {
    const SDL_BlendMode blend = PlainShape::Opaque(def, tint) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (batchTexture_ || blend != batchBlend_) {
        Flush();
        batchBlend_ = blend;
    }
    const SDL_FPoint* p = corners.point;
    PlainShape::Placement at;
    // Built from two opposite corners, which is enough only because the caller has checked that
    // the box is upright.
    at.box = {std::min(p[0].x, p[2].x), std::min(p[0].y, p[2].y), std::fabs(p[2].x - p[0].x),
              std::fabs(p[2].y - p[0].y)};
    // The texture's left edge goes to the lower left corner unless flipped; its bottom likewise.
    at.mirrorX = (p[1].x < p[0].x) != flipX;
    at.mirrorY = (p[3].y > p[0].y) != flipY;
    at.tint = tint;
    at.outlinePixels = outlinePixels;
    const size_t first = vertices_.size(), firstIndex = indices_.size();
    PlainShape::Append(def, at, vertices_, indices_);
    // A shape may add no vertices, and AddPiece reads the first one.
    if (vertices_.size() > first) AddPiece(first, firstIndex, nullptr, blend);
}

// Walks the laid out lines and runs, drawing glyphs at the pixel size they show on screen and
// stretching each run to its layout box. The layout measures down from the top in its own pixels;
// unit turns those into the text's local units, where y points up.
void SceneDrawer::DrawText(const Camera& camera, const TextMesh& text, const Material& textMaterial) {
    const TextLayout& layout = text.layout();
    if (layout.lines.empty()) return;
    const Transform& transform = text.transform();
    const float unit = text.unitsPerPixel();
    // Screen pixels per layout pixel: the text is drawn at the size it shows, then fitted to its box.
    const Vector3 scale = transform.lossyScale();
    const float screenPerUnit =
        static_cast<float>(camera.pixelHeight()) / (2 * std::max(0.01f, camera.orthographicSize));
    const float zoom = std::fabs(unit * scale.y * screenPerUnit);
    const Color material = textMaterial.color;
    const Color base = Times(text.color, material);
    // A rich-text colour stands for the text's own; the material and the text's alpha still apply.
    const auto runColor = [&](const TextLayout::Run& run) {
        // Alphas multiply: a run colour of alpha 1 with material and text alphas of 0.5 shows at
        // 0.25. The text's red, green and blue are left out here.
        return run.color ? Times(Times(*run.color, material), {1, 1, 1, text.color.a}) : base;
    };
    const Vector3 angles = transform.eulerAngles();
    const bool flipX = Mirrored(angles.y), flipY = Mirrored(angles.x);
    const float top = text.topLeft().y;
    // The rim: the letters drawn in its colour a few screen pixels off in eight directions first.
    const Color rim = Times(text.outline, {1, 1, 1, text.color.a * material.a});
    // Screen pixels turned back into the text's local units, as Project takes those: at scale 1
    // and 108 pixels a unit, 2 pixels are about 0.0185. The floor keeps a text scaled to nothing
    // from dividing by zero.
    const float rimWidth = kRimPixels / std::max(0.001f, std::fabs(scale.y * screenPerUnit));
    for (const TextLayout::Line& line : layout.lines) {
        const float start = text.LineStart(line);
        const float lineBottom = top - (line.top + line.height) * unit;
        for (const TextLayout::Run& run : line.runs) {
            const float x0 = start + run.x * unit, x1 = x0 + run.width * unit;
            const float y0 = lineBottom, y1 = lineBottom + run.height * unit;
            if (run.quad) {
                DrawQuadIcon(camera, text, run, x0, y0, x1, y1, flipX, flipY);
                continue;
            }
            // Never under 4 pixels. Above 24 the size goes to the nearest multiple of 4, so 29
            // becomes 28 and 30 becomes 32; text that grows smoothly then needs far fewer glyph
            // sizes, and the box fit hides the difference. The call below caps it at 256.
            int size = std::max(4, static_cast<int>(std::lround(static_cast<float>(run.fontSize) * zoom)));
            if (size > 24) size = (size + 2) / 4 * 4;
            const TtfFonts::GlyphLine& glyphs =
                lines_.Get(text.font, std::min(size, 256), run.bold, run.italic, run.text);
            if (glyphs.glyphs.empty()) continue;
            if (rim.a > 0)
                for (const auto& [dx, dy] : kRimOffsets)
                    DrawGlyphs(glyphs,
                               Project(camera, transform, x0 + dx * rimWidth, y0 + dy * rimWidth, x1 + dx * rimWidth,
                                       y1 + dy * rimWidth),
                               rim, flipX, flipY);
            DrawGlyphs(glyphs, Project(camera, transform, x0, y0, x1, y1), runColor(run), flipX, flipY);
        }
    }
}

// Lays the line's glyphs into the projected box, placing them by their share of the line's width
// and height. This is how a line made at a rounded size still fills its exact box.
void SceneDrawer::DrawGlyphs(const TtfFonts::GlyphLine& line, const Corners& box, Color color, bool flipX, bool flipY) {
    if (color.a <= 0 || line.width <= 0 || line.height <= 0) return;
    const SDL_Color tint{ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
    // The box's point at fractions (across, down) of the line's image from its top left.
    const SDL_FPoint* p = box.point;
    // Starts at the upper left corner and steps along the top and left edges, so turned boxes work
    // as well: across 0.5 and down 0 gives the middle of the top edge.
    const auto at = [&](float across, float down) {
        if (flipX) across = 1 - across;
        if (flipY) down = 1 - down;
        return SDL_FPoint{p[3].x + across * (p[2].x - p[3].x) + down * (p[0].x - p[3].x),
                          p[3].y + across * (p[2].y - p[3].y) + down * (p[0].y - p[3].y)};
    };
    const auto width = static_cast<float>(line.width), height = static_cast<float>(line.height);
    // The run's glyphs make one piece of the frame, or one per texture when they span several.
    size_t firstVertex = vertices_.size(), firstIndex = indices_.size();
    for (const TtfFonts::PlacedGlyph& placed : line.glyphs) {
        const GlyphAtlas::Glyph& glyph = glyphs_.Get(placed.face, placed.code);
        if (!glyph.image) continue;
        if (glyph.image.texture != batchTexture_) {
            // The glyphs so far belong to the open batch, so their piece is added before the flush
            // closes it. The size test skips this when nothing has been appended yet, as on a
            // first glyph that changes the texture.
            if (vertices_.size() > firstVertex) AddPiece(firstVertex, firstIndex, batchTexture_, SDL_BLENDMODE_BLEND);
            Flush();
            batchTexture_ = glyph.image.texture;
            firstVertex = vertices_.size();
            firstIndex = indices_.size();
        }
        // The glyph's image in line pixels, cut to the line's image as that was drawn whole.
        const int x0 = placed.x + glyph.x, y0 = placed.y + glyph.y;
        // A glyph 10 wide placed at -2 keeps line pixels 0 to 8, and its u then runs from 0.2 to
        // 1, so the cut trims the glyph instead of squeezing it.
        const int left = std::max(0, x0), right = std::min(line.width, x0 + glyph.width);
        const int top = std::max(0, y0), bottom = std::min(line.height, y0 + glyph.height);
        if (left >= right || top >= bottom) continue;
        const auto w = static_cast<float>(glyph.width), h = static_cast<float>(glyph.height);
        const Uv uv{static_cast<float>(left - x0) / w, static_cast<float>(top - y0) / h,
                    static_cast<float>(right - x0) / w, static_cast<float>(bottom - y0) / h};
        const float l = static_cast<float>(left) / width, r = static_cast<float>(right) / width;
        const float t = static_cast<float>(top) / height, b = static_cast<float>(bottom) / height;
        // The corners carry the mirroring: each takes the texel its point of the image has.
        const Corners corners{{at(l, b), at(r, b), at(r, t), at(l, t)}};
        AppendQuad(glyph.image, corners, uv, tint, false, false);
    }
    if (vertices_.size() > firstVertex) AddPiece(firstVertex, firstIndex, batchTexture_, SDL_BLENDMODE_BLEND);
}

// Draws an icon set inside a text. The quad names one of the text's materials by index and a
// rectangle of that material's texture; an index out of range, an empty rectangle or an unknown
// texture draws nothing.
void SceneDrawer::DrawQuadIcon(const Camera& camera, const TextMesh& text, const TextLayout::Run& run, float x0,
                               float y0, float x1, float y1, bool flipX, bool flipY) {
    const TextLayout::Quad& quad = *run.quad;
    const auto& materials = text.sharedMaterials();
    if (quad.material < 0 || quad.material >= static_cast<int>(materials.size())) return;
    if (quad.width <= 0 || quad.height <= 0) return;
    const Material& material = *materials[static_cast<size_t>(quad.material)];
    const SpriteDef* atlas =
        material.mainTexture.empty() ? nullptr : SpriteCatalog::Current().Find(material.mainTexture);
    if (!atlas) return;
    const Corners corners = Project(camera, text.transform(), x0, y0, x1, y1);
    // An atlas layer placed at exactly this rectangle is drawn whole; any other rectangle is cut out.
    for (const SpriteLayer& layer : atlas->layers) {
        if (std::fabs(layer.x - quad.x) < kQuadRectTolerance && std::fabs(layer.y - quad.y) < kQuadRectTolerance &&
            std::fabs(layer.w - quad.width) < kQuadRectTolerance &&
            std::fabs(layer.h - quad.height) < kQuadRectTolerance) {
            // Only the layer's own sprite is rasterised here, not the whole atlas. The return also
            // applies when that gives no image, so the cut-out below is not tried for a matching
            // layer.
            if (const SpriteImage image = sprites_.ImageOf(layer.sprite))
                Quad(image, corners, {}, material.color, flipX, flipY);
            return;
        }
    }
    if (const SpriteImage image = sprites_.ImageOf(*atlas)) {
        // The rectangle's y counts up from the bottom: y 0.5 with height 0.25 covers v 0.25 to
        // 0.5.
        const Uv uv{std::clamp(quad.x, 0.0f, 1.0f), std::clamp(1 - quad.y - quad.height, 0.0f, 1.0f),
                    std::clamp(quad.x + quad.width, 0.0f, 1.0f), std::clamp(1 - quad.y, 0.0f, 1.0f)};
        Quad(image, corners, uv, material.color, flipX, flipY);
    }
}

// Particle positions are taken as world positions, and the corners are offset in world axes, so
// particles are not turned or scaled by the system's transform. A system's particles share one
// image and so one batch. A sprite name the catalog does not know draws nothing.
void SceneDrawer::DrawParticles(const Camera& camera, const ParticleSystem& system) {
    static const SpriteDef dot = ParticleDot();
    const SpriteDef* def = system.sprite.empty() ? &dot : SpriteCatalog::Current().Find(system.sprite);
    const SpriteImage image = def ? sprites_.ImageOf(*def) : SpriteImage{};
    if (!image) return;
    for (const Particle& particle : system.particles()) {
        // Size is the full edge: 0.4 reaches 0.2 to each side of the centre.
        const float half = 0.5f * particle.size;
        Corners corners;
        const Vector3 local[4] = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 screen = camera.WorldToScreenPoint(particle.position + local[i]);
            corners.point[i] = {screen.x, static_cast<float>(height_) - screen.y};
        }
        Quad(image, corners, {}, particle.color, false, false);
    }
}

// Makes images ahead of play for sprites with at least four animated copies. Sprites that fit a
// plain shape are left out, as they are mostly drawn as triangles.
void SceneDrawer::WarmPieces() {
    // Pieces: a sprite that several animated objects show; in play they squash, stretch and burst.
    constexpr int kPieceCopies = 4;
    std::map<const SpriteDef*, int> copies;
    Renderer::ForEach([&](const Renderer& renderer) {
        if (typeid(renderer) != typeid(SpriteRenderer) || !renderer.isActiveAndEnabled()) return;
        const auto& sprite = static_cast<const SpriteRenderer&>(renderer);
        const SpriteDef* def = sprite.spriteDef();
        // The count comes last, so only renderers that pass the other tests add to it. Comparing
        // for exactly 4 warms a sprite once, on its fourth copy and at that copy's scale; a fifth
        // does nothing.
        if (!def || PlainShape::Fits(*def) || !Animated(sprite.transform()) || ++copies[def] != kPieceCopies) return;
        const Vector3 scale = sprite.transform().lossyScale();
        sprites_.WarmAnimated(*def, {scale.x, scale.y});
    });
}

// Makes the small target on first use and again when the frame size changes. Returns null if SDL
// cannot create it, which callers must check. At least one pixel a side is kept for tiny frames.
SDL_Texture* SceneDrawer::BlurTexture() {
    const int w = std::max(1, width_ / kBlurDivisor), h = std::max(1, height_ / kBlurDivisor);
    int haveW = 0, haveH = 0;
    if (blurTexture_) SDL_QueryTexture(blurTexture_, nullptr, nullptr, &haveW, &haveH);
    if (!blurTexture_ || haveW != w || haveH != h) {
        if (blurTexture_) SDL_DestroyTexture(blurTexture_);
        blurTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (blurTexture_) SDL_SetTextureScaleMode(blurTexture_, SDL_ScaleModeLinear);
    }
    return blurTexture_;
}

// Reads the current render target, so call it while the small texture is still the target. The
// result goes to softTexture_ by way of main memory, which is slow, and so runs only when the
// blurred picture has changed.
void SceneDrawer::Soften(int w, int h) {
    // Averaged and enlarged here, so that stretching it over the frame shows no blocks whatever
    // filtering the renderer does.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0) {
        softTexture_ = nullptr;
        return;
    }
    BlurFilter::Soften(pixels, w, h, kSoftenPasses);
    const int softW = std::max(1, width_ / kSoftDivisor), softH = std::max(1, height_ / kSoftDivisor);
    const std::vector<uint32_t> soft = BlurFilter::Enlarge(pixels, w, h, softW, softH);
    int haveW = 0, haveH = 0;
    if (softTexture_) SDL_QueryTexture(softTexture_, nullptr, nullptr, &haveW, &haveH);
    if (!softTexture_ || haveW != softW || haveH != softH) {
        if (softTexture_) SDL_DestroyTexture(softTexture_);
        softTexture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, softW, softH);
        if (softTexture_) SDL_SetTextureScaleMode(softTexture_, SDL_ScaleModeLinear);
    }
    // If the upload fails the texture is dropped, and the caller falls back to the small one
    // instead of showing stale pixels.
    if (softTexture_ && SDL_UpdateTexture(softTexture_, nullptr, soft.data(), softW * 4) != 0) {
        SDL_DestroyTexture(softTexture_);
        softTexture_ = nullptr;
    }
}

// Blurs all that has been drawn to the frame so far. It needs the frame to be a texture: when
// drawing goes straight to the window SDL reports no target, and the blur is left out.
void SceneDrawer::Blur() {
    if (!BlurTexture()) return;
    SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
    if (!frame) return;
    // Down to a small copy and back up, filtered both ways: a soft approximation of a blur.
    SDL_SetRenderTarget(renderer_, blurTexture_);
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    // The frame's own filter mode is saved and put back, as it is set to linear only for the
    // shrinking copy.
    SDL_ScaleMode frameMode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(frame, &frameMode);
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
    SDL_SetTextureScaleMode(frame, frameMode);
    SDL_SetRenderTarget(renderer_, frame);
    SDL_SetTextureBlendMode(blurTexture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, blurTexture_, nullptr, nullptr);
}

// A ring of 48 segments between two ellipses, as one untextured batch; inside the inner ellipse
// nothing is drawn.
void SceneDrawer::Vignette() {
    // Clear in the middle, darker towards the corners.
    const float cx = 0.5f * static_cast<float>(width_), cy = 0.5f * static_cast<float>(height_);
    // Relative to half the frame, the inner ellipse lies at about 0.58 and the outer at about
    // 1.54. A corner lies at 1.41, inside the outer one, so the ring covers the corners, with an
    // alpha there of about 130.
    const float rx = 0.75f * cx * 1.414f, ry = 0.75f * cy * 1.414f;
    const SDL_Color clear{0, 0, 0, 0}, dark{0, 0, 0, 150};
    Flush();
    batchBlend_ = SDL_BLENDMODE_BLEND;
    const size_t first = vertices_.size(), firstIndex = indices_.size();
    const int base = static_cast<int>(first);
    constexpr int kSegments = 48;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / kSegments;
        // Vertices come in pairs, the clear inner one at an even offset and the dark outer one
        // after it; the indices below count on this.
        vertices_.push_back({{cx + 0.55f * rx * std::cos(a), cy + 0.55f * ry * std::sin(a)}, clear, {0, 0}});
        vertices_.push_back({{cx + 1.45f * rx * std::cos(a), cy + 1.45f * ry * std::sin(a)}, dark, {0, 0}});
    }
    for (int i = 0; i < kSegments; ++i) {
        // The remainder joins the last segment to the first: segment 47 takes its far side from
        // pair 0 and closes the ring.
        const int a = base + 2 * i, b = base + 2 * ((i + 1) % kSegments);
        indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    AddPiece(first, firstIndex, nullptr, SDL_BLENDMODE_BLEND);
    // Flushed at once, so the vignette is a complete command before the next camera's blur or copy
    // is added.
    Flush();
}

}  // namespace engine
