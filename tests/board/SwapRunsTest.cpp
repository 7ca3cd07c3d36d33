/*
 * Checks how PronadjiLanceSmall resolves the runs made by a swap: which special piece is left, the
 * chain order of the taken cells and the points. Each case paints a few cells over a board without
 * runs, in the state after the swap, and names the two swapped cells. One parameterised test makes
 * the call and compares the board, orders, score and flags. Taken pieces are still in the board
 * dump, because it is read before any step; only the orders show that they were taken.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/board/BoardEffectsFixture.h"
#include "tests/board/QuietBoard.h"

namespace {

using quiet_board::Paint;
using quiet_board::Painted;

// The board as it stands once both swapped pieces have landed: `first` is the pressed cell,
// now holding the other piece; `second` holds the dragged piece.
struct SwapCase {
    const char* name;
    // Each entry is a column, a row counted from the bottom, and the piece. Cells that aren't
    // painted keep the base board, whose pieces can complete a run: the BR at (1, 2) and the OR at
    // (1, 1) each do so in a case below.
    std::vector<Paint> paint;
    int first[2];
    int second[2];
    // Drawn with the top row first. The new special is already in its cell here, and that cell has
    // no chain order.
    std::vector<std::string> board;   // after the resolution
    std::vector<std::string> orders;  // chain orders after it
    // A plain run pays 10 a piece times the multiplier, so a first run of four gives 40. The same
    // run with a striped piece in it gives 80.
    int score;
    // Starts at 1 and goes up by one for each run credited, so 3 means two runs. An L or T counts
    // as one.
    int comboMultiplier;
};

void PrintTo(const SwapCase& c, std::ostream* out) { *out << c.name; }

// Several cases differ in one thing only. The two fives move the swapped cell to show that the
// colour bomb stays on the third cell, and the two plain fours turn the swap direction to turn the
// stripe. Where two runs are taken, the second pays double: three pieces give 30 x 2 = 60. In the
// case where the second cell's run goes first, the total would be 90 either way round, so only the
// orders prove the sequence. The diagonal case has a real run through its first cell, yet nothing
// is taken.
const SwapCase kCases[] = {
    {"FiveInARowPutTheColourBombOnTheThirdCell",
     {{0, 2, "RR"}, {1, 2, "RR"}, {2, 2, "RR"}, {3, 2, "RR"}, {4, 2, "RR"}, {2, 3, "GR"}},
     {2, 3},
     {2, 2},
     {"OR PR BR GR YR", "GR YR GR PR BR", "RR RR WS RR RR", "YR OR PR BR GR", "BR GR YR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", "00 01 .. 02 03", ".. .. .. .. ..", ".. .. .. .. .."},
     50,
     2},
    {"FiveInARowSwappedAtTheirEndStillUseTheThirdCell",
     {{0, 2, "RR"}, {1, 2, "RR"}, {2, 2, "RR"}, {3, 2, "RR"}, {4, 2, "RR"}, {4, 3, "OR"}},
     {4, 3},
     {4, 2},
     {"OR PR BR GR YR", "GR YR OR PR OR", "RR RR WS RR RR", "YR OR PR BR GR", "BR GR YR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", "00 01 .. 02 03", ".. .. .. .. ..", ".. .. .. .. .."},
     50,
     2},
    {"FourInARowAfterASwapAlongTheRowLeaveARowStripe",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RR"}, {4, 0, "OR"}},
     {4, 0},
     {3, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RR RR RH OR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."},
     40,
     2},
    {"FourInARowAfterASwapAlongTheColumnLeaveAColumnStripe",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RR"}, {2, 1, "YR"}},
     {2, 1},
     {2, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR YR BR GR", "RR RR RV RR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 .. 02 .."},
     40,
     2},
    {"AStripedSwappedCellIsTakenAndTheNextCellStriped",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RH"}, {3, 0, "RR"}, {2, 1, "YR"}},
     {2, 1},
     {2, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR YR BR GR", "RR RR RH RV PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."},
     80,
     2},
    // The striped piece ends its run: the stripe is handed on to the first cell of the next run
    // walked, the row through the pressed cell.
    {"AStripedLastCellHandsTheStripeToTheNextRun",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RH"}, {3, 1, "OR"}, {2, 1, "OR"}},
     {3, 1},
     {3, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OV OR OR GR", "RR RR RR RH PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. 04 05 ..", "00 01 02 03 .."},
     80 + 60,
     3},
    {"LWithItsCornerOnTheSwappedCellLeavesABomb",
     {{1, 2, "GR"}, {2, 2, "RR"}, {3, 2, "RR"}, {4, 2, "RR"}, {2, 3, "RR"}, {2, 4, "RR"}},
     {1, 2},
     {2, 2},
     {"OR PR RR GR YR", "GR YR RR PR BR", "PR GR RB RR RR", "YR OR PR BR GR", "BR GR YR OR PR"},
     {".. .. 03 .. ..", ".. .. 02 .. ..", ".. .. .. 00 01", ".. .. .. .. ..", ".. .. .. .. .."},
     140,
     2},
    {"TOfFiveAndThreeLeavesAColourBombOnTheSharedCell",
     {{0, 2, "RR"}, {1, 2, "RR"}, {2, 2, "RR"}, {3, 2, "RR"}, {4, 2, "RR"}, {2, 3, "RR"}, {2, 4, "RR"}, {2, 1, "GR"}},
     {2, 1},
     {2, 2},
     {"OR PR RR GR YR", "GR YR RR PR BR", "RR RR WS RR RR", "YR OR GR BR GR", "BR GR YR OR PR"},
     {".. .. 05 .. ..", ".. .. 04 .. ..", "00 01 .. 02 03", ".. .. .. .. ..", ".. .. .. .. .."},
     260,
     2},
    {"RunsThroughTheSecondCellGoFirst",
     {{1, 0, "BR"}, {2, 0, "RR"}, {3, 0, "RR"}, {4, 0, "RR"}, {1, 1, "BR"}},
     {1, 0},
     {2, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR BR PR BR GR", "BR BR RR RR RR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. 05 .. .. ..", ".. 04 .. .. ..", ".. 03 00 01 02"},
     30 + 60,
     3},
    {"AnLCornerOffTheSwappedCellsIsOnlyTheStraightRun",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {0, 1, "RR"}, {0, 2, "RR"}, {2, 1, "YR"}},
     {2, 1},
     {2, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "RR BR GR YR OR", "RR OR YR BR GR", "RR RR RR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."},
     30,
     2},
    {"NoRunTakesNothing",
     {},
     {0, 0},
     {1, 0},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "BR GR YR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. .."},
     0,
     1},
    {"DiagonalCellsResolveNothing",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}},
     {0, 0},
     {1, 1},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RR RR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. .."},
     0,
     1},
};

class SwapRuns : public BoardEffectsFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapRuns, LeaveTheirSpecialsChainOrdersAndPoints) {
    const SwapCase& c = GetParam();
    InGameManager* root = Board(Painted(c.paint));
    ASSERT_NE(root, nullptr);
    // Raised first so that the false value checked below must come from the call.
    root->proveriLanceSmall = true;
    // The argument order matters: the pressed cell comes first and the cell of the dragged piece
    // second, and runs through the second are handled before those through the first.
    root->PronadjiLanceSmall(CellAt(c.first[0], c.first[1]), CellAt(c.second[0], c.second[1]));
    EXPECT_EQ(root->BoardDump(), Lines(c.board));
    EXPECT_EQ(Orders(*root), Lines(c.orders));
    EXPECT_EQ(InGameManager::score, c.score);
    // Both totals start at zero and take the same credits, so one expected number serves for the
    // two.
    EXPECT_EQ(root->pointsInTurn, c.score);
    EXPECT_EQ(root->comboMultiplier, c.comboMultiplier);
    EXPECT_FALSE(root->proveriLanceSmall);
    // This flag is set even when nothing was taken, as the cases without a run and with diagonal
    // cells show.
    EXPECT_TRUE(root->proveriRupe);
}

// The case name becomes the test's suffix, so it may hold only letters and digits and must not
// repeat.
INSTANTIATE_TEST_SUITE_P(Board, SwapRuns, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using SwapRunsEmptyCell = BoardEffectsFixture;

// A cell without a piece stands in as a piece that matches nothing: the run through the other
// cell still counts.
TEST_F(SwapRunsEmptyCell, ResolvesTheRunThroughTheOtherCell) {
    // The empty cell lies right above the end of the red run, and the call below passes it as the
    // pressed cell.
    InGameManager* root = Board(Painted({{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {2, 1, ".."}}));
    ASSERT_NE(root, nullptr);
    root->PronadjiLanceSmall(CellAt(2, 1), CellAt(2, 0));
    // The three reds are numbered from the left as in an ordinary run, and the empty cell gets no
    // order.
    EXPECT_EQ(Orders(*root),
              Lines({".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."}));
    EXPECT_TRUE(root->proveriRupe);
}

}  // namespace
