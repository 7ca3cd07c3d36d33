#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A soft picture from a small one: each pixel averaged with its neighbours, then the picture
// enlarged with bilinear filtering, so that drawing it stretched shows a blur and not blocks.
// Pixels are 0xAARRGGBB, row after row.
class BlurFilter {
public:
    // Averages every pixel with its eight neighbours, `passes` times; edges repeat their pixels.
    static void Soften(std::vector<uint32_t>& pixels, int width, int height, int passes);
    // The picture at `toWidth` x `toHeight`, each pixel mixed from the four nearest of the source.
    static std::vector<uint32_t> Enlarge(const std::vector<uint32_t>& pixels, int width, int height, int toWidth,
                                         int toHeight);
};

}  // namespace engine
