// Countdown bombs and rockets on a small board, followed move by move through the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/LanguageManager.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

class CountdownRocket : public GameSceneFixture {
protected:
    // The quiet 5 x 5 board with one cell repainted, settled.
    void Start(const std::string& cell, int column, int row) { StartQuiet({{column, row, cell}}); }

    // Drags one cell onto another and plays until the board is still again (or the level ended).
    void Move(int c1, int r1, int c2, int r2) {
        Drag(c1, r1, c2, r2);
        for (int frame = 0; frame < 600 && !InGameManager::potezDozvoljen; ++frame) Play("", 1);
        Play("", 2);
    }

    // The valid move of the quiet board: red (2, 3) up into the top row.
    void ValidMove() { Move(2, 3, 2, 4); }
    // A swap that makes no run and is swapped back.
    void InvalidMove() { Move(0, 0, 1, 0); }
};

TEST_F(CountdownRocket, ABombTicksOnlyAtValidSwapsAndIsCountedOnce) {
    Start("OK", 4, 0);
    At(4, 0)->ActivateBomb(3);
    At(4, 0)->ActivateBomb(3);  // armed again: still one bomb
    EXPECT_EQ(State("bombValue[4:0]"), "3");
    EXPECT_EQ(State("bombOnScreen"), "1");
    InvalidMove();
    EXPECT_EQ(State("bombValue[4:0]"), "3");
    ValidMove();
    EXPECT_EQ(State("bombValue[4:0]"), "2");
    EXPECT_EQ(State("endOfGame"), "false");
}

TEST_F(CountdownRocket, ABombAtOneFailsTheLevelOnceTheBoardIsStillAndBecomesPlain) {
    Start("OK", 4, 0);
    At(4, 0)->ActivateBomb(1);
    ValidMove();
    Play("", 90);
    const std::string state = root->StateDump();
    EXPECT_EQ(StateValue(state, "endOfGame"), "true");
    EXPECT_EQ(StateValue(state, "bombOnScreen"), "0");
    EXPECT_EQ(StateValue(state, "bombValue[4:0]"), "");
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, GemTypeEnum::Regular);
}

TEST_F(CountdownRocket, ABombClearedOnTheWayDoesNotFail) {
    Start("OK", 4, 0);
    At(4, 0)->ActivateBomb(1);
    At(4, 0)->markedForDestroy = true;  // taken by the move's cascade
    ValidMove();
    Play("", 90);
    EXPECT_EQ(State("endOfGame"), "false");
}

TEST_F(CountdownRocket, AFrozenBombMadeIntoASpecialStopsTicking) {
    Start("OU", 4, 0);
    At(4, 0)->ActivateBomb(1);
    At(4, 0)->switchToSpecialVertical();
    EXPECT_EQ(State("bombOnScreen"), "0");
    ValidMove();
    Play("", 90);
    EXPECT_EQ(State("endOfGame"), "false");
}

TEST_F(CountdownRocket, TheContinueAddsFiveToLowCountdownsAndStopsAPendingBlast) {
    struct Case {
        int armed, after;
    };
    for (const Case c : {Case{4, 9}, Case{1, 6}, Case{7, 7}}) {
        Start("OK", 4, 0);
        At(4, 0)->ActivateBomb(c.armed);
        At(4, 0)->ContinueBombGame();
        EXPECT_EQ(At(4, 0)->bombValue, c.after) << c.armed;
    }
    Start("OK", 4, 0);
    At(4, 0)->ActivateBomb(1);
    ValidMove();  // the blast now waits
    At(4, 0)->ContinueBombGame();
    Play("", 120);
    EXPECT_EQ(State("endOfGame"), "false");
    EXPECT_EQ(State("bombValue[4:0]"), "5");
}

TEST_F(CountdownRocket, ARocketSitsOutItsFirstSettledMoveThenClimbsOneRowAMove) {
    Start("OO", 4, 0);
    // The level's first still frame was the settled move it sat out.
    EXPECT_EQ(State("rocketthisturn[4:0]"), "false");
    ValidMove();
    Play("", 30);  // the climb is one swap long
    EXPECT_EQ(State("rocketthisturn[4:1]"), "false");
    EXPECT_EQ(At(4, 1)->tipLoptice.gemType, GemTypeEnum::Rocket);
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, GemTypeEnum::Regular);
}

// The spawn's switch of a plain piece into a rocket counts one more rocket on the board.
TEST_F(CountdownRocket, APieceSwitchedToARocketCountsOnTheBoard) {
    Start("RR", 4, 0);
    ASSERT_EQ(State("rocketOnScreen"), "0");
    At(1, 1)->SwitchToRocket();
    EXPECT_EQ(At(1, 1)->tipLoptice.gemType, GemTypeEnum::Rocket);
    EXPECT_EQ(State("rocketOnScreen"), "1");
}

