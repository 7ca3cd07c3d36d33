#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

constexpr const char* kDigTurns = "DigInTurns\n3\n3\n3\n20\n1";

class DigScroll : public GameSceneFixture {
protected:
    // A 5 x 5 dig level: the stone at (0, 0) holds the dig back until it is painted away. Its dig
    // rows bring stones and a countdown bomb of 7 at column 2 first.
    static std::string DigTable(const char* missions = kDigTurns, const char* rotate = "0") {
        std::string text = Table(5, {"RRRRR", "RRRRR", "RRRRR", "RRRRR", "1RRRR"}, missions);
        text += "\n0\n0\n0";
        for (int r = 0; r < 5; ++r) text += "\n0000000000";
        text += "\n0:-1$\n0\n0";
        for (int r = 0; r < 5; ++r) text += "\nNNNNNNNNNNNNNNN";
        for (const char* row : {"RRRRR", "RRRRR", "RRRRR", "R1R1R", "1RK1R"}) text += std::string("\n") + row;
        for (int r = 0; r < 4; ++r) text += "\n0000000000";
        text += "\n0000070000\n";
        return text + rotate;
    }
    void LoadDig(const char* missions = kDigTurns) {
        ASSERT_NE(Load(7, 1, DigTable(missions)), nullptr);
        Play("", 2);
        std::vector<std::string> rows = kQuietBoard;
        rows[4].replace(0, 2, "..");  // the stone stays
        Paint(rows);
    }
    // The quiet board's one move is in its top row, which the scroll takes away; these reds make
    // one in the row below (swap (3, 3) with (3, 2)), so that the risen board keeps a move.
    void KeepAMoveAfterTheScroll() {
        ASSERT_TRUE(root->PaintCell(1, 3, 'R', 'R'));
        ASSERT_TRUE(root->PaintCell(3, 2, 'R', 'R'));
    }
    static std::string At(int64_t frame, const std::string& action) {
        return "at " + std::to_string(frame) + " " + action + "\n";
    }
    engine::GameObject* Plate(int holder) const {
        return &root->dig->transform().GetChild(holder)->GetChild(0)->gameObject();
    }
    std::set<int> FallenPlates() const {
        std::set<int> fallen;
        for (int holder = 0; holder < InGameManager::kDrillPlates; ++holder)
            if (!Plate(holder)->GetComponent<engine::SpriteRenderer>()->enabled) fallen.insert(holder);
        return fallen;
    }
};

struct RowCase {
    const char* name;
    char kind;    // painted at (2, 0)
    bool marked;  // and marked as cleared
    bool clear;
};

class FirstRow : public DigScroll, public ::testing::WithParamInterface<RowCase> {};

