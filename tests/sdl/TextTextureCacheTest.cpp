#include "engine/sdl/TextTextureCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/TtfFonts.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A software renderer drawing into a surface: no window needed.
class TextTextureCacheTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        atlas = std::make_unique<SpriteAtlas>(renderer);
        cache = std::make_unique<TextTextureCache>(renderer, fonts, *atlas);
    }
    void TearDown() override {
        cache.reset();
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        EngineFixture::TearDown();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TtfFonts fonts;
    std::unique_ptr<SpriteAtlas> atlas;
    std::unique_ptr<TextTextureCache> cache;
};

// A short line is placed in the atlas, found there again, and drawn anew once the atlas is
// cleared; a line too long for the atlas keeps a texture of its own.
TEST_F(TextTextureCacheTest, ShortLinesLiveInTheAtlasUntilItIsCleared) {
    const TextTextureCache::Entry first = cache->Get("DejaVuSans", 20, false, false, "Score 40");
    ASSERT_TRUE(first.image);
    EXPECT_FALSE(first.ownTexture);
    EXPECT_EQ(atlas->pageCount(), 1u);
    EXPECT_EQ(first.image.rect.w, first.width);
    EXPECT_EQ(first.image.rect.h, first.height);
    EXPECT_LT(first.image.u1, 1.0f);  // a part of the page
    const TextTextureCache::Entry again = cache->Get("DejaVuSans", 20, false, false, "Score 40");
    EXPECT_EQ(again.image.texture, first.image.texture);
    EXPECT_EQ(again.image.rect.x, first.image.rect.x);
    EXPECT_EQ(atlas->pageCount(), 1u);

    atlas->Clear();
    const TextTextureCache::Entry redrawn = cache->Get("DejaVuSans", 20, false, false, "Score 40");
    ASSERT_TRUE(redrawn.image);
    EXPECT_EQ(atlas->pageCount(), 1u);  // a new page holds it
    EXPECT_EQ(redrawn.atlasGeneration, atlas->generation());

    const TextTextureCache::Entry wide = cache->Get("DejaVuSans", 40, false, false, std::string(40, 'W'));
    ASSERT_TRUE(wide.image);
    EXPECT_TRUE(wide.ownTexture);
    EXPECT_GT(wide.width, SpriteAtlas::kLargestSide);
}

}  // namespace
