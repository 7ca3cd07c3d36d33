#include "engine/sdl/BlurFilter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using engine::BlurFilter;

namespace {

uint32_t Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }

TEST(BlurFilter, SofteningSpreadsABrightPixelOverItsNeighbours) {
    // Five by five, black, with one white pixel in the middle.
    std::vector<uint32_t> pixels(25, 0xFF000000u);
    pixels[12] = 0xFFFFFFFFu;
    BlurFilter::Soften(pixels, 5, 5, 1);
    EXPECT_EQ(Red(pixels[12]), 28u);  // a ninth of 255, rounded
    for (const int neighbour : {6, 7, 8, 11, 13, 16, 17, 18}) EXPECT_EQ(Red(pixels[neighbour]), 28u) << neighbour;
    EXPECT_EQ(Red(pixels[0]), 0u);
    EXPECT_EQ(pixels[0] >> 24, 0xFFu) << "opaque stays opaque";
}

TEST(BlurFilter, EnlargingMakesAGradientWithoutBlocks) {
    // Black beside white, eight times as wide: the edge becomes a ramp of small steps.
    const std::vector<uint32_t> pixels = {0xFF000000u, 0xFFFFFFFFu};
    const std::vector<uint32_t> wide = BlurFilter::Enlarge(pixels, 2, 1, 16, 1);
    ASSERT_EQ(wide.size(), 16u);
    EXPECT_EQ(Red(wide.front()), 0u);
    EXPECT_EQ(Red(wide.back()), 255u);
    for (size_t x = 1; x < wide.size(); ++x) {
        EXPECT_GE(Red(wide[x]), Red(wide[x - 1])) << x;
        EXPECT_LE(Red(wide[x]) - Red(wide[x - 1]), 40u) << "a block edge at " << x;
    }
}

TEST(BlurFilter, PicturesOfNoSizeAreLeftAlone) {
    std::vector<uint32_t> none;
    BlurFilter::Soften(none, 0, 0, 2);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(BlurFilter::Enlarge({0xFFFFFFFFu}, 1, 1, 0, 4).empty());
    EXPECT_TRUE(BlurFilter::Enlarge({}, 3, 3, 6, 6).empty()) << "fewer pixels than the size says";
}

}  // namespace
