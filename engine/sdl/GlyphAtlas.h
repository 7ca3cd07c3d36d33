#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TtfFonts.h"

namespace engine {

// Images of single glyphs (white, tinted when drawn), each rasterised once per face and kept in
// the sprites' atlas, so that a line of text is drawn as glyph quads in the sprites' batches and
// a changed text costs no rasterising. An image holds the ink of the glyph's own image (as
// TTF_RenderGlyph32 makes it) and a clear border of kPadding pixels round it, so that filtering at
// a glyph's edge reads what it reads beside the glyph in a line's image.
class GlyphAtlas {
public:
    static constexpr int kPadding = 1;
    struct Glyph {
        SpriteImage image;          // none for a glyph that draws nothing
        int x = 0, y = 0;           // of the image's top left corner in the glyph's own image
        int width = 0, height = 0;  // of the image, its border included
        bool ownTexture = false;
        uint64_t atlasGeneration = 0;
    };

    GlyphAtlas(SDL_Renderer* renderer, SpriteAtlas& atlas) : renderer_(renderer), atlas_(atlas) {}
    ~GlyphAtlas() { Clear(); }
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph's image in that face; rasterised again once the atlas was cleared under it.
    const Glyph& Get(const TtfFonts::SizedFace* face, char32_t code);
    size_t size() const { return glyphs_.size(); }
    void Clear();

private:
    struct Key {
        const TtfFonts::SizedFace* face = nullptr;
        char32_t code = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.face) ^ (static_cast<size_t>(key.code) * 0x9E3779B97F4A7C15ull);
        }
    };
    Glyph Render(const TtfFonts::SizedFace* face, char32_t code);
    static void Release(Glyph& glyph);

    SDL_Renderer* renderer_;
    SpriteAtlas& atlas_;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
};

}  // namespace engine
