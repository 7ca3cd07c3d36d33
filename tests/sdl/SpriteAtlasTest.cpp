#include "engine/sdl/SpriteAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/SoftwareRendererFixture.h"

using namespace engine;

namespace {

class SpriteAtlasTest : public SoftwareRendererFixture {
protected:
    void SetUp() override {
        SoftwareRendererFixture::SetUp();
        atlas.emplace(renderer);
    }
    void TearDown() override {
        atlas.reset();
        SoftwareRendererFixture::TearDown();
    }
    std::optional<SpriteAtlas> atlas;
};

// Pixels uploaded into a page keep a frame of copies of their edge pixels.
TEST_F(SpriteAtlasTest, PlacedPixelsAreFramedByTheirEdges) {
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

// Tall images among many small ones, as a title growing in leaves its glyphs among a line's: the
// small ones fill the room beside the tall ones, so that all fit one page, none over another.
TEST_F(SpriteAtlasTest, ImagesOfMixedHeightsShareOnePage) {
    std::vector<SDL_Rect> placed;
    const auto place = [&](int width, int height) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(pixels, nullptr);
        const SpriteImage image = atlas->PlacePixels(pixels);
        SDL_FreeSurface(pixels);
        ASSERT_TRUE(image);
        placed.push_back({image.rect.x - 1, image.rect.y - 1, width + 2, height + 2});  // with its frame
    };
    for (int i = 0; i < 140; ++i) {
        place(40, 30 + i * 37 % 100);
        for (int small = 0; small < 4; ++small) place(14, 14);
    }
    EXPECT_EQ(atlas->pageCount(), 1u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const SDL_Rect& a = placed[i];
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.w <= SpriteAtlas::kPageSide && a.y + a.h <= SpriteAtlas::kPageSide)
            << "image " << i << " leaves the page";
        for (size_t j = 0; j < i; ++j)
            ASSERT_FALSE(SDL_HasIntersection(&a, &placed[j])) << "images " << j << " and " << i << " overlap";
    }
}

}  // namespace
