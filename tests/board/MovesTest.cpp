#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/LanguageManager.h"
#include "tests/board/RefillFixture.h"

namespace {

// Four colours in a pattern without a move; the variants change one cell.
const std::vector<std::string> kNoMove = {"RR BR GR YR", "GR YR RR BR", "RR BR GR YR", "GR YR RR BR"};
// The only move: the top cell of the last column with the one below it.
const std::vector<std::string> kLastMoveTopRight = {"RR BR BR YR", "GR YR RR BR", "RR BR GR YR", "GR YR RR BR"};
const std::vector<std::string> kSquare4 = {"RRRR", "RRRR", "RRRR", "RRRR"};

class Moves : public RefillFixture {
protected:
    // A board painted as given and at rest, with no reshuffle or scan left over from the set-up.
    InGameManager* Painted(const std::vector<std::string>& board, const std::vector<std::string>& paint,
                           bool still = true) {
        InGameManager* root = Build(Board(board), still);
        if (!root) return nullptr;
        Paint(*root, paint);
        root->StopRoutine("ShuffleBoard");
        root->shuffling = false;
        root->shufflingStart = 0;
        root->toRememberShuffle = 0;
        root->proveriLance = false;
        root->checkForMoves = false;
        return root;
    }
};

TEST_F(Moves, TheOnlyMoveInTheLastColumnAndTopRowIsFound) {
    InGameManager* root = Painted(kSquare4, kLastMoveTopRight);
    ASSERT_NE(root, nullptr);
    root->toRememberShuffle = 5;
    root->checkForMoves = true;
    const std::string before = root->StateDump();
    EXPECT_TRUE(root->checkForAvaiableMoves());
    EXPECT_EQ(root->StateDump(), StateWith(before, {{"checkForMoves", "false"}, {"toRememberShuffle", "0"}}));
}

TEST_F(Moves, ABoardWithoutAMoveStartsOneReshuffle) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    InGameManager::potezDozvoljen = true;
    const std::string before = root->StateDump();
    EXPECT_FALSE(root->checkForAvaiableMoves());
    EXPECT_EQ(root->StateDump(),
              StateWith(before, {{"toRememberShuffle", "1"}, {"shuffling", "true"}, {"potezDozvoljen", "false"}}));
    EXPECT_FLOAT_EQ(root->shufflingStart, engine::Time::time);
    // A second check while it runs starts nothing.
    EXPECT_FALSE(root->checkForAvaiableMoves());
    EXPECT_EQ(root->toRememberShuffle, 1);
}

TEST_F(Moves, NoReshuffleStartsWhileTheBoardIsRebuiltOrAJumperFlies) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    root->restarting = true;
    EXPECT_FALSE(root->checkForAvaiableMoves());
    root->restarting = false;
    root->jumping = 1;
    EXPECT_FALSE(root->checkForAvaiableMoves());
    EXPECT_FALSE(root->shuffling);
    EXPECT_EQ(root->toRememberShuffle, 0);
}

// A board that still moves, or has a scan due, reads as it will not stay: the check waits for the
// phase machine to find it at rest, and only then may a reshuffle start.
struct UnrestCase {
    const char* name;
    void (*unsettle)(InGameManager&);
    void (*settle)(InGameManager&);
    friend void PrintTo(const UnrestCase& unrest, std::ostream* out) { *out << unrest.name; }
};

class MovesOffRest : public Moves, public ::testing::WithParamInterface<UnrestCase> {};

