#include "engine/sdl/BatchPieces.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

using namespace engine;

namespace {

// Two batches: pieces 0-2 (a row of three quads), then piece 3 on its own far below.
BatchPieces Pieces() {
    BatchPieces pieces;
    pieces.Add(0, 6, {0, 0, 10, 10});
    pieces.Add(6, 6, {20, 0, 10, 10});
    pieces.Add(12, 3, {40, 0, 10, 10});
    pieces.Add(15, 6, {0, 80, 10, 10});
    return pieces;
}

// Index i of the frame is 100 + i, so that an index read is told from a place.
std::vector<int> IndicesOf(int first, int count) {
    std::vector<int> run(static_cast<size_t>(count));
    std::iota(run.begin(), run.end(), 100 + first);
    return run;
}

std::vector<int> Indices() { return IndicesOf(0, 21); }

TEST(BatchPiecesTest, AClipPicksThePiecesOfItsBatchThatMeetIt) {
    struct Case {
        const char* what;
        size_t first, end;
        SDL_Rect clip;
        bool picked;  // false: every piece meets the clip, the batch goes whole
        std::vector<int> indices;
    };
    const std::vector<Case> cases = {
        {"the clip covers the batch", 0, 3, {0, 0, 60, 20}, false, {}},
        {"the clip meets the middle piece", 0, 3, {22, 2, 4, 4}, true, IndicesOf(6, 6)},
        {"the clip meets the last piece", 0, 3, {45, 0, 5, 5}, true, IndicesOf(12, 3)},
        {"a clip that meets none sends nothing", 0, 3, {5, 12, 40, 1}, true, {}},
        {"a clip over two keeps their order", 0, 3, {5, 5, 20, 2}, true, IndicesOf(0, 12)},
        {"only the batch's own pieces are looked at", 0, 3, {0, 0, 100, 100}, false, {}},
        {"a piece of another batch is left out", 3, 4, {0, 0, 60, 20}, true, {}},
        {"an edge shared with the clip is not a meeting", 0, 3, {10, 0, 10, 10}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchPieces pieces = Pieces();
        const std::vector<int> indices = Indices();
        std::vector<int> out = {-1};
        EXPECT_EQ(pieces.InClip(c.first, c.end, indices.data(), c.clip, out), c.picked);
        if (c.picked)
            EXPECT_EQ(out, c.indices);
        else
            EXPECT_EQ(out, std::vector<int>{-1});
    }
}

}  // namespace
