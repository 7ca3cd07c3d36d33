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

// What joining two rectangles adds to the area drawn.
int64_t JoinCost(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// Joins rectangles that overlap or lie so near that one costs little more than two, then the
// cheapest pairs until few enough are left. The costs of all pairs are kept in a table, so that a
// join computes only those of the joined rectangle again.
void Join(std::vector<SDL_Rect>& rects) {
    size_t n = rects.size();
    const size_t stride = n;
    std::vector<int64_t> cost(n * n, 0);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) cost[a * stride + b] = JoinCost(rects[a], rects[b]);
    // Rows and columns of the table by the rectangles' places in `rects`.
    std::vector<size_t> slot(n);
    for (size_t i = 0; i < n; ++i) slot[i] = i;
    const auto at = [&](size_t a, size_t b) { return cost[slot[a] * stride + slot[b]]; };
    for (;;) {
        size_t bestA = 0, bestB = 0;
        int64_t bestCost = INT64_MAX;
        for (size_t a = 0; a < n; ++a)
            for (size_t b = a + 1; b < n; ++b)
                if (const int64_t c = at(a, b); c < bestCost) {
                    bestCost = c;
                    bestA = a;
                    bestB = b;
                }
        if (bestCost == INT64_MAX) return;
        if (bestCost > 0 && n <= FrameDamage::kMostRects) return;
        rects[bestA] = Union(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestB));
        slot.erase(slot.begin() + static_cast<ptrdiff_t>(bestB));
        --n;
        // The table is read with the lower place first.
        for (size_t other = 0; other < n; ++other) {
            if (other == bestA) continue;
            const size_t lo = std::min(other, bestA), hi = std::max(other, bestA);
            cost[slot[lo] * stride + slot[hi]] = JoinCost(rects[lo], rects[hi]);
        }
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
