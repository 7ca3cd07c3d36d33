#include "engine/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sdl/SpriteAtlas.h"
#include "engine/sdl/TtfFonts.h"
#include "tests/support/SoftwareRendererFixture.h"

using namespace engine;

namespace {

class GlyphAtlasTest : public SoftwareRendererFixture {
protected:
    void SetUp() override {
        SoftwareRendererFixture::SetUp();
        atlas = std::make_unique<SpriteAtlas>(renderer);
        glyphs = std::make_unique<GlyphAtlas>(renderer, *atlas);
    }
    void TearDown() override {
        glyphs.reset();
        atlas.reset();
        SoftwareRendererFixture::TearDown();
    }
    // The face a line of DejaVuSans at that size is drawn with.
    const TtfFonts::SizedFace* Face(int size) {
        return fonts.Lay("DejaVuSans", size, false, false, "x").glyphs.at(0).face;
    }
    TtfFonts fonts;
    std::unique_ptr<SpriteAtlas> atlas;
    std::unique_ptr<GlyphAtlas> glyphs;
};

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
