/*
 * Works on packed 32-bit pixels and treats their four bytes alike, alpha included. Soften averages
 * 3 by 3 blocks in place, reading from a copy of the previous pass, while Enlarge mixes bilinearly
 * into a new picture. When a size is below 1 or the buffer holds too few pixels, Soften leaves the
 * pixels as they were and Enlarge returns an empty picture.
 */
#include "engine/sdl/BlurFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {
uint32_t Channel(uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }
}  // namespace

void BlurFilter::Soften(std::vector<uint32_t>& pixels, int width, int height, int passes) {
    if (width < 1 || height < 1 || pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    std::vector<uint32_t> source(pixels.size());
    const auto at = [&](int x, int y) {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return source[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads this copy, so that pixels already averaged don't leak into their
        // neighbours.
        source = pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::array<uint32_t, 4> sums{};
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        for (size_t c = 0; c < sums.size(); ++c)
                            sums[c] += Channel(at(x + dx, y + dy), static_cast<int>(c) * 8);
                uint32_t mixed = 0;
                // Adding 4 before dividing by 9 rounds to nearest: a sum of 13 gives 1 and 14
                // gives 2. The largest sum, 2295, gives 255, so no channel spills into the next.
                for (size_t c = 0; c < sums.size(); ++c) mixed |= ((sums[c] + 4) / 9) << (c * 8);
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = mixed;
            }
    }
}

std::vector<uint32_t> BlurFilter::Enlarge(const std::vector<uint32_t>& pixels, int width, int height, int toWidth,
                                          int toHeight) {
    std::vector<uint32_t> out;
    if (width < 1 || height < 1 || toWidth < 1 || toHeight < 1 ||
        pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return out;
    out.resize(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight));
    const auto at = [&](int x, int y) {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    // The source position under the middle of pixel i of n, of a source of `size` pixels: the lower
    // pixel and the share of the next.
    const auto source = [](int i, int n, int size) {
        // The half pixels line up pixel centres: enlarging 2 pixels to 4 gives -0.25, 0.25, 0.75
        // and 1.25, and the clamp turns the outer two into 0 and 1.
        const float at =
            std::clamp((static_cast<float>(i) + 0.5f) * static_cast<float>(size) / static_cast<float>(n) - 0.5f, 0.0f,
                       static_cast<float>(size - 1));
        const int low = static_cast<int>(at);
        return std::pair{low, at - static_cast<float>(low)};
    };
    for (int y = 0; y < toHeight; ++y) {
        const auto [y0, fy] = source(y, toHeight, height);
        // When y0 is the last row, the clamp has left fy at 0, so repeating the row keeps the read
        // in bounds without changing the colour.
        const int y1 = std::min(y0 + 1, height - 1);
        for (int x = 0; x < toWidth; ++x) {
            const auto [x0, fx] = source(x, toWidth, width);
            const int x1 = std::min(x0 + 1, width - 1);
            uint32_t mixed = 0;
            for (int c = 0; c < 4; ++c) {
                const auto channel = [&](int px, int py) { return static_cast<float>(Channel(at(px, py), c * 8)); };
                const float top = channel(x0, y0) * (1 - fx) + channel(x1, y0) * fx;
                const float bottom = channel(x0, y1) * (1 - fx) + channel(x1, y1) * fx;
                const auto value = static_cast<uint32_t>(std::lround(top * (1 - fy) + bottom * fy));
                mixed |= std::min(value, 255u) << (c * 8);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(toWidth) + static_cast<size_t>(x)] = mixed;
        }
    }
    return out;
}

}  // namespace engine