TEST_F(CountdownRocket, ARocketAtTheTopBlowsUpFailsTheLevelAndEndsAPlainPiece) {
    Start("YO", 4, 4);
    ValidMove();
    Play("", 200);
    EXPECT_EQ(State("endOfGame"), "true");
    // The fail screen names the rocket as the cause.
    EXPECT_EQ(TextOf("outOfMovesText"), "Boom");
    std::string longText = TextOf("longOutOfMovesText");
    std::replace(longText.begin(), longText.end(), '\n', ' ');  // fitted into lines
    EXPECT_EQ(longText, LanguageManager::continueLongRocketText);
    EXPECT_EQ(At(4, 4)->tipLoptice.gemType, GemTypeEnum::Regular);
    EXPECT_EQ(At(4, 4)->tipLoptice.gemColor, GemColorEnum::Yellow);
}

TEST_F(CountdownRocket, ARocketUnderAStoneStaysAndUnderADeadCellBlowsUp) {
    struct Case {
        const char* above;
        const char* endOfGame;
    };
    for (const Case c : {Case{"R1", "false"}, Case{"RD", "true"}}) {
        Start("OO", 4, 0);
        std::vector<std::string> board(5, ".. .. .. .. ..");
        board[3] = std::string(".. .. .. .. ") + c.above;
        Paint(board);
        ValidMove();
        Play("", 200);
        EXPECT_EQ(State("endOfGame"), c.endOfGame) << c.above;
        EXPECT_EQ(At(4, 0)->tipLoptice.gemType, c.endOfGame[0] == 't' ? GemTypeEnum::Regular : GemTypeEnum::Rocket);
    }
}

enum class PartnerGoes { Emptied, Cleared, TurnedToStone };

class ClimbPartnerGoes : public CountdownRocket, public ::testing::WithParamInterface<PartnerGoes> {};