TEST_P(MovesOffRest, NoMoveCheckNorReshuffleBeginsUntilTheBoardRests) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    root->enabled = true;
    InGameManager::potezDozvoljen = true;
    root->toRememberShuffle = 9;  // one fruitless check more would fail the level
    GetParam().unsettle(*root);
    EXPECT_FALSE(root->checkForAvaiableMoves());
    root->CheckForRandomMove();  // the idle hint finds no pair either
    EXPECT_FALSE(root->shuffling);
    EXPECT_FALSE(InGameManager::endOfGame);
    EXPECT_EQ(root->toRememberShuffle, 9);
    EXPECT_TRUE(root->checkForMoves) << "the check is left to the phase machine";
    root->toRememberShuffle = 0;
    GetParam().settle(*root);
    Step();
    EXPECT_TRUE(root->shuffling) << "at rest the board without a move is reshuffled";
    EXPECT_EQ(root->toRememberShuffle, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Unrest, MovesOffRest,
    ::testing::Values(UnrestCase{"APieceMoves",
                                 [](InGameManager& root) {
                                     InGameManager::brojLopticaKojeSeKrecu.emplace_back(root.PieceAt(1, 1));
                                 },
                                 [](InGameManager&) { InGameManager::brojLopticaKojeSeKrecu.clear(); }},
                      UnrestCase{"AChainScanIsDue", [](InGameManager& root) { root.proveriLance = true; },
                                 [](InGameManager& root) { root.proveriLance = false; }},
                      UnrestCase{"ASwapScanIsDue", [](InGameManager& root) { root.proveriLanceSmall = true; },
                                 [](InGameManager& root) { root.proveriLanceSmall = false; }},
                      UnrestCase{"ARefillIsDue", [](InGameManager& root) { root.proveriRupe = true; },
                                 [](InGameManager& root) { root.proveriRupe = false; }},
                      UnrestCase{"AJumperHops", [](InGameManager& root) { root.jumping = 1; },
                                 [](InGameManager& root) { root.jumping = 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Every piece frozen: nothing can be swapped and nothing can be reshuffled. Nine reshuffles run
// one after the other; the check after the ninth fails the level with the out-of-moves text.
TEST_F(Moves, NineFruitlessReshufflesFailTheLevel) {
    engine::GameObject* text = engine::GameObject::Create("outOfMovesText");
    text->AddComponent<engine::TextMesh>()->text = "-";
    InGameManager* root = Build(Board({"FFF", "FFF", "FFF"}), false);
    ASSERT_NE(root, nullptr);
    const std::string board = root->BoardDump();
    ASSERT_EQ(root->toRememberShuffle, 1);  // the first frame at rest found no move
    std::vector<int> counts = {1};
    for (int frame = 0; frame < 60 * 20 && root->toRememberShuffle != 0; ++frame) {
        Step();
        if (root->toRememberShuffle != counts.back()) counts.push_back(root->toRememberShuffle);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text, LanguageManager::outOfMovesText);
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(root->killedByNoMoves);
    EXPECT_FALSE(root->shuffling);
    EXPECT_EQ(root->shufflingStart, 0);
    Step(60 * 3);
    EXPECT_EQ(root->toRememberShuffle, 0);
    EXPECT_EQ(root->BoardDump(), board);
}

// The movable kinds fly out and come back in a permutation drawn cell by cell among the cells
// they left; a stone and a piece that must stay keep their cells.
TEST_F(Moves, AReshuffleDealsTheTakenPiecesOverTheTakenCells) {
    InGameManager* root = Painted({"RRRRR", "RRRRR", "RR1RR", "RRRRR"},
                                  {"RR BR GR YR RR", "GR YR RR BR GR", "RR BR .. YR RR", "GR YR RR BR GR"});
    ASSERT_NE(root, nullptr);
    root->PieceAt(4, 3)->dontShuffle = true;
    const std::vector<std::string> before = Lines(root->BoardDump());
    constexpr uint32_t kSeed = 21;
    engine::Random::InitState(kSeed);
    ASSERT_FALSE(root->checkForAvaiableMoves());

    // The taken cells, column by column from the bottom, and the permutation the draws give.
    std::vector<std::pair<int, int>> taken;
    std::vector<std::string> pieces;
    const auto cellOf = [&](int x, int y) { return before[3 - y].substr(3 * x, 2); };
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 4; ++y)
            if (!(x == 2 && y == 1) && !(x == 4 && y == 3)) {
                taken.push_back({x, y});
                pieces.push_back(cellOf(x, y));
            }
    engine::Random::InitState(kSeed);
    std::vector<std::string> expected = before;
    for (const auto& [x, y] : taken) {
        const int index = engine::Random::Range(0, static_cast<int>(pieces.size()));
        expected[3 - y].replace(3 * x, 2, pieces[index]);
        pieces.erase(pieces.begin() + index);
    }
    engine::Random::InitState(kSeed);  // the reshuffle's own draws come next

    Step(18);  // 0.3 s: the pieces leave
    EXPECT_EQ(root->BoardDump(), BoardText({".. .. .. .. RR", ".. .. .. .. ..", ".. .. L1 .. ..", ".. .. .. .. .."}));
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 18u);
    Step(66);  // 1.1 s later they are dealt
    EXPECT_EQ(root->BoardDump(), BoardText(expected));
    EXPECT_TRUE(root->shuffling);
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    ASSERT_GT(Settle(), 0);
    Step(2);
    EXPECT_EQ(root->BoardDump(), BoardText(expected));
    EXPECT_FALSE(root->shuffling);
    EXPECT_EQ(root->shufflingStart, 0);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
    EXPECT_TRUE(root->listaZaShuffle.empty());
    EXPECT_EQ(root->pozicijeZaShuffle.size(), 18u);
}

TEST_F(Moves, AReshuffleEndsWithAScanThenTheMoveCheckAndRestartsTheHintClock) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    root->proveriLance = false;
    root->idle = 5;
    ASSERT_FALSE(root->checkForAvaiableMoves());
    Step(30);
    ASSERT_EQ(root->listaZaShuffle.size(), 16u);
    // A colour bomb among the pieces off the board: every arrangement has a move.
    root->listaZaShuffle[5]->OfarbajSe(6, static_cast<int>(GemTypeEnum::SpecialSuper));
    ASSERT_GT(Settle(), 0);
    Step(2);
    EXPECT_FALSE(root->shuffling);
    EXPECT_TRUE(root->proveriLance);
    EXPECT_TRUE(root->checkForMoves) << "the move check follows the scan, on the board at rest";
    EXPECT_EQ(root->idle, 0);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
    root->proveriLance = false;
    EXPECT_TRUE(root->checkForAvaiableMoves());
    EXPECT_EQ(root->toRememberShuffle, 0);
}

// A check while the pieces fly, with the reshuffles used up, fails nothing: the out-of-moves fail
// comes only from a check on the board at rest, so its screen never stands over empty cells.
TEST_F(Moves, NoFailCutsAReshuffleShortInFlight) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->checkForAvaiableMoves());
    Step(30);
    ASSERT_FALSE(InGameManager::brojLopticaKojeSeKrecu.empty()) << "the pieces are off the board";
    root->toRememberShuffle = 9;
    EXPECT_FALSE(root->checkForAvaiableMoves());
    EXPECT_FALSE(InGameManager::endOfGame);
    for (int frame = 0; frame < 240 && root->shuffling; ++frame) Step();
    EXPECT_FALSE(root->shuffling);
    EXPECT_EQ(root->listaZaShuffle.size(), 0u);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NE(root->PieceAt(column, row), nullptr) << column << ":" << row;
}

