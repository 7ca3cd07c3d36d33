#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// What changed on screen since the last frame, from the pieces each frame draws in order (a
// piece: a hash of everything that decides its pixels, and the target rectangle it can touch).
// Pieces found again in the same order are left as they are; the rectangles of the others, old
// and new, are what must be drawn again. A pixel outside them is covered by the same pieces in the
// same order as before, so it holds the same colour.
class FrameDamage {
public:
    struct Piece {
        uint64_t hash = 0;
        SDL_Rect box{0, 0, 0, 0};
    };

    // At most this many rectangles come back; nearby ones are joined. Each costs the renderer a
    // pass of state changes (clip, blend, texture), which outweighs the pixels a join adds.
    static constexpr size_t kMostRects = 2;

    // The rectangles to draw again, given this frame's pieces, which become the last frame's.
    // `whole` (the pieces of the last frame are gone or their pixels are lost) gives one rectangle
    // over the target.
    std::vector<SDL_Rect> Next(std::vector<Piece>& pieces, int width, int height, bool whole);

private:
    std::vector<Piece> last_;
    bool known_ = false;
};

}  // namespace engine