// The partner cell of a climb emptied, its piece cleared, or turned into a stone, while the rocket
// waits for the piece to land: the cell is read again once the piece is still, the rocket trades
// with nothing and stays in its cell, and a stone that landed stays in its own.
TEST_P(ClimbPartnerGoes, TheRocketStaysInItsCell) {
    const PartnerGoes goes = GetParam();
    Start("OO", 4, 0);
    GemScript* rocket = At(4, 0);
    GemScript* partner = At(4, 1);
    // Still falling into the cell from three rows up, as after a clear above the rocket.
    partner->polozajUmatrici = InGameManager::CellAt(4, 4);
    partner->smerKretanja = {0, -1};
    partner->brzinaKretanja = 3;
    partner->krecemSe = true;
    rocket->StartRoutine("ClimbUp", 1);
    Play("", 4);
    ASSERT_TRUE(partner->krecemSe);
    if (goes == PartnerGoes::Emptied) {
        root->SetPieceAt(InGameManager::CellAt(4, 1), nullptr);
        engine::Destroy(&partner->gameObject());
    } else if (goes == PartnerGoes::Cleared) {
        partner->markedForDestroy = true;
    } else {
        partner->tipLoptice.gemType = GemTypeEnum::Stone;
    }
    Play("", 70);
    EXPECT_EQ(At(4, 0), rocket);
    EXPECT_FALSE(rocket->krecemSe);
    EXPECT_EQ(rocket->polozajUmatrici, InGameManager::CellAt(4, 0));
    for (const engine::Ref<GemScript>& moving : InGameManager::brojLopticaKojeSeKrecu)
        EXPECT_TRUE(moving && moving.get() != rocket);
    if (goes == PartnerGoes::TurnedToStone) {
        EXPECT_EQ(rocket->tipLoptice.gemType, GemTypeEnum::Rocket);
        EXPECT_EQ(At(4, 1), partner);
        EXPECT_FALSE(partner->krecemSe);
        EXPECT_EQ(partner->polozajUmatrici, InGameManager::CellAt(4, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(CountdownRocket, ClimbPartnerGoes,
                         ::testing::Values(PartnerGoes::Emptied, PartnerGoes::Cleared, PartnerGoes::TurnedToStone),
                         [](const auto& info) {
                             switch (info.param) {
                                 case PartnerGoes::Emptied: return "Emptied";
                                 case PartnerGoes::Cleared: return "Cleared";
                                 case PartnerGoes::TurnedToStone: return "TurnedToStone";
                             }
                             return "";
                         });

struct SpawnCase {
    const char* name;
    float rate;
    std::vector<InGameManager::Cell> starts;
    std::vector<int> newRockets;  // by spawn
    friend void PrintTo(const SpawnCase& c, std::ostream* out) { *out << c.name; }
};

// Every cell of the 5 x 5 board, row by row.
std::vector<InGameManager::Cell> EveryCell() {
    std::vector<InGameManager::Cell> cells;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) cells.push_back(InGameManager::CellAt(c, r));
    return cells;
}

class RocketSpawn : public CountdownRocket, public ::testing::WithParamInterface<SpawnCase> {};

// The spawn after each valid move, called as the settled move calls it: the floor and the ceiling
// of the rate take turns, the tenth spawn raises the rate by a half, start cells off the board are
// passed over and a cell listed twice takes one rocket.
TEST_P(RocketSpawn, PlacesTheRocketsOfItsRate) {
    const SpawnCase& c = GetParam();
    StartQuiet({});
    root->rocketRate = c.rate;
    root->rocketPositions = c.starts;
    int before = 0;
    for (size_t spawn = 0; spawn < c.newRockets.size(); ++spawn) {
        root->setRocket = true;
        root->EndOfmoveRocket();
        const int rockets = CountKind(GemTypeEnum::Rocket);
        EXPECT_EQ(rockets - before, c.newRockets[spawn]) << "spawn " << spawn + 1;
        EXPECT_FALSE(root->setRocket);
        before = rockets;
    }
    // Only listed cells take a rocket.
    root->ForEachLivePiece([&](const GemScript& piece, InGameManager::Cell at) {
        if (piece.tipLoptice.gemType == GemTypeEnum::Rocket) {
            EXPECT_NE(std::find(c.starts.begin(), c.starts.end(), at), c.starts.end()) << at.x << ":" << at.y;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    CountdownRocket, RocketSpawn,
    ::testing::Values(
        SpawnCase{"RateOneAndAHalfTakesTurns", 1.5f, EveryCell(), {1, 2, 1, 2}},
        SpawnCase{"TheTenthSpawnRaisesTheRateByAHalf", 1.0f, EveryCell(), {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2}},
        SpawnCase{"StartCellsOffTheBoardArePassedOver",
                  2.0f,
                  {InGameManager::CellAt(-1, 3), InGameManager::CellAt(2, -1), InGameManager::CellAt(3, 4)},
                  {1}},
        SpawnCase{"ACellListedTwiceTakesOneRocket",
                  2.0f,
                  {InGameManager::CellAt(1, 1), InGameManager::CellAt(1, 1)},
                  {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A rocket spawned after move N sits out move N + 1 and first climbs after move N + 2.
TEST_F(CountdownRocket, ARocketSpawnedAfterAMoveFirstClimbsAfterTheSecondMoveAfter) {
    StartQuiet({});
    root->rocketRate = 1;
    root->rocketPositions = {InGameManager::CellAt(4, 0)};
    // The quiet board again, the rocket's cell left as it is, so that its one move is there.
    const auto again = [&] {
        std::vector<std::string> board = kQuietBoard;
        board[4].replace(12, 2, "..");
        Paint(board);
    };
    ValidMove();  // move N
    ASSERT_EQ(At(4, 0)->tipLoptice.gemType, GemTypeEnum::Rocket);
    EXPECT_EQ(State("rocketthisturn[4:0]"), "true");
    root->rocketRate = 0;  // no more spawns
    again();
    ValidMove();  // N + 1: sat out
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, GemTypeEnum::Rocket);
    EXPECT_EQ(State("rocketthisturn[4:0]"), "false");
    again();
    ValidMove();  // N + 2: the first climb
    Play("", 30);
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, GemTypeEnum::Regular);
    EXPECT_EQ(At(4, 1)->tipLoptice.gemType, GemTypeEnum::Rocket);
}

struct RestartCase {
    const char* name;
    bool levelEnded;  // the restart comes after the level ended, or from the pause
};

class RestartSkipFlags : public CountdownRocket, public ::testing::WithParamInterface<RestartCase> {
protected:
    // The state lines of the per-move hazards by cell.
    static std::string HazardLines(const std::string& state) {
        std::istringstream lines(state);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            for (const char* name : {"rocketthisturn[", "chameleonThisTurn[", "jumpThisTurn[", "jumperStun["})
                if (line.starts_with(name)) out += line + "\n";
        return out;
    }
};

// The rebuilt board's first still frame takes the skip flags of its rocket, chameleon and jumper
// as the set-up's did, so that each acts after the first move again, not one move late.
TEST_P(RestartSkipFlags, ReadAsAfterTheSetUp) {
    ASSERT_NE(Load(4, 1, Table(5, {"RRRRR", "RRRRR", "RRLRR", "RRRRR", "ORRRJ"})), nullptr);
    Play("", 150);
    const std::string setUpBoard = Kinds(root->BoardDump());
    const std::string setUp = HazardLines(root->StateDump());
    ASSERT_EQ(setUp, "rocketthisturn[0:0]=false\nchameleonThisTurn[2:2]=false\njumperStun[4:0]=false\n"
                     "jumpThisTurn[4:0]=false\n");
    InGameManager::endOfGame = GetParam().levelEnded;
    root->StartRoutine("RestartBoard");
    Play("", 200);
    ASSERT_EQ(State("restarting"), "false");
    EXPECT_EQ(HazardLines(root->StateDump()), setUp);
    EXPECT_EQ(Kinds(root->BoardDump()), setUpBoard) << "nothing acted before a move";
}

INSTANTIATE_TEST_SUITE_P(CountdownRocket, RestartSkipFlags,
                         ::testing::Values(RestartCase{"FromThePause", false}, RestartCase{"AfterTheLevelEnded", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
