#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/levelflow/GameSceneFixture.h"

namespace {

// Moves played by a drag on the level scene whose swapped pair is judged by its runs: the board
// once the pair's chain members have gone, just before the first refill, with the points credited.
class ChainMoves : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_NE(Load(3, 3, Table(5, std::vector<std::string>(5, "RRRRR"))), nullptr);
    }

    // Drags from the first cell onto the second and plays until a refill is due with nothing
    // moving; returns that board, and notes the frame at which each cell was emptied.
    std::string Swap(const std::vector<std::string>& board, int c1, int r1, int c2, int r2) {
        Paint(board);
        Play("", 2);
        EXPECT_TRUE(InGameManager::potezDozvoljen);
        const int64_t start = engine::Time::frameCount + 1;
        const std::string drag = "at " + std::to_string(start) + " drag cell " + std::to_string(c1) + " " +
                                 std::to_string(r1) + " cell " + std::to_string(c2) + " " + std::to_string(r2) + "\n" +
                                 "at " + std::to_string(start + 3) + " dump state\n";
        swapState = Block(Play(drag, 4), "state", start + 3);
        for (int frame = 0; frame < 200; ++frame) {
            Play("", 1);
            for (int c = 0; c < root->brojKolona; ++c)
                for (int r = 0; r < root->brojVrsta; ++r)
                    if (!At(c, r) && !emptiedAt.count({c, r})) emptiedAt[{c, r}] = engine::Time::frameCount;
            if (InGameManager::brojLopticaKojeSeKrecu.empty() && root->proveriRupe) {
                state = root->StateDump();
                return root->BoardDump();
            }
        }
        return "";
    }

    // Frames between the first emptied cell and each cell, as "c:r+n".
    std::string Leaving() const {
        int64_t first = INT64_MAX;
        for (const auto& [cell, frame] : emptiedAt) first = std::min(first, frame);
        std::string text;
        for (const auto& [cell, frame] : emptiedAt)
            text += std::to_string(cell.first) + ":" + std::to_string(cell.second) + "+" +
                    std::to_string(frame - first) + " ";
        return text;
    }

    std::map<std::pair<int, int>, int64_t> emptiedAt;
    std::string swapState;
    std::string state;
};

TEST_F(ChainMoves, ARunOfFourMadeDownAColumnLeavesAColumnStripeOnTheSwappedCell) {
    const std::string cleared = Swap(
        {
            "YR OR PR YR OR",
            "OR PR YR OR PR",
            "PR YR OR PR YR",
            "YR OR RR YR OR",
            "RR RR OR RR PR",
        },
        2, 1, 2, 0);
    EXPECT_EQ(cleared, Rows({
                           "YR OR PR YR OR",
                           "OR PR YR OR PR",
                           "PR YR OR PR YR",
                           "YR OR OR YR OR",
                           ".. .. RV .. PR",
                       }));
    // Orders 0, 1 and 2 from the left leave three frames apart.
    EXPECT_EQ(Leaving(), "0:0+0 1:0+3 3:0+6 ");
    EXPECT_EQ(StateValue(swapState, "proveriLanceSmall"), "true");
    EXPECT_EQ(StateValue(state, "score"), "40");
    EXPECT_EQ(StateValue(state, "pointsInTurn"), "40");
    EXPECT_EQ(StateValue(state, "comboMultiplier"), "2");
    EXPECT_EQ(StateValue(state, "proveriLanceSmall"), "false");
}

TEST_F(ChainMoves, AnLCornerDraggedInLeavesABombAndCreditsTheCornerTwice) {
    const std::string cleared = Swap(
        {
            "YR OR RR YR OR",
            "OR PR RR OR PR",
            "PR RR OR RR RR",
            "YR OR PR YR OR",
            "OR PR YR OR PR",
        },
        1, 2, 2, 2);
    EXPECT_EQ(cleared, Rows({
                           "YR OR .. YR OR",
                           "OR PR .. OR PR",
                           "PR OR RB .. ..",
                           "YR OR PR YR OR",
                           "OR PR YR OR PR",
                       }));
    EXPECT_EQ(Leaving(), "2:3+6 2:4+9 3:2+0 4:2+3 ");
    EXPECT_EQ(StateValue(state, "score"), "140");
    EXPECT_EQ(StateValue(state, "comboMultiplier"), "2");
}

}  // namespace
