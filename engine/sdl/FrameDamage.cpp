#include "engine/sdl/FrameDamage.h"

#include <algorithm>

namespace engine {

namespace {

// How far ahead a piece is looked for among the last frame's before it counts as new.
constexpr size_t kLookAhead = 64;
// Past this many changed pieces they are drawn again as one rectangle.
constexpr size_t kMostJoined = 64;

int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Joins rectangles that overlap or lie so near that one costs little more than two, then the
// cheapest pairs until few enough are left.
void Join(std::vector<SDL_Rect>& rects) {
    for (;;) {
        size_t bestA = 0, bestB = 0;
        int64_t bestCost = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const int64_t cost = Area(Union(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
                if (cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        if (bestCost == INT64_MAX) return;
        if (bestCost > 0 && rects.size() <= FrameDamage::kMostRects) return;
        rects[bestA] = Union(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestB));
    }
}

}  // namespace

std::vector<SDL_Rect> FrameDamage::Next(std::vector<Piece>& pieces, int width, int height, bool whole) {
    const SDL_Rect target{0, 0, width, height};
    std::vector<SDL_Rect> changed;
    const auto mark = [&](const SDL_Rect& box) {
        SDL_Rect clipped;
        if (SDL_IntersectRect(&box, &target, &clipped)) changed.push_back(clipped);
    };
    if (whole || !known_) {
        changed.push_back(target);
    } else {
        size_t j = 0;
        for (const Piece& piece : pieces) {
            const size_t end = std::min(last_.size(), j + kLookAhead);
            size_t k = j;
            while (k < end && last_[k].hash != piece.hash) ++k;
            if (k == end) {
                mark(piece.box);
                continue;
            }
            for (; j < k; ++j) mark(last_[j].box);
            j = k + 1;
        }
        for (; j < last_.size(); ++j) mark(last_[j].box);
        if (changed.size() > kMostJoined) {
            SDL_Rect all = changed.front();
            for (const SDL_Rect& r : changed) all = Union(all, r);
            changed.assign(1, all);
        }
        Join(changed);
    }
    last_.swap(pieces);
    pieces.clear();
    known_ = true;
    return changed;
}

}  // namespace engine
