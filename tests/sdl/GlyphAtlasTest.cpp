#include "engine/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TtfFonts.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A software renderer drawing into a surface: no window needed.
class GlyphAtlasTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        atlas = std::make_unique<SpriteAtlas>(renderer);
        glyphs = std::make_unique<GlyphAtlas>(renderer, *atlas);
    }
    void TearDown() override {
        glyphs.reset();
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        EngineFixture::TearDown();
    }
    // The face a line of DejaVuSans at that size is drawn with.
    const TtfFonts::SizedFace* Face(int size) {
        return fonts.Lay("DejaVuSans", size, false, false, "x").glyphs.at(0).face;
    }
    // The page's pixels in the rectangle, read back.
    std::vector<Uint32> Read(SDL_Texture* page, const SDL_Rect& rect) {
        std::vector<Uint32> pixels(static_cast<size_t>(rect.w * rect.h));
        SDL_SetRenderTarget(renderer, page);
        SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rect.w * 4);
        SDL_SetRenderTarget(renderer, nullptr);
        return pixels;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TtfFonts fonts;
    std::unique_ptr<SpriteAtlas> atlas;
    std::unique_ptr<GlyphAtlas> glyphs;
};

// Pixels uploaded into a page keep a frame of copies of their edge pixels.
TEST_F(GlyphAtlasTest, PlacedPixelsAreFramedByTheirEdges) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(pixels, nullptr);
    const Uint32 a = 0xFF102030, b = 0x80405060, c = 0x40708090, d = 0x00A0B0C0;
    static_cast<Uint32*>(pixels->pixels)[0] = a;
    static_cast<Uint32*>(pixels->pixels)[1] = b;
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + pixels->pitch)[0] = c;
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels->pixels) + pixels->pitch)[1] = d;
    atlas->PlacePixels(pixels);  // a first image, so that the second is not at the page's corner
    const SpriteImage image = atlas->PlacePixels(pixels);
    SDL_FreeSurface(pixels);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.rect.w, 2);
    EXPECT_EQ(image.rect.h, 2);
    const std::vector<Uint32> read = Read(image.texture, {image.rect.x - 1, image.rect.y - 1, 4, 4});
    const std::vector<Uint32> expected = {a, a, b, b, a, a, b, b, c, c, d, d, c, c, d, d};
    EXPECT_EQ(read, expected);
}

// A glyph is rasterised once into the atlas with a clear border, found there again, and drawn
// anew once the atlas is cleared; one too large for a page keeps a texture of its own.
TEST_F(GlyphAtlasTest, GlyphsLiveInTheAtlasUntilItIsCleared) {
    const TtfFonts::SizedFace* face = Face(20);
    const GlyphAtlas::Glyph first = glyphs->Get(face, U'W');
    ASSERT_TRUE(first.image);
    EXPECT_FALSE(first.ownTexture);
    // The image holds the ink of the glyph's own image and a clear border round it.
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face->Use(), U'W', {255, 255, 255, 255});
    ASSERT_NE(drawn, nullptr);
    EXPECT_LT(first.height, drawn->h);  // the clear rows above and below are left out
    EXPECT_GE(first.x, -GlyphAtlas::kPadding);
    EXPECT_LE(first.x + first.width, drawn->w + GlyphAtlas::kPadding);
    const auto alphaAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= drawn->w || y >= drawn->h) return 0u;
        return static_cast<const Uint32*>(drawn->pixels)[y * drawn->pitch / 4 + x] >> 24;
    };
    const std::vector<Uint32> image =
        Read(first.image.texture, {first.image.rect.x, first.image.rect.y, first.width, first.height});
    int inked = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            const Uint32 pixel =
                image[static_cast<size_t>(y) * static_cast<size_t>(first.width) + static_cast<size_t>(x)];
            EXPECT_EQ(pixel >> 24, alphaAt(first.x + x, first.y + y)) << x << "," << y;
            if (y == 0 || x == 0 || y == first.height - 1 || x == first.width - 1) {
                EXPECT_EQ(pixel, 0x00FFFFFFu);  // clear white
            }
            inked += (pixel >> 24) != 0;
        }
    }
    EXPECT_GT(inked, 0);
    SDL_FreeSurface(drawn);
    const GlyphAtlas::Glyph again = glyphs->Get(face, U'W');
    EXPECT_EQ(again.image.texture, first.image.texture);
    EXPECT_EQ(again.image.rect.x, first.image.rect.x);
    EXPECT_EQ(glyphs->size(), 1u);

    atlas->Clear();
    const GlyphAtlas::Glyph redrawn = glyphs->Get(face, U'W');
    ASSERT_TRUE(redrawn.image);
    EXPECT_EQ(atlas->pageCount(), 1u);  // a new page holds it
    EXPECT_EQ(redrawn.atlasGeneration, atlas->generation());

    EXPECT_FALSE(glyphs->Get(face, U' ').image);  // a space draws nothing

    const GlyphAtlas::Glyph large = glyphs->Get(Face(400), U'W');
    ASSERT_TRUE(large.image);
    EXPECT_TRUE(large.ownTexture);
    EXPECT_GT(large.height, SpriteAtlas::kLargestSide);
}

}  // namespace