// Fruitless reshuffles follow one another with no swap taken between them: none reaches into
// pieces that fly again.
TEST_F(Moves, NoSwapIsTakenBetweenFruitlessReshuffles) {
    InGameManager* root = Build(Board({"FFF", "FFF", "FFF"}), false);
    ASSERT_NE(root, nullptr);
    root->proveriLance = false;
    ASSERT_FALSE(root->checkForAvaiableMoves());
    for (int frame = 0; frame < 60 * 10 && root->toRememberShuffle < 3; ++frame) {
        Step();
        EXPECT_FALSE(root->TakesSwap()) << "frame " << frame;
    }
    EXPECT_EQ(root->toRememberShuffle, 3);
}

TEST_F(Moves, AStoppedReshuffleLeavesItsPiecesOff) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->checkForAvaiableMoves());
    Step(30);
    root->StopRoutine("ShuffleBoard");
    Step(120);
    EXPECT_EQ(root->BoardDump(), BoardText({".. .. .. ..", ".. .. .. ..", ".. .. .. ..", ".. .. .. .."}));
    EXPECT_EQ(root->listaZaShuffle.size(), 16u);
}

TEST_F(Moves, TheHintIsTheFirstPairOfTheWrappingScan) {
    InGameManager* root = Painted(kSquare4, kLastMoveTopRight);
    ASSERT_NE(root, nullptr);
    const std::string before = root->StateDump();
    root->CheckForRandomMove();
    EXPECT_EQ(root->StateDump(), StateWith(before, {{"animirana1", "3:2"}, {"animirana2", "3:3"}}));
    root->StopAnimiranjeHinta();
    EXPECT_EQ(root->StateDump(), before);
}