// Only a stone that is not being cleared keeps the marked row from counting as dug.
TEST_P(FirstRow, OnlyAStandingStoneBlocks) {
    LoadDig();
    ASSERT_TRUE(root->PaintCell(0, 0, 'R', 'R'));
    ASSERT_TRUE(root->PaintCell(2, 0, 'R', GetParam().kind));
    root->PieceAt(2, 0)->markedForDestroy = GetParam().marked;
    EXPECT_EQ(root->CheckFirstRow(), GetParam().clear);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRow,
                         ::testing::Values(RowCase{"Stone", '1', false, false}, RowCase{"Stone3", '3', false, false},
                                           RowCase{"StoneBeingCleared", '2', true, true},
                                           RowCase{"Ice", 'F', false, true}, RowCase{"Plain", 'R', false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The marked row clears: the board rises one row, the top row leaves, the new bottom row is the
// first dig row with its countdown bomb armed, and a countdown bomb and a jumper pushed off the
// top take their counts and handlers with them.
TEST_F(DigScroll, AClearedRowScrollsTheBoardUpAndBringsTheFirstDigRow) {
    LoadDig();
    KeepAMoveAfterTheScroll();
    ASSERT_TRUE(root->PaintCell(4, 4, 'B', 'K'));
    root->PieceAt(4, 4)->ActivateBomb(9);
    ASSERT_TRUE(root->PaintCell(3, 4, 'B', 'J'));
    const int64_t start = engine::Time::frameCount;
    const std::string dumps =
        Play(At(start + 5, "dump board") + At(start + 5, "dump state") + At(start + 6, "paint cell 0 0 RR") +

                 At(start + 80, "dump board") + At(start + 80, "dump state"),
             81);
    const std::string before = Block(dumps, "state", start + 5);
    EXPECT_EQ(StateValue(before, "bombOnScreen"), "1");
    EXPECT_EQ(StateValue(before, "EndOfMove"), "1");
    EXPECT_EQ(StateValue(before, "EndOfMoveRocket"), "1");
    EXPECT_EQ(Kinds(Block(dumps, "board", start + 5)),
              Rows({"R R R J K", "R R R R R", "R R R R R", "R R R R R", "1 R R R R"}));
    EXPECT_EQ(Kinds(Block(dumps, "board", start + 80)),
              Rows({"R R R R R", "R R R R R", "R R R R R", "R R R R R", "1 R K 1 R"}));
    const std::string after = Block(dumps, "state", start + 80);
    EXPECT_EQ(StateValue(after, "currentDigLevel"), "2");
    EXPECT_EQ(StateValue(after, "digRepetition"), "1");
    EXPECT_EQ(StateValue(after, "animatingMovement"), "false");
    EXPECT_EQ(StateValue(after, "potezDozvoljen"), "true");
    EXPECT_EQ(StateValue(after, "bombValue[2:0]"), "7");
    EXPECT_EQ(StateValue(after, "bombOnScreen"), "1") << "the bomb pushed off the top is no longer counted";
    EXPECT_EQ(StateValue(after, "EndOfMove"), "1") << "only the new bomb ticks";
    EXPECT_EQ(StateValue(after, "EndOfMoveRocket"), "0") << "the jumper pushed off the top hops no more";
}

// A cell left empty with no refill due rises with the board to the top row; the scroll ends with
// the refill, so the board comes to rest whole.
TEST_F(DigScroll, ACellTheScrollLeavesEmptyIsFilled) {
    LoadDig();
    KeepAMoveAfterTheScroll();
    GemScript* piece = root->PieceAt(4, 3);
    engine::Destroy(&piece->gameObject());
    root->SetPieceAt(InGameManager::CellAt(4, 3), nullptr);
    Play(At(engine::Time::frameCount + 1, "paint cell 0 0 RR"), 150);
    ASSERT_EQ(root->currentDigLevel, 2);
    ASSERT_TRUE(root->TakesSwap());
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 5; ++row) EXPECT_NE(root->PieceAt(column, row), nullptr) << column << ":" << row;
}

TEST_F(DigScroll, AfterAsManyRowsAsTheBoardHasTheDigRowsStartAgain) {
    LoadDig();
    root->digRepetition = 4;
    root->NapraviNovRed();
    EXPECT_EQ(root->digRepetition, 0);
}

TEST_F(DigScroll, TheLastLevelDugRunsTheWinTestAndDoesNotScroll) {
    LoadDig("DigInTurns\n1\n1\n1\n20\n1");
    Play(At(engine::Time::frameCount + 2, "paint cell 0 0 RR"), 60);
    EXPECT_EQ(root->currentDigLevel, 0);
    EXPECT_EQ(root->digRepetition, 0) << "no new row";
    EXPECT_TRUE(root->win);
}

// Past the last level a dig step does nothing, and the drill is never asked for a plate it lacks.
TEST_F(DigScroll, ADigStepPastTheLastLevelDoesNothing) {
    LoadDig();
    root->currentDigLevel = 0;
    root->DigStep();
    EXPECT_EQ(root->currentDigLevel, 0);
    EXPECT_FALSE(root->animatingMovement);
    root->currentDigLevel = -5;
    root->StartRoutine("AnimDrill");
    Play("", 40);
    EXPECT_TRUE(FallenPlates().empty());
}

struct DrillCase {
    int digLevel;
    int dug;
    std::set<int> fallen;
};

class Drill : public DigScroll, public ::testing::WithParamInterface<DrillCase> {};

TEST_P(Drill, APlateFallsInProportionToTheLevelsDugAndAllComeBack) {
    LoadDig();
    const DrillCase& c = GetParam();
    root->digLevel = c.digLevel;
    for (int level = 1; level <= c.dug; ++level) {
        root->currentDigLevel = c.digLevel - level;
        root->StartRoutine("AnimDrill");
        Play("", 40);
    }
    EXPECT_EQ(FallenPlates(), c.fallen);
    root->StartRoutine("ResetDrill");
    Play("", 60 + 8 * 18 + 40);
    EXPECT_TRUE(FallenPlates().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Drill,
                         ::testing::Values(DrillCase{4, 1, {1}}, DrillCase{4, 4, {1, 3, 5, 7}},
                                           DrillCase{16, 5, {0, 1}}, DrillCase{3, 3, {1, 4, 7}}));

// A dig level on the clock gains 15 s a level and shows the bonus message.
TEST_F(DigScroll, ALevelDugOnTheClockAddsFifteenSeconds) {
    LoadDig("DigInTime\n3\n3\n3\n100\n1");
    const int seconds = InGameManager::secondsSoFar;
    Play(At(engine::Time::frameCount + 2, "paint cell 0 0 RR"), 10);
    EXPECT_EQ(InGameManager::secondsSoFar, seconds + 15);
    EXPECT_EQ(root->comboSpriteRenderer->sprite, root->comboSprites[7]);
}

// A continue after a fail that was not the clock's restarts the clock of a dig level on time:
// one clock counts down, not two.
TEST_F(DigScroll, AContinueOnADigLevelOnTheClockLeavesOneClock) {
    LoadDig("DigInTime\n3\n3\n3\n100\n1");
    root->firsClick = true;
    Play("", 90);
    root->killedByLoop = true;
    root->AnimiranjeKrajaFail();
    root->ContinueButton();
    ASSERT_EQ(InGameManager::secondsSoFar, 15);
    Play("", 60 * 4 + 5);
    EXPECT_EQ(InGameManager::secondsSoFar, 11);
}

}  // namespace
