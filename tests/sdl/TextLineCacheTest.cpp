#include "engine/sdl/TextLineCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/sdl/TtfFonts.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TextLineCacheTest : public EngineFixture {
protected:
    TtfFonts fonts;
};

Uint8 AlphaAt(const SDL_Surface* surface, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    return static_cast<Uint8>(row[x] >> 24);
}

// A line laid out as glyphs and drawn glyph by glyph is the image the font library makes of the
// whole line: the same size, the same ink, but where glyphs overlap (their blending differs).
TEST_F(TextLineCacheTest, GlyphsLaidOutRebuildTheWholeLinesImage) {
    struct Case {
        const char* font;
        int size;
        bool bold, italic;
        const char* text;
    };
    const Case cases[] = {
        {"DejaVuSans", 28, false, false, "Score 12345"},
        {"DejaVuSans", 28, false, false, "To AVAWAY"},  // ink left of the first origin; no kerning
        {"DejaVuSans", 17, true, false, "Level 12"},
        {"DejaVuSans", 24, false, true, "Italic fj"},
        {"DejaVuSans", 20, false, false, "  "},
        {"Fallback", 24, false, false, "\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a abc \xe4\xb8\xad\xe6\x96\x87"},  // three faces
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SDL_Surface* whole = fonts.Render(c.font, c.size, c.bold, c.italic, c.text);
        ASSERT_NE(whole, nullptr);
        SDL_Surface* flat = SDL_ConvertSurfaceFormat(whole, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(whole);
        const TtfFonts::GlyphLine line = fonts.Lay(c.font, c.size, c.bold, c.italic, c.text);
        EXPECT_EQ(line.width, flat->w);
        EXPECT_EQ(line.height, flat->h);
        SDL_Surface* composed = SDL_CreateRGBSurfaceWithFormat(0, flat->w, flat->h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(composed, nullptr, 0);
        for (const TtfFonts::PlacedGlyph& glyph : line.glyphs) {
            SDL_Surface* image =
                TTF_RenderGlyph32_Blended(glyph.face->Use(), static_cast<Uint32>(glyph.code), {255, 255, 255, 255});
            if (!image) continue;
            SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
            SDL_Rect where{glyph.x, glyph.y, image->w, image->h};
            SDL_BlitSurface(image, nullptr, composed, &where);
            SDL_FreeSurface(image);
        }
        int inked = 0, apart = 0;
        for (int y = 0; y < flat->h; ++y) {
            for (int x = 0; x < flat->w; ++x) {
                inked += AlphaAt(flat, x, y) > 0;
                apart += std::abs(AlphaAt(flat, x, y) - AlphaAt(composed, x, y)) > 2;
            }
        }
        EXPECT_LE(apart * 100, inked) << apart << " of " << inked << " inked pixels differ";
        SDL_FreeSurface(composed);
        SDL_FreeSurface(flat);
    }
    EXPECT_TRUE(fonts.Lay("DejaVuSans", 20, false, false, "").glyphs.empty());
}

// A line drawn every frame stays; one no longer drawn goes after a while, so that a clock's
// seconds do not pile up.
TEST_F(TextLineCacheTest, LinesNoLongerDrawnAreDropped) {
    TextLineCache cache(fonts);
    const TtfFonts::GlyphLine& first = cache.Get("DejaVuSans", 20, false, false, "0:59");
    EXPECT_EQ(first.glyphs.size(), 4u);
    EXPECT_EQ(&cache.Get("DejaVuSans", 20, false, false, "0:59"), &first);
    EXPECT_NE(&cache.Get("DejaVuSans", 20, true, false, "0:59"), &first);
    for (int frame = 0; frame < 200; ++frame) {
        cache.Get("DejaVuSans", 20, false, false, "1:00");
        cache.EndFrame();
    }
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.Get("DejaVuSans", 20, false, false, "1:00").glyphs.size(), 4u);
}

}  // namespace
