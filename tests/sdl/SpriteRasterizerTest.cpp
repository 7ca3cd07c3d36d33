#include "engine/sdl/SpriteRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/SpriteCatalog.h"
#include "engine/sdl/TtfFonts.h"
#include "tests/support/SoftwareRendererFixture.h"

using namespace engine;

namespace {

// The shipped sprites as the window draws them, read back pixel by pixel.
class SpriteRasterizerTest : public SoftwareRendererFixture {
protected:
    void SetUp() override {
        SoftwareRendererFixture::SetUp();
        sprites = std::make_unique<SpriteRasterizer>(renderer, fonts);
        sprites->SetPixelsPerUnit(96);
    }
    void TearDown() override {
        sprites.reset();
        SoftwareRendererFixture::TearDown();
    }

    struct Image {
        int width = 0, height = 0;
        std::vector<Uint32> pixels;  // ARGB, top row first
        Uint32 At(int x, int y) const {
            return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        }
        Uint8 Alpha(int x, int y) const { return static_cast<Uint8>(At(x, y) >> 24); }
        float Light(int x, int y) const {
            const Uint32 p = At(x, y);
            return static_cast<float>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / (3 * 255.0f);
        }
        // The share of the row that is opaque, y a share of the height from the top.
        float Width(float y) const {
            const int row = std::clamp(static_cast<int>(y * static_cast<float>(height)), 0, height - 1);
            int solid = 0;
            for (int x = 0; x < width; ++x) solid += Alpha(x, row) > 128;
            return static_cast<float>(solid) / static_cast<float>(width);
        }
    };
    Image Draw(std::string_view name) {
        const SpriteDef* def = SpriteCatalog::Current().Find(name);
        EXPECT_NE(def, nullptr) << name;
        if (!def) return {};
        const SpriteImage image = sprites->ImageOf(*def);
        EXPECT_TRUE(image) << name;
        if (!image) return {};
        return {image.rect.w, image.rect.h, Read(image.texture, image.rect)};
    }

    TtfFonts fonts;
    std::unique_ptr<SpriteRasterizer> sprites;
};

// The tutorial's hand points: one finger at its top, the fist and the thumb wide below.
TEST_F(SpriteRasterizerTest, TheTutorialHandPointsWithOneFinger) {
    const Image hand = Draw("hand");
    ASSERT_GT(hand.width, 16);
    for (const float y : {0.08f, 0.2f, 0.3f}) EXPECT_LT(hand.Width(y), 0.35f) << "the finger at " << y;
    for (const float y : {0.6f, 0.75f}) EXPECT_GT(hand.Width(y), 0.7f) << "the fist at " << y;
}

// The bonus marker rings the moves counter: its middle is clear, where the count stands.
TEST_F(SpriteRasterizerTest, TheBonusMarkerIsARingTheCountShowsThrough) {
    const Image ring = Draw("bonus_marker");
    ASSERT_GT(ring.width, 16);
    EXPECT_LT(ring.Alpha(ring.width / 2, ring.height / 2), 64);
    EXPECT_GT(ring.Alpha(ring.width / 2, ring.height - 3), 200) << "its rim, below";
    EXPECT_GT(ring.Alpha(2, ring.height / 2), 200) << "its rim, on the left";
}

// The jelly goal icon is drawn as the other pieces are: a solid body, a dark rim, a light shine.
TEST_F(SpriteRasterizerTest, TheJellyGoalIconIsSolidAndShaded) {
    const SpriteDef* atlas = SpriteCatalog::Current().Find("goal_jelly");
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(atlas->layers.size(), 1u);
    const Image icon = Draw(atlas->layers[0].sprite);
    ASSERT_GT(icon.width, 16);
    const int middle = icon.width / 2;
    EXPECT_EQ(icon.Alpha(middle, icon.height / 2), 255);
    float darkest = 1, lightest = 0;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            if (icon.Alpha(x, y) < 250) continue;
            darkest = std::min(darkest, icon.Light(x, y));
            lightest = std::max(lightest, icon.Light(x, y));
        }
    const float body = icon.Light(middle, icon.height / 2);
    EXPECT_LT(darkest, body - 0.2f) << "a rim darker than the body";
    EXPECT_GT(lightest, body + 0.1f) << "a shine lighter than the body";
}

}  // namespace
