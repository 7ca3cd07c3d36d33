#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

// A bring-down level with a missing cell and an armed countdown bomb of 5.
constexpr const char* kBringDown = "BringDownInTurns\n3\n20\n21\n22\nSSSSS\n00000\n00000\n00000\nEEEEE\n"
                                   "0\n0\n0\n0000000000\n0000000000\n0000050000\n0000000000\n0000000000\n0:-1$\n0\n0";

class RestartBoard : public GameSceneFixture {
protected:
    static std::string At(int64_t frame, const std::string& action) {
        return "at " + std::to_string(frame) + " " + action + "\n";
    }
    // Dumps board and state after `frames` frames.
    std::pair<std::string, std::string> PlayAndDump(const std::string& script, int frames) {
        const int64_t last = engine::Time::frameCount + frames;
        const std::string dumps = Play(script + At(last, "dump board") + At(last, "dump state"), frames + 1);
        return {Block(dumps, "board", last), Block(dumps, "state", last)};
    }
    // The state without the lines a new deal of colours changes.
    static std::string WithoutColours(const std::string& state) {
        std::istringstream lines(state);
        std::string out;
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("animirana")) out += line + "\n";
        return out;
    }
    static int PiecesInWorld() {
        int count = 0;
        for (const auto& object : engine::World::Current().objects())
            if (object->name() == "Loptica(Clone)") ++count;
        return count;
    }
};

// After a won level the restart rebuilds the same board from its table: every field a play used
// up reads as it did after the set-up, the bomb ticks again and the level is open again.
TEST_F(RestartBoard, RebuildsTheBoardAndItsCountsAsTheSetUpMadeThem) {
    ASSERT_NE(Load(2, 4, Table(5, {"RRRRR", "RRRRR", "RRKRR", "RRRRR", "NRRRR"}, kBringDown)), nullptr);
    const auto [setUpBoard, setUpState] = PlayAndDump("", 150);
    EXPECT_EQ(StateValue(setUpState, "bombValue[2:2]"), "5");
    InGameManager::score = 700;
    InGameManager::movesSoFar = 2;
    root->bringDownNumber = 1;
    root->bringDownNumberToSpawn = 1;
    root->win = true;
    InGameManager::endOfGame = true;
    root->StartRoutine("RestartBoard");
    const auto [board, state] = PlayAndDump("", 200);
    EXPECT_EQ(Kinds(board), Kinds(setUpBoard));
    EXPECT_EQ(Kinds(board), Rows({"R R R R R", "R R R R R", "R R K R R", "R R R R R", ". R R R R"}));
    EXPECT_EQ(WithoutColours(state), WithoutColours(setUpState));
    EXPECT_EQ(StateValue(state, "EndOfMove"), "1") << "one handler: the new bomb's";
    EXPECT_EQ(PiecesInWorld(), 24) << "the old pieces are gone";
}

struct TrailerCase {
    const char* name;
    const char* trailer;
};

class RestartTrailer : public RestartBoard, public ::testing::WithParamInterface<TrailerCase> {};

// A trailer that ends early or holds a line that is not a number still lets the restart finish:
// the clock runs again and the level is neither ended nor won.
TEST_P(RestartTrailer, TheRestartFinishesWithTheClockRunning) {
    const std::string missions = std::string("ScoreInTime\n100000\n200000\n300000\n90") + GetParam().trailer;
    ASSERT_NE(Load(2, 4, QuietTable(missions)), nullptr);
    Play("", 60);
    root->firsClick = true;
    root->win = true;
    InGameManager::endOfGame = true;
    root->StartRoutine("RestartBoard");
    Play("", 200);
    EXPECT_FALSE(root->restarting);
    EXPECT_FALSE(root->win);
    EXPECT_FALSE(InGameManager::endOfGame);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
    EXPECT_EQ(root->bombDropRate, 0);
    const int seconds = InGameManager::secondsSoFar;
    Play("", 60 * 3);
    EXPECT_EQ(InGameManager::secondsSoFar, seconds - 3) << "one clock runs";
}

