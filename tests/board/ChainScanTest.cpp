/*
 * Paints runs of red into a quiet 5 by 5 board and checks what one call of PronadjiLance() makes
 * of them. The call marks the taken pieces, numbers them, puts special pieces in place, adds the
 * points and sets the flags for the next step; the taken pieces leave the board only when Settle()
 * runs frames afterwards. The table drives ChainScan through boards with runs, while the
 * ChainScanQuiet tests cover boards where nothing may be taken and what a second scan sees.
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

struct ScanCase {
    const char* name;
    std::vector<Paint> paint;
    // Taken pieces are still in this dump, since the scan only marks them; what differs from the
    // painted board is the special a run leaves behind.
    std::vector<std::string> board;    // after the scan
    std::vector<std::string> orders;   // chain orders after the scan
    std::vector<std::string> settled;  // after the chain members have gone; empty: not looked at
    // An ordinary piece gives 10, and so does the cell that turns into a special: four in a row
    // make 40. The column with a bomb in it makes 80, three pieces at 10 and 50 for the bomb.
    int score;
    // One credit leaves it at 2. The L is credited twice and leaves it at 3, its second credit
    // being doubled: 140, then 280.
    int comboMultiplier;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of the
// bytes of the struct.
void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

// The unpainted cells hold no red, so the painted pieces alone decide the runs. A cell that turns
// into a special is skipped in the numbering: in a row of four the third cell becomes RV and the
// others are 00, 01 and 02. If the third cell already holds a bomb, the bomb is taken and the
// fourth cell gets the stripe. In the T the row is numbered first, 00 and 01, then the column from
// the bottom, 02 to 04, without the crossing.
const ScanCase kCases[] = {
    {"ThreeInARowGoInRunListOrder",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RR RR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", ".. .. .. OR PR"},
     30,
     2},
    {"FourInARowLeaveAColumnStripeOnTheThirdCell",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RR RV RR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 .. 02 .."},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", ".. .. RV .. PR"},
     40,
     2},
    {"FourInAColumnPassTheStripeOnPastABomb",
     {{0, 0, "RR"}, {0, 1, "RR"}, {0, 2, "RB"}, {0, 3, "RR"}},
     {"OR PR BR GR YR", "RH YR OR PR BR", "RB BR GR YR OR", "RR OR PR BR GR", "RR GR YR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", "02 .. .. .. ..", "01 .. .. .. ..", "00 .. .. .. .."},
     {},
     80,
     2},
    {"FiveInARowLeaveAColourBombOnTheThirdCell",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RR"}, {4, 0, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RR WS RR RR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 .. 02 03"},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", ".. .. WS .. .."},
     50,
     2},
    // The run list holds the columns from (0,0), (0,1), (0,2), then the rows from (1,0), (2,0): the
    // row from (1,0) pairs with the column from (0,0), and again with the one from (0,2).
    {"LOfThreeAndThreeMakesABombCreditedTwice",
     {{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {0, 1, "RR"}, {0, 2, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "RR BR GR YR OR", "RR OR PR BR GR", "RB RR RR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", "03 .. .. .. ..", "02 .. .. .. ..", ".. 00 01 .. .."},
     {},
     140 + 280,
     3},
    {"TOfThreeAndFourMakesAColourBombAtTheCrossing",
     {{0, 2, "RR"}, {1, 2, "RR"}, {2, 2, "RR"}, {1, 0, "RR"}, {1, 1, "RR"}, {1, 3, "RR"}},
     {"OR PR BR GR YR", "GR RR OR PR BR", "RR WS RR YR OR", "YR RR PR BR GR", "BR RR YR OR PR"},
     {".. .. .. .. ..", ".. 04 .. .. ..", "00 .. 01 .. ..", ".. 03 .. .. ..", ".. 02 .. .. .."},
     {"OR PR BR GR YR", "GR .. OR PR BR", ".. WS .. YR OR", "YR .. PR BR GR", "BR .. YR OR PR"},
     250,
     2},
    {"IceJoinsARunAndStaysUnfrozen",
     {{0, 0, "RR"}, {1, 0, "RF"}, {2, 0, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR RF RR OR PR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", "00 01 02 .. .."},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", ".. RR .. OR PR"},
     30,
     2},
    {"AColourBombEndsARun",
     {{0, 0, "RR"}, {1, 0, "WS"}, {2, 0, "RR"}, {3, 0, "RR"}, {4, 0, "RR"}},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR WS RR RR RR"},
     {".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. ..", ".. .. 00 01 02"},
     {"OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "RR WS .. .. .."},
     30,
     2},
};

// The parameter is mixed in beside the fixture, so the same fixture can also serve the plain tests
// under ChainScanQuiet.
class ChainScan : public BoardEffectsFixture, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ChainScan, LeavesItsSpecialsChainOrdersAndPoints) {
    const ScanCase& c = GetParam();
    InGameManager* root = Board(Painted(c.paint));
    ASSERT_NE(root, nullptr);
    // The counter and the two flags start at values the scan has to change, so the checks below
    // show that it really resets them.
    root->popuniTabluBezPoteza = 7;
    root->proveriLance = true;
    GemScript::moveEnd = true;
    root->PronadjiLance();
    EXPECT_EQ(root->BoardDump(), Lines(c.board));
    EXPECT_EQ(Orders(*root), Lines(c.orders));
    EXPECT_EQ(InGameManager::score, c.score);
    // This is the first scan on a fresh board, so the points of the turn and the whole score are
    // the same.
    EXPECT_EQ(root->pointsInTurn, c.score);
    EXPECT_EQ(root->comboMultiplier, c.comboMultiplier);
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_FALSE(root->proveriLance);
    EXPECT_FALSE(GemScript::moveEnd);
    EXPECT_EQ(root->popuniTabluBezPoteza, 0);
    // The board after the scan and the chain orders have been checked by now; such a case leaves
    // out only the removal.
    if (c.settled.empty()) return;
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines(c.settled));
}

INSTANTIATE_TEST_SUITE_P(Board, ChainScan, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ChainScanQuiet = BoardEffectsFixture;

TEST_F(ChainScanQuiet, ABoardWithoutARunChangesNothingButTheScanFlags) {
    InGameManager* root = Board(quiet_board::kRows);
    ASSERT_NE(root, nullptr);
    root->popuniTabluBezPoteza = 7;
    root->proveriLance = true;
    GemScript::moveEnd = true;
    root->PronadjiLance();
    EXPECT_EQ(root->BoardDump(), Lines(quiet_board::kRows));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(InGameManager::score, 0);
    // Without a run no holes will appear, so this flag stays down, although the scan's own two
    // flags are cleared as usual.
    EXPECT_FALSE(root->proveriRupe);
    EXPECT_FALSE(root->proveriLance);
    EXPECT_FALSE(GemScript::moveEnd);
    // The counter goes back to 0 only when a run is taken; here it keeps the 7 set above.
    EXPECT_EQ(root->popuniTabluBezPoteza, 7);
}

TEST_F(ChainScanQuiet, PiecesAlreadyTakenOrClearedStartAndExtendNoRun) {
    InGameManager* root = Board(Painted({{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}, {3, 0, "RR"}}));
    ASSERT_NE(root, nullptr);
    // With column 1 already taken and column 3 cleared, the reds left in columns 0 and 2 are not
    // neighbours, so there are no three in a row.
    At(*root, 1, 0).vecProverena = true;
    At(*root, 3, 0).markedForDestroy = true;
    root->PronadjiLance();
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_FALSE(root->proveriRupe);
}

// The scan keeps its per-cell tables from one call to the next: a run a cell was in before must
// not make it a run member after its neighbours have changed.
TEST_F(ChainScanQuiet, ARunOfAnEarlierScanLeavesNothingBehind) {
    InGameManager* root = Board(Painted({{0, 0, "RR"}, {1, 0, "RR"}, {2, 0, "RR"}}));
    ASSERT_NE(root, nullptr);
    // Pieces made in this move are seen as a run but not taken.
    for (int c = 0; c < 3; ++c) At(*root, c, 0).dontDestroyThisTurn = true;
    // The first scan sees the row of three and fills its tables with it, but takes nothing because
    // of the flags set above.
    root->PronadjiLance();
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    // With the flags lifted, a leftover of the first scan would now show up as taken pieces in row
    // 0.
    for (int c = 0; c < 3; ++c) At(*root, c, 0).dontDestroyThisTurn = false;
    // Green in column 0 leaves two reds in row 0, too few for a run, while the new column at the
    // right edge gives the second scan a real one. Only that column may carry numbers, 00 to 02
    // from the bottom.
    ASSERT_TRUE(root->PaintCell(0, 0, 'G', 'R'));
    for (int r = 0; r < 3; ++r) ASSERT_TRUE(root->PaintCell(4, r, 'R', 'R'));
    root->PronadjiLance();
    EXPECT_EQ(Orders(*root),
              Lines({".. .. .. .. ..", ".. .. .. .. ..", ".. .. .. .. 02", ".. .. .. .. 01", ".. .. .. .. 00"}));
}

}  // namespace
