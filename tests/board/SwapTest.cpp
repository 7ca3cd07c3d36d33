/*
 * Checks which swaps of two cells count as moves, and that a SwapGrid copied from the board gives
 * the same answers as the board. The parametrized test paints one small board per case, asks both
 * in both orders and then compares the board's text dump with the one taken before the questions.
 * The other test compares grid and board over a whole mixed board and a margin around it, then
 * changes the board and has the same grid read it again. Boards are written as rows of two-letter
 * cells, top row first, while cells are addressed from the bottom left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SwapGrid.h"
#include "engine/GameObject.h"
#include "tests/levelflow/GameSceneFixture.h"

using Cell = InGameManager::Cell;

namespace {

// A 5 x 5 board of dead cells: only the pieces a case paints can line up or move.
const std::vector<std::string> kDead(5, "LD LD LD LD LD");

// One row of the table. The name becomes the suffix of the generated test's name, so it must be
// unique and made of letters and digits. The order of a and b does not matter, since the test asks
// both ways.
struct SwapCase {
    const char* name;
    std::vector<std::string> board;  // top row (row 4) first
    Cell a, b;
    bool move;
};

// Starts from 25 dead cells and writes the given pieces over them; if a cell is listed twice, the
// later entry wins. Both coordinates must lie in 0 to 4, because they index the vectors directly.
std::vector<std::string> With(const std::vector<std::pair<Cell, const char*>>& pieces) {
    std::vector<std::vector<std::string>> cells(5, std::vector<std::string>(5, "LD"));
    // Text rows run from the top down and y runs upwards, hence the 4 - y: cell {1, 3} lands in
    // cells[1][1], the second row of the text.
    for (const auto& [cell, letters] : pieces) cells[4 - static_cast<int>(cell.y)][static_cast<int>(cell.x)] = letters;
    std::vector<std::string> rows;
    for (const auto& row : cells) {
        std::string line;
        // Two letters and one space per cell put the first letter of column col at index col * 3.
        // The test body relies on that spacing when it looks up a jumper's colour letter.
        for (const auto& cell : row) line += (line.empty() ? "" : " ") + cell;
        rows.push_back(line);
    }
    return rows;
}

class SwapValidity : public GameSceneFixture, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(SwapValidity, DecidesWhetherSwappingTwoCellsIsAMove) {
    const SwapCase& c = GetParam();
    // A full board has to be loaded first; the case's pieces are then painted over it.
    ASSERT_NE(Load(3, 1, Table(5, std::vector<std::string>(5, "RRRRR"))), nullptr);
    Paint(c.board);
    // A jumper keeps the colour its letter gives it, as one coloured by its goal would.
    for (int col = 0; col < 5; ++col)
        for (int row = 0; row < 5; ++row)
            if (GemScript* piece = At(col, row); piece && piece->tipLoptice.gemType == GemTypeEnum::Jumper)
                piece->tipLoptice.gemColor = static_cast<GemColorEnum>(
                    Gem::ConvertCharColorToNumber(c.board[4 - row][static_cast<size_t>(col) * 3]));
    // Taken after the painting and the jumper recolouring, so a difference at the end can only
    // come from the questions asked in between.
    const std::string before = root->BoardDump();
    EXPECT_EQ(root->checkLanac(c.a, c.b), c.move);
    EXPECT_EQ(root->checkLanac(c.b, c.a), c.move) << "the order of the two cells does not matter";
    // The grid copies the board when it is built, so it has to come after the last change to the
    // pieces.
    const SwapGrid grid(*root);
    EXPECT_EQ(grid.IsMove(c.a, c.b), c.move) << "a copy of the board answers as the board does";
    EXPECT_EQ(grid.IsMove(c.b, c.a), c.move);
    EXPECT_EQ(root->BoardDump(), before);
}

// A grid answers for every pair as the board it was taken from, cells off the board, empty and
// cleared ones included, and a grid taken after a change sees the change.
TEST_F(GameSceneFixture, SwapGridAgreesWithTheBoardForEveryPair) {
    ASSERT_NE(Load(3, 1, Table(3, {"RRRRR", "RRRRR", "RRRRR", "RRRRR", "RRRRR"})), nullptr);
    Paint({"RR BR LD RR WS", "BR RR RR GR BV", "RF BR RR LC RJ", "RR BR BH RR GR", "GR RR BR BR LY"});
    // The mark is set on the piece itself and is not part of the painted letters, so it has to
    // follow Paint.
    root->PieceAt(0, 0)->markedForDestroy = true;
    SwapGrid grid;  // read again after the change, in the room of the first reading
    // An ASSERT that fails in here leaves only the lambda; the test body goes on to its next
    // statement.
    const auto agreeEverywhere = [&](const char* when) {
        grid.Read(*root);
        // Running from -1 to 5 takes one cell beyond each edge of the 5 x 5 board. Each start cell
        // is paired with its right neighbour, its upper neighbour and the cell two to the right,
        // which is never adjacent: 7 * 7 * 3 = 147 pairs, with b reaching as far as 7.
        for (int x = -1; x <= 5; ++x)
            for (int y = -1; y <= 5; ++y)
                for (const Cell b : {Cell{x + 1.0f, y + 0.0f}, Cell{x + 0.0f, y + 1.0f}, Cell{x + 2.0f, y + 0.0f}}) {
                    const Cell a{static_cast<float>(x), static_cast<float>(y)};
                    ASSERT_EQ(grid.IsMove(a, b), root->checkLanac(a, b))
                        << when << ": " << a.x << ":" << a.y << " with " << b.x << ":" << b.y;
                }
    };
    agreeEverywhere("as painted");
    ASSERT_TRUE(root->PaintCell(1, 2, 'G', 'R'));
    // Together with the repainted cell this gives the second reading two kinds of change to pick
    // up: new letters and a new mark.
    root->PieceAt(2, 1)->markedForDestroy = true;
    agreeEverywhere("repainted");
}

// In RunAcrossTheLowerCell the red piece from {1, 2} drops to {1, 1} between reds at {0, 1} and
// {2, 1}, making three in a row. Most refusals keep such a ready line and change one thing, such
// as a frozen or stone partner, so the line alone cannot make the swap a move. The "WS" cases that
// succeed have no line at all: the pair itself is enough.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SwapValidity,
    ::testing::Values(
        SwapCase{"SameColourWithNoOtherLine", With({{{1, 2}, "RR"}, {{1, 1}, "RR"}}), {1, 2}, {1, 1}, false},
        SwapCase{"RunAcrossTheLowerCell",
                 With({{{1, 2}, "RR"}, {{1, 1}, "BR"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 true},
        SwapCase{"RunBelowTheLowerCell",
                 With({{{1, 3}, "RR"}, {{1, 2}, "BR"}, {{1, 1}, "RR"}, {{1, 0}, "RR"}}),
                 {1, 3},
                 {1, 2},
                 true},
        SwapCase{"RunAboveTheUpperCell",
                 With({{{1, 1}, "BR"}, {{1, 2}, "RR"}, {{1, 3}, "BR"}, {{1, 4}, "BR"}}),
                 {1, 1},
                 {1, 2},
                 true},
        SwapCase{"RunRightOfTheRightCell",
                 With({{{1, 2}, "RR"}, {{2, 2}, "BR"}, {{3, 2}, "RR"}, {{4, 2}, "RR"}}),
                 {1, 2},
                 {2, 2},
                 true},
        SwapCase{"RunAcrossTheLeftCell",
                 With({{{2, 2}, "RR"}, {{1, 2}, "BR"}, {{1, 3}, "RR"}, {{1, 1}, "RR"}}),
                 {2, 2},
                 {1, 2},
                 true},
        SwapCase{
            "OnlyOneNeighbourMatches", With({{{1, 2}, "RR"}, {{1, 1}, "BR"}, {{2, 1}, "RR"}}), {1, 2}, {1, 1}, false},
        SwapCase{"OneMatchAboveAndOneBelowMakeNoLine",
                 With({{{1, 2}, "RR"}, {{1, 1}, "BR"}, {{1, 3}, "BR"}, {{1, 0}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"DiagonalPair",
                 With({{{1, 2}, "RR"}, {{2, 1}, "BR"}, {{0, 1}, "RR"}, {{1, 1}, "RR"}}),
                 {1, 2},
                 {2, 1},
                 false},
        SwapCase{"DistantPair",
                 With({{{1, 3}, "RR"}, {{1, 1}, "BR"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 3},
                 {1, 1},
                 false},
        SwapCase{"ColourBombWithRegular", With({{{1, 2}, "WS"}, {{1, 1}, "BR"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithStriped", With({{{1, 2}, "WS"}, {{1, 1}, "BV"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithBomb", With({{{1, 2}, "WS"}, {{1, 1}, "BB"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithCountdownBomb", With({{{1, 2}, "WS"}, {{1, 1}, "BK"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithRocket", With({{{1, 2}, "WS"}, {{1, 1}, "BO"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithChameleon", With({{{1, 2}, "WS"}, {{1, 1}, "BL"}}), {1, 2}, {1, 1}, true},
        SwapCase{"TwoColourBombs", With({{{1, 2}, "WS"}, {{1, 1}, "WS"}}), {1, 2}, {1, 1}, true},
        SwapCase{"ColourBombWithJumper", With({{{1, 2}, "WS"}, {{1, 1}, "BJ"}}), {1, 2}, {1, 1}, false},
        SwapCase{"ColourBombWithMagicBreaker", With({{{1, 2}, "WS"}, {{1, 1}, "LY"}}), {1, 2}, {1, 1}, false},
        SwapCase{"ColourBombWithDropDown",
                 With({{{1, 2}, "WS"}, {{1, 1}, "LA"}, {{0, 2}, "RR"}, {{2, 2}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"StripedWithBomb", With({{{1, 2}, "RV"}, {{1, 1}, "BB"}}), {1, 2}, {1, 1}, true},
        SwapCase{"TwoStriped", With({{{1, 2}, "RH"}, {{2, 2}, "GV"}}), {1, 2}, {2, 2}, true},
        SwapCase{"JumperMakesNoLine",
                 With({{{1, 2}, "RJ"}, {{1, 1}, "BR"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"AJumperNeighbourIsNotCounted",
                 With({{{1, 2}, "RR"}, {{1, 1}, "BR"}, {{0, 1}, "RJ"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"AFrozenNeighbourOfTheColourCounts",
                 With({{{1, 2}, "RR"}, {{1, 1}, "BR"}, {{0, 1}, "RF"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 true},
        SwapCase{"AFrozenPieceNeverMoves",
                 With({{{1, 2}, "RR"}, {{1, 1}, "BF"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"AContagiousPieceNeverMoves",
                 With({{{1, 2}, "RR"}, {{1, 1}, "LC"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"AStoneNeverMoves",
                 With({{{1, 2}, "RR"}, {{1, 1}, "L2"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}),
                 {1, 2},
                 {1, 1},
                 false},
        SwapCase{"ADeadCellNeverMoves", With({{{1, 2}, "RR"}, {{0, 1}, "RR"}, {{2, 1}, "RR"}}), {1, 2}, {1, 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
