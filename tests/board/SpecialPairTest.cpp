/*
 * Checks what happens when two special pieces are swapped into each other: which cells are taken,
 * in what chain order, and what is left afterwards. Each test draws a board as text, with the top
 * row first and cell (0, 0) at the bottom left, and passes two cells to ResolveSpecialPair through
 * Resolve. Orders then shows the chain numbers given out, with two dots for a cell that got none.
 * The pieces leave the board only later, through Step or Settle, so flags and orders are read
 * before those calls and the board dump after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "tests/board/BoardEffectsFixture.h"

namespace {

using SpecialPair = BoardEffectsFixture;

// A missing effect object counts as not playing, so a false result doesn't prove that the object
// exists.
bool Playing(const char* name) {
    engine::GameObject* holder = engine::GameObject::Find(name);
    return holder && holder->GetComponent<engine::ParticleSystem>()->isPlaying();
}

// Resolves the pair as the swap leaves it: the first cell, then the cell the drag ended on.
bool Resolve(InGameManager& root, int c1, int r1, int c2, int r2) {
    const InGameManager::Cell first{static_cast<float>(c1), static_cast<float>(r1)};
    const InGameManager::Cell second{static_cast<float>(c2), static_cast<float>(r2)};
    return root.ResolveSpecialPair(first, second, root.PieceAt(c1, r1)->tipLoptice, root.PieceAt(c2, r2)->tipLoptice);
}

// The counter climbs each column from the bottom and moves on to the right. It doesn't advance on
// cells that are passed over, so the numbers have no gaps: column 0 gets 00 to 02, column 1 skips
// LD and gets 03 to 05, and column 2 gets 06 and 07.
TEST_F(SpecialPair, TwoColourBombsTakeTheWholeBoardButDeadCellsAndItemsInColumnOrder) {
    InGameManager* root = Board({
        "L2 GR BF",
        "GR LD BR",
        "RR BR LA",
        "WS WS GR",
    });
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(Resolve(*root, 0, 0, 1, 0));
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 05 ..",
                                 "02 .. 07",
                                 "01 04 ..",
                                 "00 03 06",
                             }));
    EXPECT_TRUE(At(*root, 0, 0).superRegularDestroy);
    EXPECT_TRUE(At(*root, 1, 0).superRegularDestroy);
    EXPECT_TRUE(At(*root, 2, 2).ubijaCrna);
    // Neither of these top cells gets an order, but they differ in what follows: the stone is
    // still a stone here and goes during Settle, while the BF piece has become a regular one and
    // stays on the board as BR.
    EXPECT_EQ(At(*root, 0, 3).tipLoptice.gemType, GemTypeEnum::Stone);
    EXPECT_EQ(At(*root, 2, 3).tipLoptice.gemType, GemTypeEnum::Regular);
    // The stone's last layer goes with the hit of its cleared neighbour.
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. .. BR",
                                     ".. LD ..",
                                     ".. .. LA",
                                     ".. .. ..",
                                 }));
}

// The two cells are given in swap order, so the same board can be resolved with the colour bomb
// first or second.
struct PartnerCase {
    const char* name;
    int c1, r1, c2, r2;
    std::vector<std::string> orders;
};

class ColourBombWithRegular : public BoardEffectsFixture, public testing::WithParamInterface<PartnerCase> {};

// The bomb itself has order 00 both times. When it is in the first cell, the reds are counted from
// 01; when it is in the second, they start at 00, so the first red shares its number with the
// bomb.
TEST_P(ColourBombWithRegular, TakesThePartnersColourFromOrderOneOrZero) {
    InGameManager* root = Board({
        "RR BR RR",
        "WS RR GR",
    });
    ASSERT_NE(root, nullptr);
    const PartnerCase& c = GetParam();
    ASSERT_TRUE(Resolve(*root, c.c1, c.r1, c.c2, c.r2));
    EXPECT_EQ(Orders(*root), Lines(c.orders));
    EXPECT_FALSE(InGameManager::destroyAgain);
}

// The generator's result becomes part of the test name, so the case names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(SpecialPair, ColourBombWithRegular,
                         testing::Values(PartnerCase{"BombInTheFirstCell", 0, 0, 1, 0, {"01 .. 03", "00 02 .."}},
                                         PartnerCase{"BombInTheSecondCell", 1, 0, 0, 0, {"00 .. 02", "00 01 .."}}),
                         [](const testing::TestParamInfo<PartnerCase>& info) { return std::string(info.param.name); });

// A colour bomb that meets a magic breaker (a swap accepted before a reshuffle or refill changed
// the pair) sweeps black: stones and dead cells share it, never leave, and must stay out.
TEST_F(SpecialPair, ColourBombWithAColourlessPartnerLeavesStonesAndDeadCellsAndTheBoardComesToRest) {
    InGameManager* root = Board({
        "L1 LD LY",
        "WS LY LM",
    });
    ASSERT_NE(root, nullptr);
    // The bomb takes 00 and the two LY cells 01 and 02, while LM gets no order and is still there
    // at the end.
    ASSERT_TRUE(Resolve(*root, 0, 0, 1, 0));
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. 02",
                                 "00 01 ..",
                             }));
    // A cell that was swept but can't leave would keep the board moving, so the bound on Settle is
    // what catches an endless chain.
    EXPECT_LT(Settle(), 400) << "the moving list never emptied";
    // The stone's one layer goes with the hit of its cleared neighbour, as ever.
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. LD ..",
                                     ".. .. LM",
                                 }));
}

TEST_F(SpecialPair, ColourBombWithABombRemovesTheBombAndAsksForASecondWipe) {
    InGameManager* root = Board({
        "BR RR BR",
        "WS BB GR",
    });
    ASSERT_NE(root, nullptr);
    // The flag is static, so it is cleared here to make sure that the true value below comes from
    // this pair.
    InGameManager::destroyAgain = false;
    // This reference is used only up to the Step call, which takes the bomb off the board.
    GemScript& bomb = At(*root, 1, 0);
    // A bomb waiting for its second explosion: it goes without one.
    bomb.bombCounter = 0;
    // The count has to match the one bomb on the board, because resolving the pair takes it down
    // to 0.
    root->aktivneBombe = 1;
    ASSERT_TRUE(Resolve(*root, 0, 0, 1, 0));
    EXPECT_TRUE(bomb.markedForDestroy);
    EXPECT_TRUE(InGameManager::destroyAgain);
    EXPECT_EQ(InGameManager::destroyedBoja, GemColorEnum::Blue);
    EXPECT_EQ(root->aktivneBombe, 0);
    // The bomb is marked but has no chain order. The colour bomb takes 00 and the two blue regular
    // pieces 01 and 02.
    EXPECT_EQ(Orders(*root), Lines({
                                 "01 .. 02",
                                 "00 .. ..",
                             }));
    // One step removes the marked bomb alone; the pieces with chain orders are still standing.
    Step();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "BR RR BR",
                                     "WS .. GR",
                                 }));
}

// The cleared area is centred on the bomb's cell (0, 1): rows 0 to 2 and columns -1 to 1, of which
// column -1 is off the board. A centre on the striped piece at (1, 1) would have taken column 2 as
// well, but the GR at (2, 3) survives.
TEST_F(SpecialPair, StripedPieceAndBombAtTheLeftEdgeClearThreeRowsAndTwoColumns) {
    InGameManager* root = Board({
        "GR BR GR BR",
        "BR GR YR GR",
        "RB RH BR GR",
        "GR BR GR BR",
    });
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(Resolve(*root, 0, 1, 1, 1));
    EXPECT_TRUE(At(*root, 0, 1).markedForDestroy);
    EXPECT_EQ(Orders(*root), Lines({
                                 "01 01 .. ..",
                                 "00 00 00 01",
                                 ".. 00 01 02",
                                 "00 00 00 01",
                             }));
    EXPECT_TRUE(Playing("Efekti bljesak vertikala1"));
    // Two of the three vertical effects play, matching the two columns that are on the board.
    EXPECT_FALSE(Playing("Efekti bljesak vertikala2"));
    EXPECT_TRUE(Playing("Efekti bljesak vertikala3"));
    EXPECT_TRUE(Playing("Efekti bljesak horizontala1"));
    EXPECT_TRUE(Playing("Efekti bljesak horizontala2"));
    EXPECT_TRUE(Playing("Efekti bljesak horizontala3"));
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. .. GR BR",
                                     ".. .. .. ..",
                                     ".. .. .. ..",
                                     ".. .. .. ..",
                                 }));
}

// The square reaches two cells each way from the first cell (0, 1): columns 0 to 2 and rows 0 to 3
// once cut to the board. Centred on (0, 0) it would have stopped at row 2. The cells share order
// 01 instead of being counted.
TEST_F(SpecialPair, TwoBombsInACornerTakeTheSquareInsideTheBoard) {
    InGameManager* root = Board({
        "GR BR GR BR",
        "BR GR YR GR",
        "RB BR GR BR",
        "BB GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(Resolve(*root, 0, 1, 0, 0));
    EXPECT_EQ(Orders(*root), Lines({
                                 "01 01 01 ..",
                                 "01 01 01 ..",
                                 "01 01 01 ..",
                                 "01 01 01 ..",
                             }));
    // The two bombs carry this flag although they have an order like the rest of the square; an
    // ordinary piece inside it does not.
    EXPECT_TRUE(At(*root, 0, 1).dontDestroyThisTurn);
    EXPECT_TRUE(At(*root, 0, 0).dontDestroyThisTurn);
    EXPECT_FALSE(At(*root, 1, 1).dontDestroyThisTurn);
    EXPECT_TRUE(engine::Log::Contains("1111"));
}

TEST_F(SpecialPair, TwoStripedPiecesVanishAndClearACrossThroughTheSecondCell) {
    InGameManager* root = Board({
        "GR BR GR",
        "RH BV YR",
        "GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(Resolve(*root, 0, 1, 1, 1));
    // The cross is row 1 and column 1. The two striped pieces get no order, which leaves three arm
    // cells, all with 00.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 00 ..",
                                 ".. .. 00",
                                 ".. 00 ..",
                             }));
    EXPECT_TRUE(engine::Log::Contains("###"));
    // After one step both striped pieces are gone while the arm cells still hold theirs.
    Step();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR",
                                     ".. .. YR",
                                     "GR BR GR",
                                 }));
}

// The three calls share one board, so the empty list and the blank orders at the end show that no
// refused pair left a trace.
TEST_F(SpecialPair, OtherPairsAreLeftToTheRuns) {
    InGameManager* root = Board({
        "RH RR GB",
        "RR BR RR",
    });
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(Resolve(*root, 0, 1, 1, 1));  // striped and regular
    EXPECT_FALSE(Resolve(*root, 2, 1, 2, 0));  // bomb and regular
    EXPECT_FALSE(Resolve(*root, 0, 0, 1, 0));  // two regular pieces
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(Orders(*root), Lines({".. .. ..", ".. .. .."}));
}

}  // namespace
