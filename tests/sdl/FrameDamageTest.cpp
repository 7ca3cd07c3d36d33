#include "engine/sdl/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

using Pieces = std::vector<FrameDamage::Piece>;

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool Covers(const std::vector<SDL_Rect>& rects, const SDL_Rect& box) {
    for (const SDL_Rect& r : rects) {
        SDL_Rect both;
        if (SDL_IntersectRect(&r, &box, &both) && Same(both, box)) return true;
    }
    return false;
}

// Three pieces: a background, a gem on it, a label partly over the gem.
Pieces Frame() { return {{1, {0, 0, 100, 100}}, {2, {10, 10, 20, 20}}, {3, {20, 20, 20, 20}}}; }

TEST(FrameDamageTest, TheFirstFrameAndAWholeOneAreDrawnOverTheTarget) {
    FrameDamage damage;
    Pieces pieces = Frame();
    std::vector<SDL_Rect> rects = damage.Next(pieces, 100, 100, false);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], {0, 0, 100, 100}));
    pieces = Frame();
    rects = damage.Next(pieces, 100, 100, true);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_TRUE(Same(rects[0], {0, 0, 100, 100}));
}

TEST(FrameDamageTest, OnlyWhereAPieceChangedIsDrawnAgain) {
    struct Case {
        const char* what;
        Pieces next;
        std::vector<SDL_Rect> mustCover;
    };
    const std::vector<Case> cases = {
        {"nothing changed", Frame(), {}},
        {"the gem moved",
         {{1, {0, 0, 100, 100}}, {4, {40, 10, 20, 20}}, {3, {20, 20, 20, 20}}},
         {{10, 10, 20, 20}, {40, 10, 20, 20}}},
        {"the label went", {{1, {0, 0, 100, 100}}, {2, {10, 10, 20, 20}}}, {{20, 20, 20, 20}}},
        {"a piece came",
         {{1, {0, 0, 100, 100}}, {2, {10, 10, 20, 20}}, {5, {80, 5, 5, 5}}, {3, {20, 20, 20, 20}}},
         {{80, 5, 5, 5}}},
        // The same pieces in another order cover the pixels where they overlap in another order.
        {"two swapped places",
         {{1, {0, 0, 100, 100}}, {3, {20, 20, 20, 20}}, {2, {10, 10, 20, 20}}},
         {{20, 20, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        Pieces first = Frame();
        damage.Next(first, 100, 100, false);
        Pieces next = c.next;
        const std::vector<SDL_Rect> rects = damage.Next(next, 100, 100, false);
        if (c.mustCover.empty()) {
            EXPECT_TRUE(rects.empty());
        }
        for (const SDL_Rect& box : c.mustCover) EXPECT_TRUE(Covers(rects, box));
        // The unchanged background is never drawn again whole.
        EXPECT_FALSE(Covers(rects, {0, 0, 100, 100}));
    }
}

TEST(FrameDamageTest, ManyChangesComeBackAsFewRectanglesInsideTheTarget) {
    FrameDamage damage;
    Pieces pieces;
    for (int i = 0; i < 30; ++i) pieces.push_back({static_cast<uint64_t>(i), {i * 7 % 90, i * 13 % 90, 8, 8}});
    damage.Next(pieces, 100, 100, false);
    Pieces moved;
    for (int i = 0; i < 30; ++i) moved.push_back({static_cast<uint64_t>(100 + i), {i * 7 % 90 + 5, i * 13 % 90, 8, 8}});
    moved.push_back({999, {95, 95, 20, 20}});  // partly outside
    const std::vector<SDL_Rect> rects = damage.Next(moved, 100, 100, false);
    EXPECT_LE(rects.size(), FrameDamage::kMostRects);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(Covers(rects, {i * 7 % 90 + 5, i * 13 % 90, 8, 8}));
    for (const SDL_Rect& r : rects) EXPECT_TRUE(Covers({{0, 0, 100, 100}}, r));
}

// The join done the plain way: over and over, the cheapest pair of all (the first in order among
// equals) becomes one, until few enough are left and none is free to join.
std::vector<SDL_Rect> PlainJoin(std::vector<SDL_Rect> rects) {
    const auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    for (;;) {
        size_t bestA = 0, bestB = 0;
        int64_t bestCost = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                SDL_Rect both;
                SDL_UnionRect(&rects[a], &rects[b], &both);
                if (const int64_t cost = area(both) - area(rects[a]) - area(rects[b]); cost < bestCost) {
                    bestCost = cost;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (bestCost == INT64_MAX || (bestCost > 0 && rects.size() <= FrameDamage::kMostRects)) return rects;
        SDL_UnionRect(&rects[bestA], &rects[bestB], &rects[bestA]);
        rects.erase(rects.begin() + static_cast<ptrdiff_t>(bestB));
    }
}

// The rectangles drawn again are those of the plain join, in the same order, whether the changes
// lie apart, overlap, or tie in cost (equal boxes on a grid).
TEST(FrameDamageTest, ChangesJoinAsThePlainJoinDoes) {
    struct Case {
        int count, stepX, stepY, size;
    };
    for (const Case c : {Case{20, 7, 13, 8}, Case{25, 10, 0, 6}, Case{30, 31, 17, 12}, Case{12, 3, 5, 40}}) {
        Pieces before, after;
        std::vector<SDL_Rect> changed;
        for (int i = 0; i < c.count; ++i) {
            const SDL_Rect old{i * c.stepX % 190, i * c.stepY % 190, c.size, c.size};
            const SDL_Rect now{(i * c.stepX + 37) % 190, (i * c.stepY + 11) % 190, c.size, c.size};
            before.push_back({static_cast<uint64_t>(i), old});
            after.push_back({static_cast<uint64_t>(1000 + i), now});
        }
        // Every piece is new: the new boxes count first, then the old ones.
        for (const auto& piece : after) changed.push_back(piece.box);
        for (const auto& piece : before) changed.push_back(piece.box);
        FrameDamage damage;
        damage.Next(before, 200, 200, false);
        const std::vector<SDL_Rect> rects = damage.Next(after, 200, 200, false);
        const std::vector<SDL_Rect> expected = PlainJoin(changed);
        ASSERT_EQ(rects.size(), expected.size()) << c.count;
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(Same(rects[i], expected[i])) << c.count << " " << i;
    }
}

}  // namespace
