/*
 * Drags one special piece onto another on a five by five board and checks two moments: the board
 * right after the pair's clear, and the board once all has come to rest. A test paints its layout
 * and calls Swap, which plays the drag frame by frame and returns the dump of the first moment.
 * Swap also leaves the state dump of that moment, the frame count and whether a second wipe was
 * seen in the fixture's fields, so the checks on them must come after it. Layouts are written top
 * row first while cells count rows from the bottom, so (2, 1) is the middle of the fourth line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/levelflow/GameSceneFixture.h"

namespace {

// Swaps of two specials played by a drag on the level scene: the board once the pair's clear is
// over, just before the first refill, and the settled board after the whole move.
class SpecialSwaps : public GameSceneFixture {
protected:
    // The red board loaded here is a placeholder that Swap paints over. A failed load is fatal in
    // SetUp, so the test body is then not run and root is not used.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_NE(Load(3, 3, Table(5, std::vector<std::string>(5, "RRRRR"))), nullptr);
    }

    // Drags from the first cell onto the second, then plays until the move has settled (at most
    // `bound` frames); returns the board dump of the first frame that ends with a refill due and
    // nothing moving.
    std::string Swap(const std::vector<std::string>& board, int c1, int r1, int c2, int r2, int bound = 900) {
        // An empty string comes back if no such frame is seen, which then fails the comparison
        // with the expected rows.
        Paint(board);
        Play("", 2);
        EXPECT_TRUE(InGameManager::potezDozvoljen);
        // Script times are absolute frame numbers, so the drag is set for the frame after the
        // current one.
        const int64_t f = engine::Time::frameCount + 1;
        Play("at " + std::to_string(f) + " drag cell " + std::to_string(c1) + " " + std::to_string(r1) + " cell " +
                 std::to_string(c2) + " " + std::to_string(r2) + "\n",
             3);
        std::string cleared;
        for (frames = 0; frames < bound && !(InGameManager::potezDozvoljen && Settled()); ++frames) {
            Play("", 1);
            // Testing for an empty dump keeps the first match: later refills of the same move meet
            // this condition too and must not replace it.
            if (cleared.empty() && InGameManager::brojLopticaKojeSeKrecu.empty() && root->proveriRupe) {
                cleared = root->BoardDump();
                clearedState = root->StateDump();
            }
            // Gathered over the frames because the flag is down again once the move is over.
            sawSecondWipe = sawSecondWipe || InGameManager::destroyAgain;
        }
        return cleared;
    }

    // Pending bombs count as unrest, so the pause between the two blasts of a bomb pair is not
    // taken for the end. Whether a move is allowed is not part of this; Swap tests that as well.
    bool Settled() const {
        return InGameManager::brojLopticaKojeSeKrecu.empty() && !root->proveriRupe && !root->proveriLance &&
               !root->proveriLanceSmall && root->aktivneBombe == 0;
    }

    // Stepping by two keeps pairs from overlapping: ".. YR .." gives 2.
    static long Holes(const std::string& dump) {
        long holes = 0;
        for (size_t at = dump.find(".."); at != std::string::npos; at = dump.find("..", at + 2)) ++holes;
        return holes;
    }

    bool NoKindLeft(GemTypeEnum kind) const {
        for (int c = 0; c < root->brojKolona; ++c)
            for (int r = 0; r < root->brojVrsta; ++r)
                if (const GemScript* piece = At(c, r); piece && piece->tipLoptice.gemType == kind) return false;
        return true;
    }

    // Equals the bound when the board never settled; the frames of the drag itself are not
    // counted.
    int frames = 0;
    bool sawSecondWipe = false;
    std::string clearedState;
};

TEST_F(SpecialSwaps, StripedPieceOntoABombClearsThreeColumnsAndThreeRows) {
    const std::string cleared = Swap(
        {
            "YR OR PR YR OR",
            "OR PR YR OR PR",
            "PR YR RV PR YR",
            "YR OR BB YR OR",
            "OR PR YR OR PR",
        },
        2, 2, 2, 1);
    // The cleared cross is centred on (2, 2), where the bomb lands after the swap: columns 1 to 3
    // and rows 1 to 3 go, leaving the four corners.
    EXPECT_EQ(cleared, Rows({
                           "YR .. .. .. OR",
                           ".. .. .. .. ..",
                           ".. .. .. .. ..",
                           ".. .. .. .. ..",
                           "OR .. .. .. PR",
                       }));
    EXPECT_TRUE(Settled()) << "after " << frames << " frames";
    EXPECT_EQ(Holes(root->BoardDump()), 0);
}

TEST_F(SpecialSwaps, TwoStripedPiecesClearTheRowAndTheColumnOfTheSecondCell) {
    const std::string cleared = Swap(
        {
            "YR OR PR YR OR",
            "OR PR YR OR PR",
            "PR RH GV PR YR",
            "YR OR PR YR OR",
            "OR PR YR OR PR",
        },
        1, 2, 2, 2);
    EXPECT_EQ(cleared, Rows({
                           "YR OR .. YR OR",
                           "OR PR .. OR PR",
                           ".. .. .. .. ..",
                           "YR OR .. YR OR",
                           "OR PR .. OR PR",
                       }));
    EXPECT_TRUE(Settled()) << "after " << frames << " frames";
}

TEST_F(SpecialSwaps, TwoBombsExplodeOnceStayFallAndExplodeAgain) {
    const std::string cleared = Swap(
        {
            "YR OR PR YR OR",
            "OR PR YR OR PR",
            "PR YR RB PR YR",
            "YR OR BB YR OR",
            "OR PR YR OR PR",
        },
        2, 2, 2, 1);
    // The first stage takes the whole square around them and leaves the two bombs.
    EXPECT_EQ(cleared, Rows({
                           ".. .. .. .. ..",
                           ".. .. .. .. ..",
                           ".. .. BB .. ..",
                           ".. .. RB .. ..",
                           ".. .. .. .. ..",
                       }));
    // Both bombs are still waiting at this moment, so the count must be back at zero by the end.
    EXPECT_EQ(StateValue(clearedState, "aktivneBombe"), "2");
    EXPECT_TRUE(Settled()) << "after " << frames << " frames";
    EXPECT_TRUE(InGameManager::potezDozvoljen);
    EXPECT_EQ(root->aktivneBombe, 0);
}

TEST_F(SpecialSwaps, ColourBombOntoABombWipesItsColourThenASecondColourAfterTheRefill) {
    // The dump is not compared here; the call is made for the state and flags it leaves behind.
    Swap(
        {
            "YR OR PR YR OR",
            "OR PR YR OR PR",
            "PR YR WS PR YR",
            "YR OR GB YR OR",
            "OR PR YR OR PR",
        },
        2, 2, 2, 1);
    EXPECT_TRUE(sawSecondWipe);
    EXPECT_EQ(StateValue(clearedState, "destroyAgain"), "true");
    EXPECT_EQ(StateValue(clearedState, "destroyedBoja"), "Green");
    EXPECT_FALSE(InGameManager::destroyAgain);
    EXPECT_TRUE(Settled()) << "after " << frames << " frames";
    EXPECT_TRUE(NoKindLeft(GemTypeEnum::SpecialSuper));
    EXPECT_TRUE(InGameManager::potezDozvoljen);
}

}  // namespace
