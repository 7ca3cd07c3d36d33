#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace engine {

// The pieces of one batch of triangles, each a run of its indices and the target rectangle it can
// touch, so that a batch drawn again under a clip rectangle sends only what can colour it.
class BatchPieces {
public:
    struct Piece {
        int firstIndex = 0, indexCount = 0;
        SDL_Rect box{0, 0, 0, 0};
    };

    void Clear() { pieces_.clear(); }
    void Add(int firstIndex, int indexCount, const SDL_Rect& box) { pieces_.push_back({firstIndex, indexCount, box}); }
    size_t size() const { return pieces_.size(); }

    // The indices of the pieces `first` to `end` that meet `clip`, in their order, into `out`; false,
    // with `out` left as it was, when every one of them does.
    bool InClip(size_t first, size_t end, const int* indices, const SDL_Rect& clip, std::vector<int>& out) const;

private:
    std::vector<Piece> pieces_;
};

}  // namespace engine