INSTANTIATE_TEST_SUITE_P(Cases, RestartTrailer,
                         ::testing::Values(TrailerCase{"EndsAfterTheMissions", ""},
                                           TrailerCase{"BombRateNotANumber", "\n0\nmany"},
                                           TrailerCase{"CountdownNotANumber", "\n0\n0\nsoon"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestartBoard, ASecondPressWhileRestartingReplaysTheStageOnly) {
    ASSERT_NE(Load(2, 4, QuietTable()), nullptr);
    Play("", 60);
    engine::Log::Clear();
    root->StartRoutine("RestartBoard");
    Play("", 20);
    root->StartRoutine("RestartBoard");
    Play("", 200);
    int starts = 0;
    for (const std::string& line : engine::Log::Lines()) starts += line == "RestartBoard!" ? 1 : 0;
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(PiecesInWorld(), 25);
    EXPECT_FALSE(root->restarting);
}

// Pressed again while the rebuilt pieces still fly in, the restart takes every one of them off:
// none is left hanging outside the board.
TEST_F(RestartBoard, ARestartWhilePiecesFlyInLeavesNoneBehind) {
    ASSERT_NE(Load(2, 4, QuietTable()), nullptr);
    Play("", 60);
    root->StartRoutine("RestartBoard");
    for (int frame = 0; root->restarting && frame < 200; ++frame) Play("", 1);
    Play("", 3);
    root->StartRoutine("RestartBoard");
    Play("", 200);
    EXPECT_EQ(PiecesInWorld(), 25);
    for (const auto& object : engine::World::Current().objects()) {
        const auto* piece = object->GetComponent<GemScript>();
        if (!piece) continue;
        const engine::Vector2 cell = piece->polozajUmatrici;
        EXPECT_TRUE(engine::Vector3::Same(object->transform().position(), {cell.x, cell.y, 0}))
            << cell.x << ":" << cell.y;
    }
}

// A dig level with turning dead cells, scrolled once: the restart makes its dead cells again where
// the table has them, with their tiles, and leaves its missing cell empty.
TEST_F(RestartBoard, OnADigLevelDeadCellsReturnAndMissingCellsStayEmpty) {
    std::string table = Table(5, {"NRRRR", "RRRRR", "RRRRR", "RRDRR", "1RRRR"}, "DigInTurns\n3\n3\n3\n20\n1");
    table += "\n0\n0\n0";
    for (int r = 0; r < 5; ++r) table += "\n0000000000";
    table += "\n0:-1$\n0\n0";
    for (int r = 0; r < 5; ++r) table += "\nNNNNNNNNNNNNNNN";
    for (int r = 0; r < 5; ++r) table += "\n11111";
    for (int r = 0; r < 5; ++r) table += "\n0000000000";
    table += "\n1";
    ASSERT_NE(Load(7, 2, table), nullptr);
    Play("", 60);
    Play(At(engine::Time::frameCount + 2, "paint cell 0 0 RR"), 80);
    ASSERT_EQ(root->currentDigLevel, 2);
    ASSERT_EQ(Kinds(root->BoardDump()).substr(0, 10), "R R R R R\n") << "the missing cell was filled by the scroll";
    root->StartRoutine("RestartBoard");
    Play("", 200);
    EXPECT_EQ(Kinds(root->BoardDump()), Rows({". R R R R", "R R R R R", "R R R R R", "R R D R R", "1 R R R R"}));
    const auto shown = [](int column, int row) {
        engine::GameObject* tile =
            engine::GameObject::Find("DeadHolder" + std::to_string(InGameManager::DeadHolderIndex(column, row)));
        return tile && tile->GetComponent<engine::SpriteRenderer>()->enabled;
    };
    EXPECT_TRUE(shown(2, 1));
    EXPECT_FALSE(shown(2, 2));
    EXPECT_EQ(root->currentDigLevel, 3);
    EXPECT_EQ(root->digRepetition, 0);
}

}  // namespace
