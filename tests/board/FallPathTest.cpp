/*
 * Checks how an empty cell finds the piece that will fill it, and how the route is written and
 * turned into movement points. FindPathToFall3 returns the route as text, source first, with
 * "column:row" elements joined by "|"; "NemaLoptice" stands in for the row of a new piece,
 * "teleport" precedes an exit cell, and "DEADEND" means that nothing can arrive. FallRoute builds
 * such text step by step, CheckDirection reads the way across the last teleporter, and Waypoints
 * turns the elements into points. Row 0 is the bottom row, although boards are written top row
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/FallRoute.h"
#include "tests/board/RefillFixture.h"

namespace {

struct PathCase {
    const char* name;
    std::vector<std::string> board;        // top row first
    // Three characters per cell: "NNN" for none, "a" with a number for an entry, and "b" with the
    // same number for the exit it feeds.
    std::vector<std::string> teleporters;  // top row first, or none
    // Every cell emptied before the search. The cell asked about, in the next field, has to be
    // listed here too.
    std::vector<std::pair<int, int>> holes;
    std::pair<int, int> hole;
    // The hole itself is not added at the end; a last element equal to the hole comes from a new
    // piece or a teleporter exit.
    std::string path;
};

class FallPath : public RefillFixture, public testing::WithParamInterface<PathCase> {};

TEST_P(FallPath, GivesThePathStringOfTheHole) {
    const PathCase& c = GetParam();
    InGameManager* root = Build(Board(c.board, c.teleporters));
    ASSERT_NE(root, nullptr);
    // The board is built full and emptied afterwards. Cleared cells and "M" cells are both looked
    // through, so a hole under either one searches further up.
    for (const auto& [x, y] : c.holes) Clear(*root, x, y);
    // A route is the route of the cell above plus that cell. With (1,0), (1,1) and (1,2) empty
    // under a piece at (1,3), the hole at (1,2) gets "1:3", (1,1) adds "1:2" and (1,0) adds "1:1".
    // In an empty column the top hole already yields "1:NemaLoptice|1:3", so the hole below it
    // adds "1:3" again.
    EXPECT_EQ(root->FindPathToFall3(c.hole.first, c.hole.second, 0), c.path);
}

// 20 rows of one column, the bottom one first in the list of holes below.
std::vector<std::string> Column(int rows) { return std::vector<std::string>(rows, "R"); }
// The upper bound is excluded: (0, 16) empties rows 0 to 15. The route from 0:16 down to 0:1 then
// has 16 elements, the longest one accepted; one more hole gives a dead end.
std::vector<std::pair<int, int>> ColumnHoles(int from, int to) {
    std::vector<std::pair<int, int>> holes;
    for (int r = from; r < to; ++r) holes.push_back({0, r});
    return holes;
}

// Exit "b01" at the top of column 2, fed by the entry "a01" at the bottom of column 0.
const std::vector<std::string> kCornerLink = {"NNNNNNb01", "NNNNNNNNN", "a01NNNNNN"};
// Exit "b01" in the middle of column 2, fed by the same entry.
const std::vector<std::string> kMiddleLink = {"NNNNNNNNN", "NNNNNNb01", "a01NNNNNN"};
// A loop: the top of column 0 is fed from its own bottom.
const std::vector<std::string> kColumnLoop = {"b01NNN", "NNNNNN", "a01NNN"};

// Below a blocked cell the route enters that cell from the right neighbour, or from the left if
// the right one is missing or blocked. An exit cell takes from its entry, and a blocked entry
// gives a dead end even in the top row, with no new piece instead. An empty entry passes on its
// own source, so "0:1|teleport|2:2" does not name 0:0. In the loop, the search meets the exit
// (0,2) a second time and turns to its neighbour (1,2) rather than teleporting again.
INSTANTIATE_TEST_SUITE_P(
    Routes, FallPath,
    testing::Values(
        PathCase{"TopRowHoleIsANewPiece", {"RRR", "RRR", "RRR"}, {}, {{1, 2}}, {1, 2}, "1:NemaLoptice|1:2"},
        PathCase{"SourceDirectlyAbove", {"RRR", "RRR", "RRR"}, {}, {{1, 0}}, {1, 0}, "1:1"},
        PathCase{"EveryEmptyCellOnceThenTheCellAbove",
                 {"RRR", "RRR", "RRR", "RRR"},
                 {},
                 {{1, 0}, {1, 1}, {1, 2}},
                 {1, 0},
                 "1:3|1:2|1:1"},
        PathCase{"EmptyColumnAboveRepeatsTheTopCell",
                 {"RRR", "RRR", "RRR", "RRR"},
                 {},
                 {{1, 1}, {1, 2}, {1, 3}},
                 {1, 1},
                 "1:NemaLoptice|1:3|1:3|1:2"},
        PathCase{"UnderAStoneFromTheRight", {"RRR", "R1R", "RRR"}, {}, {{1, 0}}, {1, 0}, "2:1|1:1"},
        PathCase{"UnderAStoneInTheLastColumnFromTheLeft", {"RRR", "RR2", "RRR"}, {}, {{2, 0}}, {2, 0}, "1:1|2:1"},
        PathCase{"UnderAStoneBesideAStoneFromTheLeft", {"RRR", "R11", "RRR"}, {}, {{1, 0}}, {1, 0}, "0:1|1:1"},
        PathCase{"UnderAStoneBesideAnEmptyColumnFromANewPiece",
                 {"RRR", "RDR", "RRR"},
                 {},
                 {{1, 0}, {2, 1}, {2, 2}},
                 {1, 0},
                 "2:NemaLoptice|2:2|2:2|2:1|1:1"},
        PathCase{"ThroughAPassThroughCell", {"RRR", "RMR", "RRR"}, {}, {{1, 0}}, {1, 0}, "1:2|1:1"},
        PathCase{"UnderAPassThroughCellInTheTopRow", {"RMR", "RRR"}, {}, {{1, 0}}, {1, 0}, "1:NemaLoptice|1:1|1:1"},
        PathCase{"BlockedOnEverySideIsADeadEnd", {"RDR", "D1D", "RRR"}, {}, {{1, 0}}, {1, 0}, "DEADEND"},
        PathCase{"SixteenStepsStillReach",
                 Column(20),
                 {},
                 ColumnHoles(0, 16),
                 {0, 0},
                 "0:16|0:15|0:14|0:13|0:12|0:11|0:10|0:9|0:8|0:7|0:6|0:5|0:4|0:3|0:2|0:1"},
        PathCase{"SeventeenStepsAreADeadEnd", Column(20), {}, ColumnHoles(0, 17), {0, 0}, "DEADEND"},
        PathCase{"KeyedTopCellThroughItsTeleporter",
                 {"RRR", "RRR", "RRR"},
                 kCornerLink,
                 {{2, 2}},
                 {2, 2},
                 "0:0|teleport|2:2"},
        PathCase{"KeyedTopCellWithAnEmptyEntry",
                 {"RRR", "RRR", "RRR"},
                 kCornerLink,
                 {{2, 2}, {0, 0}},
                 {2, 2},
                 "0:1|teleport|2:2"},
        PathCase{"KeyedTopCellWithABlockedEntry", {"RRR", "RRR", "1RR"}, kCornerLink, {{2, 2}}, {2, 2}, "DEADEND"},
        PathCase{"BelowAnEmptyKeyedCell",
                 {"RRR", "RRR", "RRR"},
                 kCornerLink,
                 {{2, 2}, {2, 1}},
                 {2, 1},
                 "0:0|teleport|2:2|2:2"},
        PathCase{
            "UnderAStoneInTheExitCellFromTheLeft", {"RR1", "RRR", "RRR"}, kCornerLink, {{2, 1}}, {2, 1}, "1:2|2:2"},
        PathCase{"UnderAStoneAKeyedCellTakesItsTeleporter",
                 {"RR1", "RRR", "RRR"},
                 kMiddleLink,
                 {{2, 1}},
                 {2, 1},
                 "0:0|teleport|2:1"},
        PathCase{"ALoopPassesItsExitOnce",
                 {"RR", "RR", "RR"},
                 kColumnLoop,
                 {{0, 0}, {0, 1}, {0, 2}},
                 {0, 2},
                 "1:2|0:2|0:1|teleport|0:2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RefillFixture, APieceMarkedForRemovalIsAnEmptyCell) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}));
    ASSERT_NE(root, nullptr);
    Clear(*root, 1, 0);
    // The piece object is still in place; the mark alone makes its cell count as empty, so the
    // route reaches past it to (1,2).
    root->PieceAt(1, 1)->markedForDestroy = true;
    EXPECT_FALSE(root->proveriPozicijuUMatrici(1, 1));
    EXPECT_TRUE(root->proveriPozicijuUMatrici(1, 2));
    // Column 3 lies outside a board of three columns, and the answer is false, as for an empty
    // cell.
    EXPECT_FALSE(root->proveriPozicijuUMatrici(3, 0));
    EXPECT_EQ(root->FindPathToFall3(1, 0, 0), "1:2|1:1");
}

struct DirectionCase {
    const char* name;
    FallRoute route;
    // True when the exit column is greater than the column of the element before the teleporter;
    // equal columns give false.
    bool rightwards;
};

class Direction : public testing::TestWithParam<DirectionCase> {};

TEST_P(Direction, ComparesTheColumnsAroundTheLastTeleporter) {
    EXPECT_EQ(InGameManager::CheckDirection(GetParam().route), GetParam().rightwards) << GetParam().route.Text();
}

// In LastOfTwo the first teleporter leads right, from column 2 to 3, and the second left, from 3
// to 0; the second one decides.
INSTANTIATE_TEST_SUITE_P(
    Routes, Direction,
    testing::Values(DirectionCase{"LeftToRight", FallRoute::Source(1, 0).AppendTeleport(4, 8), true},
                    DirectionCase{"RightToLeft", FallRoute::Source(6, 0).AppendTeleport(4, 8), false},
                    DirectionCase{"LastOfTwo",
                                  FallRoute::Source(2, 5).AppendTeleport(3, 8).Append(3, 7).AppendTeleport(0, 8),
                                  false},
                    DirectionCase{"SameColumn", FallRoute::Source(4, 0).AppendTeleport(4, 8), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallRouteText, WritesThePathStringElements) {
    // NewPiece writes two elements, the marker and the top cell, so appending (5,8) afterwards
    // repeats it.
    EXPECT_EQ(FallRoute::NewPiece(5, 8).Append(5, 8).Append(5, 7).Text(), "5:NemaLoptice|5:8|5:8|5:7");
    EXPECT_EQ(FallRoute::Source(1, 0).AppendTeleport(4, 8).Text(), "1:0|teleport|4:8");
    EXPECT_EQ(FallRoute::DeadEnd().Append(3, 4).Text(), "DEADEND|3:4");
    // Appending does not revive a dead end, so a caller can keep adding cells and test deadEnd()
    // at the finish.
    EXPECT_TRUE(FallRoute::DeadEnd().Append(3, 4).deadEnd());
    EXPECT_EQ(FallRoute::Source(11, 19).Text(), "11:19");
}

struct WaypointCase {
    const char* name;
    FallRoute route;
    engine::Vector2 hole;
    std::vector<engine::Vector2> path;
};

class Waypoints : public testing::TestWithParam<WaypointCase> {};

TEST_P(Waypoints, OnePerElementAfterTheFirstThenTheHole) {
    // The starting point {9, 9} is absent from every expected path, which shows that old contents
    // are replaced and not extended.
    std::vector<engine::Vector2> path = {{9, 9}};
    GetParam().route.Waypoints(GetParam().hole, path);
    EXPECT_EQ(path, GetParam().path);
}

// For a new piece the cells are raised by one row, so 5:8, 5:8 and 5:7 become rows 9, 9 and 8,
// while the hole at row 6 stays as it is. A teleporter exit is negated, (4,8) to (-4,-8), which
// sets the jump apart from a normal step. A lone source has no element after the first, so just
// the hole remains.
INSTANTIATE_TEST_SUITE_P(Routes, Waypoints,
                         testing::Values(WaypointCase{"ExistingPiece",
                                                      FallRoute::Source(5, 4).Append(5, 3).Append(4, 3),
                                                      {4, 2},
                                                      {{5, 3}, {4, 3}, {4, 2}}},
                                         WaypointCase{"NewPieceOneRowHigher",
                                                      FallRoute::NewPiece(5, 8).Append(5, 8).Append(5, 7),
                                                      {5, 6},
                                                      {{5, 9}, {5, 9}, {5, 8}, {5, 6}}},
                                         WaypointCase{"TeleporterExitNegated",
                                                      FallRoute::Source(1, 0).AppendTeleport(4, 8).Append(4, 8),
                                                      {4, 7},
                                                      {{-4, -8}, {4, 8}, {4, 7}}},
                                         WaypointCase{"SourceAboveTheHole", FallRoute::Source(3, 5), {3, 4}, {{3, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

using TeleporterKeys = RefillFixture;

TEST_F(TeleporterKeys, JoinOneDigitCellsAndSeparateLongerOnes) {
    EXPECT_EQ(InGameManager::TeleporterKey(3, 8), "38");
    // Without the separator both (1,11) and (11,1) would give "111".
    EXPECT_EQ(InGameManager::TeleporterKey(1, 11), "1:11");
    EXPECT_EQ(InGameManager::TeleporterKey(11, 1), "11:1");
    EXPECT_NE(InGameManager::TeleporterKey(1, 11), InGameManager::TeleporterKey(11, 1));
}

// On a board of 12 columns and 12 rows the exit at (1, 11) and the cell (11, 1) would share
// the key "111": a hole at (11, 1) under a stone would be fed through the teleporter.
TEST_F(TeleporterKeys, ACellPastColumnNineIsNoExitOfAnotherCell) {
    std::vector<std::string> board(12, std::string(12, 'R'));
    // Rows are stored top first, so row 2 from the bottom has index 12 - 1 - 2 = 9.
    board[12 - 1 - 2][11] = '1';  // a stone at (11, 2)
    std::vector<std::string> layer(12, std::string(36, 'N'));
    // A cell's offset in its layer row is its column times 3: 3 for column 1, and 15 for column 5
    // below.
    layer[0].replace(3, 3, "b01");    // exit at (1, 11)
    layer[11].replace(15, 3, "a01");  // entry at (5, 0)
    InGameManager* root = Build(Board(board, layer));
    ASSERT_NE(root, nullptr);
    // Makes sure the link was read; without any teleporter the next path would be right for the
    // wrong reason.
    ASSERT_EQ(root->teleporteri->size(), 1u);
    Clear(*root, 11, 1);
    // Column 11 is the last one, so the stone above can be passed only from the left, through
    // (10,2). A shared key would start this route at 5:0.
    EXPECT_EQ(root->FindPathToFall3(11, 1, 0), "10:2|11:2");
    Clear(*root, 1, 11);
    EXPECT_EQ(root->FindPathToFall3(1, 11, 0), "5:0|teleport|1:11");
}

}  // namespace
