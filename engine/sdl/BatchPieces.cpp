/*
 * Picks out of a batch's indices the runs whose boxes meet a clip rectangle, counting them first
 * so that a range that meets it whole costs no copying.
 */
#include "engine/sdl/BatchPieces.h"

namespace engine {

bool BatchPieces::InClip(size_t first, size_t end, const int* indices, const SDL_Rect& clip,
                         std::vector<int>& out) const {
    size_t meeting = 0;
    for (size_t i = first; i < end; ++i) meeting += SDL_HasIntersection(&pieces_[i].box, &clip) ? 1 : 0;
    // An empty range ends here too, since 0 equals 0.
    if (meeting == end - first) return false;
    out.clear();
    for (size_t i = first; i < end; ++i) {
        const Piece& piece = pieces_[i];
        if (SDL_HasIntersection(&piece.box, &clip))
            out.insert(out.end(), indices + piece.firstIndex, indices + piece.firstIndex + piece.indexCount);
    }
    return true;
}

}  // namespace engine
