/*
 * Fires row, column and crossed beams on small painted boards and checks which pieces they take,
 * in what order, what they score and how their bursts fly. Board() paints the rows top first,
 * while a cell is given as column and row with row 0 at the bottom. A beam call marks its pieces
 * at once, which Orders() shows as chain numbers, but they leave the board only while Settle()
 * runs frames, so orders and speeds are read before it and the board dump after it. The ShapeTest
 * cases need no board and pass cell lists straight to CheckLOrT().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "tests/board/BoardEffectsFixture.h"

namespace {

using Beams = BoardEffectsFixture;
using Cell = InGameManager::Cell;

engine::ParticleSystem* Burst(const char* name) { return Extensions::Find<engine::ParticleSystem>(name); }
// The burst itself flies left or down and its child 0 flies right or up, so the two speeds tell
// how far each side of a beam reached. A missing burst is passed on as null.
engine::ParticleSystem* UpperHalf(const char* name) {
    engine::ParticleSystem* burst = Burst(name);
    return burst ? burst->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>() : nullptr;
}

// The striped piece that fires is already taken by its own removal.
void Firing(InGameManager& root, int c, int r) { root.PieceAt(c, r)->vecProverena = true; }

TEST_F(Beams, RowBeamFromTheLeftEdgeTakesTheRowOutwardsAndLeavesIt) {
    InGameManager* root = Board({
        "BR GR BR GR BR GR BR GR BR",
        "RH GR YR OR PR YR OR PR GR",
        "GR BR GR BR GR BR GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    root->DestroyHorizontal(CellAt(0, 1), 1, false);
    // Numbers grow with the distance from the origin: column 1 gets 00 and column 8 gets 07. The
    // origin gets none and is still there after Settle().
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. .. .. .. .. .. .. ..",
                                 ".. 00 01 02 03 04 05 06 07",
                                 ".. .. .. .. .. .. .. .. ..",
                             }));
    ASSERT_NE(Burst("Efekti bljesak horizontala1"), nullptr);
    EXPECT_TRUE(Burst("Efekti bljesak horizontala1")->isPlaying());
    EXPECT_EQ(Burst("Efekti bljesak horizontala1")->transform().position(), engine::Vector3(0, 1, 0));
    // Speed is 22.5 for each cell reached on that side. Left of column 0 there is no cell, hence
    // 0; to the right there are 8, hence 8 * 22.5 = 180.
    EXPECT_FLOAT_EQ(Burst("Efekti bljesak horizontala1")->startSpeed, 0);
    EXPECT_FLOAT_EQ(UpperHalf("Efekti bljesak horizontala1")->startSpeed, 180);
    // This has to be read before Settle(): At() dereferences the piece, and afterwards the cell is
    // empty.
    EXPECT_TRUE(At(*root, 3, 1).dontNotifyNeighbours);

    Settle();
    // Settle() also gives up after 400 frames, so the empty list shows that the pieces really
    // finished leaving.
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "BR GR BR GR BR GR BR GR BR",
                                     "RH .. .. .. .. .. .. .. ..",
                                     "GR BR GR BR GR BR GR BR GR",
                                 }));
}

TEST_F(Beams, MagicBreakerIsTakenAndStopsItsSideOfTheBeam) {
    InGameManager* root = Board({
        "GR BR GR BR GR BR GR",
        "BR GR RV OR LY YR OR",
        "GR BR GR BR GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    Firing(*root, 2, 1);
    root->DestroyHorizontal(CellAt(2, 1), 1, false);
    // Both sides count from 00 on their own. To the right the beam takes OR and then the breaker
    // LY in column 4, and YR and OR behind it stay.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. .. .. .. .. ..",
                                 "01 00 .. 00 01 .. ..",
                                 ".. .. .. .. .. .. ..",
                             }));
    // Columns 3 and 4 are reached on the right, the breaker's own cell included, and columns 1 and
    // 0 on the left: two cells each way.
    EXPECT_FLOAT_EQ(UpperHalf("Efekti bljesak horizontala1")->startSpeed, 22.5f * 2);
    EXPECT_FLOAT_EQ(Burst("Efekti bljesak horizontala1")->startSpeed, 22.5f * 2);

    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR BR GR BR GR",
                                     ".. .. RV .. .. YR OR",
                                     "GR BR GR BR GR BR GR",
                                 }));
}

TEST_F(Beams, ColumnBeamStopsAtAMagicBreakerBelowAndPassesDeadCells) {
    InGameManager* root = Board({
        "GR BR GR",
        "BR LD YR",
        "GR RV BR",
        "YR LY OR",
        "GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    Firing(*root, 1, 2);
    root->DestroyVertical(CellAt(1, 2), 2, true);
    // Upwards the dead cell in row 3 gets no number and uses none up, so the piece in row 4 is
    // still 00. Downwards the breaker in row 1 is taken, and the piece in row 0 is spared.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 00 ..",
                                 ".. .. ..",
                                 ".. .. ..",
                                 ".. 00 ..",
                                 ".. .. ..",
                             }));
    EXPECT_TRUE(Burst("Efekti bljesak vertikala2")->isPlaying());
    EXPECT_FALSE(Burst("Efekti bljesak vertikala1")->isPlaying());
    // The dead cell counts towards the reach though nothing is taken there: rows 3 and 4 make two
    // cells up, and row 1 makes one cell down.
    EXPECT_FLOAT_EQ(UpperHalf("Efekti bljesak vertikala2")->startSpeed, 22.5f * 2);
    EXPECT_FLOAT_EQ(Burst("Efekti bljesak vertikala2")->startSpeed, 22.5f * 1);
}

TEST_F(Beams, StonesLoseALayerIceBreaksAndItemsStayWhileTheBeamGoesOn) {
    InGameManager* root = Board({
        "GR BR GR BR GR BR",
        "RH L1 BF LA L3 GR",
        "BR GR BR GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    Firing(*root, 0, 1);
    root->DestroyHorizontal(CellAt(0, 1), 1, false);
    // The last stone layer makes the stone a chain member of its own; the beam counts only what it takes.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. .. .. .. ..",
                                 ".. 01 .. .. .. 00",
                                 ".. .. .. .. .. ..",
                             }));
    // The reach covers all five cells up to the right edge, although GR in the last one is the
    // only piece the beam itself takes.
    EXPECT_FLOAT_EQ(UpperHalf("Efekti bljesak horizontala1")->startSpeed, 22.5f * 5);
    // A row beam scores its origin's value, a striped piece's 50, whatever it takes.
    EXPECT_EQ(InGameManager::score, 50);
    Settle();
    // BF has lost its ice and stays as BR, L3 is down to L2, LA is unchanged, and L1 has gone with
    // its last layer.
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR BR GR BR",
                                     "RH .. BR LA L2 ..",
                                     "BR GR BR GR BR GR",
                                 }));
}

TEST_F(Beams, ColumnBeamScoresWhatItTakes) {
    InGameManager* root = Board({"GR", "BR", "GR", "BR", "GR", "BR", "GR", "BR", "RV"});
    ASSERT_NE(root, nullptr);
    Firing(*root, 0, 0);
    root->DestroyVertical(CellAt(0, 0), 1, false);
    // Unlike a row beam, a column beam adds up its pieces: eight ordinary ones at 10 each make 80,
    // and the origin is not counted.
    EXPECT_EQ(InGameManager::score, 80);
    EXPECT_EQ(root->comboMultiplier, 2);
}

TEST_F(Beams, CrossTakesEveryPieceOnceRowFirst) {
    InGameManager* root = Board({
        "GR BR RR BR GR",
        "BR GR YR OR BR",
        "RR PR BH YR RR",
        "GR BR OR BR GR",
        "BR GR RR GR BR",
    });
    ASSERT_NE(root, nullptr);
    root->DestroyHorizontalAndVertical(CellAt(2, 2), 1);
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. 01 .. ..",
                                 ".. .. 00 .. ..",
                                 "01 00 .. 00 01",
                                 ".. .. 00 .. ..",
                                 ".. .. 01 .. ..",
                             }));
    // Four pieces from the row and four from the column. Orders() would not show a piece listed
    // twice, or the origin listed as well; the count does.
    const int listed = static_cast<int>(InGameManager::brojLopticaKojeSeKrecu.size());
    EXPECT_EQ(listed, 8);
    EXPECT_TRUE(Burst("Efekti bljesak horizontala1")->isPlaying());
    EXPECT_TRUE(Burst("Efekti bljesak vertikala1")->isPlaying());
}

TEST_F(Beams, ColourBombInTheBeamWipesTheOriginColourOrTheNextColourLeft) {
    // No red is left but the firing piece itself: the wipe moves on to blue.
    InGameManager* root = Board(
        {
            "GR BR GR BR GR",
            "RH BR WS GR BR",
            "BR GR BR GR GR",
        },
        3);
    ASSERT_NE(root, nullptr);
    Firing(*root, 0, 1);
    root->DestroyHorizontal(CellAt(0, 1), 1, false);
    EXPECT_TRUE(At(*root, 2, 1).superRegularDestroy);
    // The wipe numbers the blue pieces from 00 itself, column by column from the left and upwards
    // in each: (0,0), (1,2), (2,0), (3,2), (4,1). The beam had already taken (1,1) as its 00, so
    // the wipe passes over it. The last cell of the row shows the wipe's 04, not the 03 the beam
    // would have given it.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 01 .. 03 ..",
                                 ".. 00 01 02 04",
                                 "00 .. 02 .. ..",
                             }));
}

TEST_F(Beams, ColourBombInTheBeamWipesTheOriginColour) {
    InGameManager* root = Board(
        {
            "GR RR GR BR GR",
            "BV BR WS GR RR",
            "BR GR RR GR GR",
        },
        3);
    ASSERT_NE(root, nullptr);
    Firing(*root, 0, 1);
    root->DestroyHorizontal(CellAt(0, 1), 1, false);
    // The origin is blue, so the wipe takes (0,0) as 00 and (3,2) as 01. The red piece at (4,1) is
    // not part of it and keeps the beam's 03; the other reds stay.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. .. 01 ..",
                                 ".. 00 01 02 03",
                                 "00 .. .. .. ..",
                             }));
}

TEST_F(Beams, BeamFromACellWithoutAPieceWipesADealtColourAndNoStones) {
    InGameManager* root = Board(
        {
            "L1 BR GR",
            "BR WS L3",
            "GR .. BR",
            "RR GR RR",
        },
        3);
    ASSERT_NE(root, nullptr);
    root->DestroyVertical(CellAt(1, 1), 1, true);
    // The column shows the beam, 00 and 01 upwards and 00 downwards. The wipe has chosen red and
    // takes the two corners of the bottom row as 00 and 01, while the blue pieces at (0,2) and
    // (2,1) stay.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 01 ..",
                                 ".. 00 ..",
                                 ".. .. ..",
                                 "00 00 01",
                             }));
    for (const auto& entry : InGameManager::brojLopticaKojeSeKrecu)
        EXPECT_NE(entry->tipLoptice.gemColor, GemColorEnum::Black);
}

TEST_F(Beams, BurstSystemByNumberAndNoneOutsideOneToThree) {
    InGameManager* root = Board({"GR BR GR", "BR GR BR", "GR BR GR"});
    ASSERT_NE(root, nullptr);
    root->PlayRowOrColumnBlast(CellAt(1, 2), 0, 2, false, 4);
    for (const char* name :
         {"Efekti bljesak horizontala1", "Efekti bljesak horizontala2", "Efekti bljesak horizontala3",
          "Efekti bljesak vertikala1", "Efekti bljesak vertikala2", "Efekti bljesak vertikala3"})
        EXPECT_FALSE(Burst(name)->isPlaying()) << name;
    // The 0 and 2 are the first and last column reached. From column 1 that is one cell each way,
    // so both halves get 22.5.
    root->PlayRowOrColumnBlast(CellAt(1, 2), 0, 2, true, 3);
    EXPECT_TRUE(Burst("Efekti bljesak horizontala3")->isPlaying());
    EXPECT_EQ(Burst("Efekti bljesak horizontala3")->transform().position(), engine::Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(Burst("Efekti bljesak horizontala3")->startSpeed, 22.5f);
    EXPECT_FLOAT_EQ(UpperHalf("Efekti bljesak horizontala3")->startSpeed, 22.5f);
}

struct ShapeCase {
    const char* name;
    std::vector<Cell> x;
    std::vector<Cell> y;
    // -42 means no shape. Otherwise it is the place of the shared cell in the row, counted from 0,
    // with 1000 added in the case whose column has four cells: 1 + 1000 = 1001. The rows here
    // start at column 0, so place and column number are the same.
    int expected;
};

class ShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, CheckLOrT) { EXPECT_EQ(InGameManager::CheckLOrT(GetParam().x, GetParam().y), GetParam().expected); }

// The two short cases do share the cell (1,0) and still give -42, because both runs need at least
// three cells.
INSTANTIATE_TEST_SUITE_P(
    Beams, ShapeTest,
    testing::Values(ShapeCase{"ShortRow", {{0, 0}, {1, 0}}, {{1, 0}, {1, 1}, {1, 2}}, -42},
                    ShapeCase{"ShortColumn", {{0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {1, 1}}, -42},
                    ShapeCase{"ThreeAndThreeAtTheEnd", {{0, 0}, {1, 0}, {2, 0}}, {{2, 0}, {2, 1}, {2, 2}}, 2},
                    ShapeCase{
                        "ThreeAndFourInTheMiddle", {{0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, 1001},
                    ShapeCase{"NoSharedCell", {{0, 0}, {1, 0}, {2, 0}}, {{3, 0}, {3, 1}, {3, 2}}, -42}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
