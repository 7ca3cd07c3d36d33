#include "engine/sdl/FrameDamage.h"

#include <algorithm>

namespace engine {

namespace {

// How far ahead a piece is looked for among the last frame's before it counts as new.
constexpr size_t kLookAhead = 64;
// Past this many changed pieces they are drawn again as one rectangle.
constexpr size_t kMostJoined = 64;

int64_t Area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

// Both hold pixels: a change is kept only where it meets the target. Worked out here rather than
// by the library, whose call costs more than the sum on the many pairs a join weighs.
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// What joining two rectangles adds to the area drawn.
int64_t JoinCost(const SDL_Rect& a, const SDL_Rect& b) { return Area(Union(a, b)) - Area(a) - Area(b); }

// Joins rectangles that overlap or lie so near that one costs little more than two, then the
// cheapest pairs until few enough are left; among pairs of equal cost, the first in order. The
// costs of all pairs are kept in a table and each rectangle's cheapest later partner in a list,
// so that a join computes again only what the joined rectangle changed.
void Join(std::vector<SDL_Rect>& rects) {
    const size_t n = rects.size();
    std::vector<int64_t> cost(n * n, 0);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) cost[a * n + b] = JoinCost(rects[a], rects[b]);
    std::vector<char> alive(n, 1);  // bytes: read on every step of the scans
    struct Partner {
        int64_t cost = INT64_MAX;
        size_t with = 0;
    };
    std::vector<Partner> cheapest(n);
    const auto rescan = [&](size_t a) {
        Partner best;
        for (size_t b = a + 1; b < n; ++b)
            if (alive[b] && cost[a * n + b] < best.cost) best = {cost[a * n + b], b};
        cheapest[a] = best;
    };
    for (size_t a = 0; a < n; ++a) rescan(a);
    for (size_t left = n;;) {
        size_t bestA = n;
        Partner best;
        for (size_t a = 0; a < n; ++a)
            if (alive[a] && cheapest[a].cost < best.cost) best = cheapest[bestA = a];
        if (bestA == n) break;
        if (best.cost > 0 && left <= FrameDamage::kMostRects) break;
        const size_t bestB = best.with;
        rects[bestA] = Union(rects[bestA], rects[bestB]);
        alive[bestB] = 0;
        --left;
        for (size_t other = 0; other < n; ++other) {
            if (other == bestA || !alive[other]) continue;
            const size_t lo = std::min(other, bestA), hi = std::max(other, bestA);
            cost[lo * n + hi] = JoinCost(rects[lo], rects[hi]);
        }
        rescan(bestA);
        for (size_t a = 0; a < bestB; ++a) {
            if (!alive[a] || a == bestA) continue;
            const size_t with = cheapest[a].with;
            if (with == bestA || with == bestB)
                rescan(a);
            else if (a < bestA && (cost[a * n + bestA] < cheapest[a].cost ||
                                   (cost[a * n + bestA] == cheapest[a].cost && bestA < with)))
                cheapest[a] = {cost[a * n + bestA], bestA};
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i)
        if (alive[i]) rects[kept++] = rects[i];
    rects.resize(kept);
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
