/*
 * Runs the refill pass, PopuniTablu2, on small boards with chosen holes and checks where the
 * pieces go and what is drawn for new ones. A typical test empties cells, seeds Random, calls the
 * pass and reads starts, targets and routes from the moving list before stepping a frame. Seeding
 * again with the same number repeats the pass's draws, which give the board expected once Settle
 * has landed the pieces. Further tests cover pass counting on teleporter levels and bombs that are
 * set moving again or arrive after the end. The moving list and endOfGame are static, shared
 * between the level and the tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "tests/board/RefillFixture.h"

namespace {

// Indexed by the colour number that Random draws: Range(0, 4) gives 0 to 3, so R, B, G or Y. The
// letters must stay in the order of the game's colour numbers, or the boards expected from a draw
// come out wrong.
constexpr std::string_view kColourLetters = "RBGYOPWL";

using Refill = RefillFixture;

// Keeps the list's order, so a comparison also checks the order in which the pass listed the
// pieces. With targets set it reads the cells they head for, otherwise the cells they start from.
std::vector<engine::Vector2> PieceCells(const std::vector<engine::Ref<GemScript>>& pieces, bool targets) {
    std::vector<engine::Vector2> cells;
    cells.reserve(pieces.size());
    for (const auto& piece : pieces) cells.push_back(targets ? piece->targetPolozajUmatrici : piece->polozajUmatrici);
    return cells;
}

TEST_F(Refill, AnEmptiedColumnGetsNewPiecesStackedAboveTheBoardInHoleOrder) {
    InGameManager* root = Build(Board(std::vector<std::string>(9, "RRR")));
    ASSERT_NE(root, nullptr);
    // Seven holes, rows 2 to 8, need seven new pieces. They start in rows 9 to 15, the lowest
    // start going to the lowest hole, so no piece has to pass another.
    for (int r = 2; r < 9; ++r) Clear(*root, 1, r);
    const std::string before = root->StateDump();
    engine::Random::InitState(11);
    root->PopuniTablu2();

    const auto& moving = InGameManager::brojLopticaKojeSeKrecu;
    ASSERT_EQ(moving.size(), 7u);
    EXPECT_EQ(PieceCells(moving, false),
              (std::vector<engine::Vector2>{{1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {1, 14}, {1, 15}}));
    EXPECT_EQ(PieceCells(moving, true),
              (std::vector<engine::Vector2>{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}}));
    // "1:NemaLoptice|1:8|1:8|1:7|1:6|1:5|1:4|1:3" for the lowest hole, one row higher each.
    EXPECT_EQ(moving[0]->Path,
              (std::vector<engine::Vector2>{{1, 9}, {1, 9}, {1, 8}, {1, 7}, {1, 6}, {1, 5}, {1, 4}, {1, 2}}));
    // The lowest piece's first two route cells are both (1, 9), which gives no direction; the
    // topmost goes from row 9 to row 8, hence (0, -1).
    EXPECT_EQ(moving[0]->smerKretanja, engine::Vector2(0, 0));
    EXPECT_EQ(moving[6]->Path, (std::vector<engine::Vector2>{{1, 9}, {1, 8}}));
    EXPECT_EQ(moving[6]->smerKretanja, engine::Vector2(0, -1));
    for (const auto& piece : moving) {
        EXPECT_TRUE(piece->krecemSe);
        EXPECT_FLOAT_EQ(piece->brzinaKretanja, 13.2f);
        EXPECT_EQ(piece->transform().position(), engine::Vector3(piece->polozajUmatrici));
    }
    EXPECT_TRUE(GemScript::moveEnd);
    EXPECT_EQ(root->overTable, std::vector<int>(3, 0));
    EXPECT_EQ(
        root->StateDump(),
        StateWith(before, {{"proveriLance", "true"}, {"checkForMoves", "true"}, {"brojLopticaKojeSeKrecu", "7"}}));

    std::vector<std::string> expected = Lines(root->BoardDump());
    engine::Random::InitState(11);
    for (int r = 2; r < 9; ++r)
        expected[8 - r].replace(3, 2, std::string{kColourLetters[engine::Random::Range(0, 4)], 'R'});
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(root->BoardDump(), BoardText(expected));
}

// The stone at (1, 1) shuts the hole at (1, 0) off from above, so the P at (2, 1) is routed
// sideways and then down. That opens (2, 1) for the Y from (2, 2), and the new piece is needed
// only at the top of column 2.
TEST_F(Refill, AHoleUnderAStoneIsFilledFromTheRightAndTheRightColumnFromAbove) {
    InGameManager* root = Build(Board({"RRR", "R1R", "RRR"}));
    ASSERT_NE(root, nullptr);
    Paint(*root, {"GR BR YR", "RR .. PR", "BR OR RR"});
    Clear(*root, 1, 0);
    engine::Random::InitState(5);
    root->PopuniTablu2();

    const auto& moving = InGameManager::brojLopticaKojeSeKrecu;
    ASSERT_EQ(moving.size(), 3u);
    EXPECT_EQ(moving[0]->Path, (std::vector<engine::Vector2>{{1, 1}, {1, 0}}));  // "2:1|1:1"
    EXPECT_EQ(moving[0]->smerKretanja, engine::Vector2(-1, 0));
    EXPECT_EQ(moving[1]->Path, (std::vector<engine::Vector2>{{2, 1}}));  // "2:2"
    EXPECT_EQ(moving[2]->polozajUmatrici, engine::Vector2(2, 3));
    EXPECT_EQ(moving[2]->Path, (std::vector<engine::Vector2>{{2, 3}, {2, 2}}));  // "2:NemaLoptice|2:2"
    // Before any frame is stepped the three target cells read as empty: a moving piece is not in
    // the dump until it lands.
    EXPECT_EQ(root->BoardDump(), BoardText({"GR BR ..", "RR L1 ..", "BR .. RR"}));

    engine::Random::InitState(5);
    const char drawn = kColourLetters[engine::Random::Range(0, 4)];
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(root->BoardDump(), BoardText({"GR BR " + std::string{drawn, 'R'}, "RR L1 YR", "BR PR RR"}));
}

TEST_F(Refill, DeadEndsAndBlockingSourcesLeaveTheirHolesEmpty) {
    InGameManager* root = Build(Board({"RDR", "D1D", "RRR"}));
    ASSERT_NE(root, nullptr);
    // The stone is above this hole and the cells on both sides of the stone are marked D, so no
    // route leads to it.
    Clear(*root, 1, 0);
    const std::string board = root->BoardDump();
    root->PopuniTablu2();
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_EQ(root->BoardDump(), board);
    EXPECT_TRUE(root->proveriLance);
    EXPECT_TRUE(root->checkForMoves);
}

// Exit at the top of column 2, fed by the bottom of column 0; the fill order is column 1 whole,
// then column 2 from the bottom and on through the entry up column 0.
const std::vector<std::string> kCornerLink = {"NNNNNNb01", "NNNNNNNNN", "a01NNNNNN"};

TEST_F(Refill, ATeleporterLevelFillsInChainOrderAndCountsItsPasses) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}, kCornerLink));
    ASSERT_NE(root, nullptr);
    using Chain = std::vector<engine::Vector2>;
    ASSERT_EQ(root->_teleportList,
              (std::vector<Chain>{{{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}, {0, 0}, {0, 1}, {0, 2}}}));
    Paint(*root, {"GR BR ..", "YR RR RR", "PR RR RR"});
    Clear(*root, 2, 2);
    const std::string before = root->StateDump();
    engine::Random::InitState(3);
    root->PopuniTablu2();

    const auto& moving = InGameManager::brojLopticaKojeSeKrecu;
    ASSERT_EQ(moving.size(), 4u);
    // The route writes the jump through the link as (-2, -2), followed by the exit cell (2, 2).
    // Column 0 then closes up behind the P: (0, 1) goes to (0, 0), (0, 2) to (0, 1), and one new
    // piece enters from row 3.
    EXPECT_EQ(moving[0]->Path, (std::vector<engine::Vector2>{{-2, -2}, {2, 2}}));  // "0:0|teleport|2:2"
    EXPECT_EQ(moving[0]->smerKretanja, engine::Vector2(-1, -1));
    EXPECT_EQ(moving[1]->Path, (std::vector<engine::Vector2>{{0, 0}}));
    EXPECT_EQ(moving[2]->Path, (std::vector<engine::Vector2>{{0, 1}}));
    EXPECT_EQ(moving[3]->polozajUmatrici, engine::Vector2(0, 3));
    EXPECT_EQ(root->StateDump(), StateWith(before, {{"proveriRupe", "true"},
                                                    {"proveriLance", "true"},
                                                    {"checkForMoves", "true"},
                                                    {"brojLopticaKojeSeKrecu", "4"},
                                                    {"popuniTabluBezPoteza", "1"},
                                                    {"everyOther", "true"}}));

    engine::Random::InitState(3);
    const char drawn = kColourLetters[engine::Random::Range(0, 4)];
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(root->BoardDump(), BoardText({std::string{drawn, 'R'} + " BR PR", "GR RR RR", "YR RR RR"}));

    // The second pass of the pair asks for no other; a pass after the level has ended is not counted.
    root->PopuniTablu2();
    // The controller is still, so the request left by the first pass can only have been cleared by
    // this one.
    EXPECT_FALSE(root->proveriRupe);
    EXPECT_FALSE(root->everyOther);
    EXPECT_EQ(root->popuniTabluBezPoteza, 2);
    InGameManager::endOfGame = true;
    root->PopuniTablu2();
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_EQ(root->popuniTabluBezPoteza, 2);
}

// The level's frame step runs the passes: the twentieth pass without a player action asks for
// one more, and that one fails the level by the loop instead of running.
struct LoopCase {
    const char* name;
    std::vector<std::string> teleporters;
    bool fails;
};

class RefillLoop : public RefillFixture, public testing::WithParamInterface<LoopCase> {};

TEST_P(RefillLoop, TheTwentiethPassFailsOnlyATeleporterLevel) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}, GetParam().teleporters), false);
    ASSERT_NE(root, nullptr);
    Paint(*root, {"GR BR YR", "YR RR GR", "PR OR RR"});
    ASSERT_GT(Settle(), 0);
    Step(5);
    ASSERT_FALSE(InGameManager::endOfGame);
    // One short of the limit: the next pass makes 20 on a teleporter level, while a plain level
    // does not count it and stays at 19.
    root->popuniTabluBezPoteza = 19;
    Clear(*root, 2, 2);
    root->proveriRupe = true;
    Step();
    EXPECT_EQ(root->popuniTabluBezPoteza, GetParam().fails ? 20 : 19);
    EXPECT_EQ(root->proveriRupe, GetParam().fails);
    ASSERT_GT(Settle(), 0);
    // The request left by the twentieth pass is taken up here, once nothing moves, and ends the
    // level.
    Step();
    EXPECT_EQ(root->killedByLoop, GetParam().fails);
    EXPECT_EQ(InGameManager::endOfGame, GetParam().fails);
    // Static, so it outlives root unless it is put back.
    InGameManager::endOfGame = false;
}

INSTANTIATE_TEST_SUITE_P(Levels, RefillLoop,
                         testing::Values(LoopCase{"Teleporters", kCornerLink, true}, LoopCase{"Plain", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Refill, APassWhileRestartingOnlyCountsOnATeleporterLevel) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}, kCornerLink));
    ASSERT_NE(root, nullptr);
    Clear(*root, 2, 2);
    root->restarting = true;
    const std::string board = root->BoardDump();
    // The later dump may differ from this one only in the pass counter, which shows that no piece
    // was set moving and no scan was asked for.
    const std::string state = root->StateDump();
    root->PopuniTablu2();
    EXPECT_EQ(root->BoardDump(), board);
    EXPECT_EQ(root->StateDump(), StateWith(state, {{"popuniTabluBezPoteza", "1"}}));
    EXPECT_FALSE(GemScript::moveEnd);
}

TEST_F(Refill, ADueSecondColourWaveStartsInsteadOfTheScan) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}));
    ASSERT_NE(root, nullptr);
    // Cleared by hand, so that a pass which set them would show.
    root->proveriLance = false;
    root->checkForMoves = false;
    InGameManager::destroyAgain = true;
    root->PopuniTablu2();
    // Static as well, so it is reset before the checks.
    InGameManager::destroyAgain = false;
    EXPECT_FALSE(root->proveriLance);
    EXPECT_FALSE(root->checkForMoves);
}

TEST_F(Refill, ABombWaitingForItsSecondExplosionIsSetMovingOnceItsCellHoldsIt) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}));
    ASSERT_NE(root, nullptr);
    root->destroyBombAgain = true;
    root->wherebomb = {1, 1};
    Clear(*root, 1, 1);
    root->PopuniTablu2();
    // The cell was empty when the pass looked at it.
    EXPECT_TRUE(root->destroyBombAgain);
    ASSERT_GT(Settle(), 0);
    ASSERT_TRUE(root->PaintCell(1, 1, 'G', 'B'));
    root->PopuniTablu2();
    EXPECT_FALSE(root->destroyBombAgain);
    EXPECT_TRUE(engine::Log::Contains("Revert!!!"));
    // The pass sets the bomb's own moving flag without listing it, so a wait on the moving list
    // does not wait for this bomb.
    EXPECT_TRUE(root->PieceAt(1, 1)->krecemSe);
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

// A bomb waiting for its second explosion keeps the route of its last fall or swap; a reshuffle
// moves it without one. Set moving again where it cannot fall, it lands in the cell the grid
// holds it in, in its next step, and never flies that old route while the board takes swaps.
struct RearmCase {
    const char* name;
    std::function<void(InGameManager&)> rearm;
};

class RearmedBomb : public RefillFixture, public testing::WithParamInterface<RearmCase> {};

TEST_P(RearmedBomb, LandsInItsOwnCellAtOnceWhateverRouteItLastCameBy) {
    InGameManager* root = Build(Board({"RRR", "RRR", "RRR"}));
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->PaintCell(1, 0, 'G', 'B'));
    GemScript& bomb = *root->PieceAt(1, 0);
    bomb.bombCounter = 0;
    // It came down to 2:1 once, then the reshuffle brought it to 1:0.
    bomb.Path = {{2, 2}, {2, 1}};
    // Following this old route would end at (2, 1), one column and one row away from the cell
    // where the grid holds the bomb.
    bomb.smerKretanja = {0, -1};
    root->destroyBombAgain = true;
    root->wherebomb = {1, 0};
    GetParam().rearm(*root);
    ASSERT_TRUE(bomb.krecemSe);
    Step();
    EXPECT_EQ(bomb.polozajUmatrici, engine::Vector2(1, 0));
    EXPECT_EQ(bomb.transform().position(), engine::Vector3(1, 0, 0));
    EXPECT_EQ(root->PieceAt(1, 0), &bomb);
    // Landed on a still board, it has rejoined as the first member of a chain.
    EXPECT_TRUE(bomb.lanacUspesan);
    EXPECT_EQ(bomb.redniBrojUlancu, 0);
}

INSTANTIATE_TEST_SUITE_P(Rearms, RearmedBomb,
                         testing::Values(RearmCase{"ByTheRefill", [](InGameManager& root) { root.PopuniTablu2(); }},
                                         RearmCase{"ByTheMovingListRepair",
                                                   [](InGameManager& root) { root.CheckLopticeKojeSeKrecu(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drop odds: every roll is one real drawn in [0, rate + colours], a success at colours or
// above, made only when the conditions before it hold; the colour is drawn after the kind.
struct OddsCase {
    const char* name;
    float magicBreakers, bombs, chameleons;
    // Written to bombOnScreen before the pass. The replay below does not raise it as bombs drop,
    // which suits these cases: the only one with a bomb rate starts with two, so none can drop. A
    // case that lets bombs fall would need that count.
    int bombsOnBoard;
    uint32_t seed;
};

class DropOdds : public RefillFixture, public testing::WithParamInterface<OddsCase> {};

TEST_P(DropOdds, NewPiecesTakeTheirKindsInRollOrder) {
    const OddsCase& c = GetParam();
    constexpr int kColours = 4;
    Level level = Board({"RRR", "RRR", "RRR"});
    level.colours = kColours;
    level.magicBreakers = c.magicBreakers;
    level.bombs = c.bombs;
    level.chameleons = c.chameleons;
    InGameManager* root = Build(level);
    ASSERT_NE(root, nullptr);
    root->bombOnScreen = c.bombsOnBoard;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) Clear(*root, x, y);
    engine::Random::InitState(c.seed);
    root->PopuniTablu2();

    // The same draws, hole by hole from the bottom row, left to right.
    engine::Random::InitState(c.seed);
    // With 4 colours, a rate of 4 draws between 0 and 8 and succeeds from 4 up, half the time; a
    // rate of 3 succeeds in 3 of 7.
    const auto roll = [&](float rate) { return engine::Random::Range(0.0f, rate + kColours) >= kColours; };
    std::vector<std::string> rows(3, "");
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            char kind = 'R';
            // The short-circuits matter: a zero rate, or two bombs on the board, must use up no
            // draw, or the pieces after it come out differently. A chameleon rate of 100 still
            // makes its roll, and the test above 99 then forces the kind if that roll fails.
            if (c.magicBreakers != 0 && roll(c.magicBreakers))
                kind = 'Y';
            else if (c.bombs != 0 && c.bombsOnBoard <= 1 && roll(c.bombs))
                kind = 'K';
            else if ((c.chameleons != 0 && roll(c.chameleons)) || c.chameleons > 99)
                kind = 'L';
            // Drawn for a magic breaker too, although its colour is then not used, to stay in step
            // with the pass.
            const char colour = kColourLetters[engine::Random::Range(0, kColours)];
            // Magic breakers are colourless.
            rows[2 - y] += std::string(x ? " " : "") + (kind == 'Y' ? 'L' : colour) + kind;
        }
    ASSERT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 9u);
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(root->BoardDump(), BoardText(rows));
}

INSTANTIATE_TEST_SUITE_P(
    Odds, DropOdds,
    testing::Values(OddsCase{"NoneAllRegular", 0, 0, 0, 0, 1}, OddsCase{"MagicBreakers", 4, 0, 0, 0, 2},
                    OddsCase{"ChameleonsAlwaysAbove99", 0, 0, 100, 0, 3}, OddsCase{"ChameleonsByRoll", 0, 0, 3, 0, 4},
                    OddsCase{"NoBombWithTwoOnTheBoard", 0, 1000, 0, 2, 5}, OddsCase{"EveryRateInTurn", 3, 0, 2, 1, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Refill, ACountdownBombIsDroppedWhenItsRollSucceeds) {
    Level level = Board({"RRR", "RRR", "RRR"});
    level.bombs = 1000;
    InGameManager* root = Build(level);
    ASSERT_NE(root, nullptr);
    Clear(*root, 1, 2);
    engine::Random::InitState(8);
    root->PopuniTablu2();
    engine::Random::InitState(8);
    // Takes the bomb roll, the first draw, off the sequence and makes sure that seed 8 gives a
    // success; the upper end is the rate of 1000 plus 4 colours. The colour is the second draw.
    ASSERT_GE(engine::Random::Range(0.0f, 1004.0f), 4.0f);
    const char colour = kColourLetters[engine::Random::Range(0, 4)];
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(Lines(root->BoardDump())[0].substr(3, 2), (std::string{colour, 'K'}));
}

// Bring-down items enter in the columns of the layer's 'S' marks (0 and 2 here).
const std::string kBringDown = "BringDownInTurns\n4\n21\n22\n23\nS0S\n000\nE0E";

TEST_F(Refill, ABringDownItemEntersOnlyInAStartColumn) {
    Level level = Board({"RRR", "RRR", "RRR"});
    level.missions = kBringDown;
    InGameManager* root = Build(level);
    ASSERT_NE(root, nullptr);
    // A start column holds its entry row, here the top row 2; a column without a mark holds -1.
    ASSERT_EQ(root->bringDownStartPos, (std::vector<int>{2, -1, 2}));
    const std::string before = root->StateDump();

    Clear(*root, 1, 2);
    root->PopuniTablu2();
    ASSERT_GT(Settle(), 0);
    EXPECT_NE(root->PieceAt(1, 2)->tipLoptice.gemType, GemTypeEnum::DropDown);
    // An ordinary new piece raises this counter, and a dropped item sets it back to 0.
    EXPECT_EQ(root->bringFromPrevious, 1);

    Clear(*root, 0, 2);
    root->PopuniTablu2();
    ASSERT_GT(Settle(), 0);
    EXPECT_EQ(root->PieceAt(0, 2)->tipLoptice.gemType, GemTypeEnum::DropDown);
    EXPECT_EQ(root->bringFromPrevious, 0);

    // With an item on the board the next one also waits for 30 other new pieces.
    Clear(*root, 2, 2);
    root->PopuniTablu2();
    ASSERT_GT(Settle(), 0);
    EXPECT_NE(root->PieceAt(2, 2)->tipLoptice.gemType, GemTypeEnum::DropDown);
    EXPECT_EQ(root->bringFromPrevious, 1);
    // The first dump was taken before any of the three passes, so this covers them together: one
    // item dropped, 3 left to spawn.
    EXPECT_EQ(root->StateDump(), StateWith(before, {{"bringDownNumberToSpawn", "3"},
                                                    {"bringDownOnScreen", "1"},
                                                    {"proveriLance", "true"},
                                                    {"checkForMoves", "true"}}));
}

// A countdown bomb the refill brings in after the level has ended is not armed then; a bought
// continue arms it as the refill would have, so that it ticks and counts like the others.
struct LateBombCase {
    const char* name;
    // When true, endOfGame is set before the pass, so the bomb arrives uncounted; when false it is
    // an ordinary drop, already counted when the continue comes.
    bool endedWhileRefilling;
    friend void PrintTo(const LateBombCase& c, std::ostream* out) { *out << c.name; }
};

class RefillBombAtContinue : public RefillFixture, public testing::WithParamInterface<LateBombCase> {};

TEST_P(RefillBombAtContinue, TheContinueFindsTheNewBombArmedAndCountedOnce) {
    Level level = Board({"RRR", "RRR", "RRR"});
    level.bombs = 1000;
    level.bombCountdown = 3;
    InGameManager* root = Build(level);
    ASSERT_NE(root, nullptr);
    Paint(*root, {"GR BR YR", "YR RR GR", "PR OR RR"});
    engine::Random::InitState(5);
    InGameManager::endOfGame = GetParam().endedWhileRefilling;
    Clear(*root, 1, 2);
    root->PopuniTablu2();
    ASSERT_GT(Settle(), 0);
    GemScript* bomb = root->PieceAt(1, 2);
    // Even at a rate of 1000 the roll can fail, 4 times in 1004, so this makes sure that seed 5
    // dropped a bomb.
    ASSERT_EQ(bomb->tipLoptice.gemType, GemTypeEnum::KillerBomb);
    EXPECT_EQ(root->bombOnScreen, GetParam().endedWhileRefilling ? 0 : 1);

    InGameManager::endOfGame = false;  // the continue reopens the level, then cools the bombs
    // In the InPlay case the bomb is counted already, so this call must add its 5 without counting
    // it again.
    root->CoolBombs();
    EXPECT_EQ(root->bombOnScreen, 1);
    EXPECT_EQ(bomb->bombValue, 8) << "armed at 3, then 5 more at the continue";
    // One raised move must cost exactly one; a fall from 8 to 6 would mean that the bomb reacts
    // twice to the same move.
    InGameManager::EndOfMove.Raise();
    EXPECT_EQ(bomb->bombValue, 7);
}

INSTANTIATE_TEST_SUITE_P(Refills, RefillBombAtContinue,
                         testing::Values(LateBombCase{"AfterTheEnd", true}, LateBombCase{"InPlay", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