TEST_F(Moves, TheHintScanStartsAtADrawnCell) {
    // Two moves: (0, 2) with (0, 3), and (3, 2) with (3, 3).
    InGameManager* root = Painted(kSquare4, {"RR BR BR YR", "GR YR RR BR", "RR BR GR YR", "RR YR RR BR"});
    ASSERT_NE(root, nullptr);
    for (uint32_t seed = 0; seed < 12; ++seed) {
        engine::Random::InitState(seed);
        const int i = engine::Random::Range(0, 3);
        const int j = engine::Random::Range(0, 3);
        static_cast<void>(j);
        // Column 3 is scanned before column 0 when the scan starts right of column 0.
        const bool right = i > 0;
        engine::Random::InitState(seed);
        root->CheckForRandomMove();
        EXPECT_EQ(root->animirana1, right ? engine::Vector2(3, 2) : engine::Vector2(0, 2)) << seed;
        EXPECT_EQ(root->animirana2, right ? engine::Vector2(3, 3) : engine::Vector2(0, 3)) << seed;
    }
}

TEST_F(Moves, AHintWithoutAPairRunsTheMoveCheck) {
    InGameManager* root = Painted(kSquare4, kNoMove);
    ASSERT_NE(root, nullptr);
    root->CheckForRandomMove();
    EXPECT_EQ(root->animirana1, engine::Vector2(-1, -1));
    EXPECT_TRUE(root->shuffling);
    EXPECT_EQ(root->toRememberShuffle, 1);
}

TEST_F(Moves, NoHintOnAFirstPlayOfAnEarlyTutorialLevel) {
    WriteTable(1, 3, TableText(Board(kSquare4)));
    InGameManager* root = Load(1, 3, 1);
    ASSERT_NE(root, nullptr);
    root->enabled = false;
    Paint(*root, kLastMoveTopRight);
    root->CheckForRandomMove();
    EXPECT_EQ(root->animirana1, engine::Vector2(-1, -1));
    engine::PrefsStore::SetInt("tutorijalNivo3", 1);
    root->CheckForRandomMove();
    EXPECT_EQ(root->animirana1, engine::Vector2(3, 2));
}

// The level's idle clock: the first hint 3 s after the board became idle, then every 4 s.
TEST_F(Moves, HintsComeThreeSecondsAfterTheBoardIsIdleThenEveryFour) {
    InGameManager* root = Painted(kSquare4, kLastMoveTopRight, false);
    ASSERT_NE(root, nullptr);
    std::vector<float> hints;
    float idleFrom = -1;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        Step();
        if (idleFrom < 0 && root->idle > 0) idleFrom = root->idle;
        if (root->idleStart != 0 && (hints.empty() || hints.back() != root->idleStart)) {
            hints.push_back(root->idleStart);
            EXPECT_EQ(root->animirana1, engine::Vector2(3, 2));
            EXPECT_EQ(root->animirana2, engine::Vector2(3, 3));
        }
    }
    ASSERT_GT(idleFrom, 0);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_NEAR(hints[0] - idleFrom, 3, 0.02);
    EXPECT_NEAR(hints[1] - hints[0], 4, 0.02);
    EXPECT_NEAR(hints[2] - hints[1], 4, 0.02);
}

}  // namespace
