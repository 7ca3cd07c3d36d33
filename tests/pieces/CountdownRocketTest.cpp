// Countdown bombs and rockets on a small board, followed move by move through the dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

TEST_F(CountdownRocket, AClimbWaitingForItsPartnerReadsTheCellAgainAndLeavesAStoneThatLandedThere) {
    Start("OO", 4, 0);
    GemScript* rocket = At(4, 0);
    GemScript* partner = At(4, 1);
    partner->krecemSe = true;  // still on its way into the cell
    rocket->StartRoutine("ClimbUp", 1);
    Play("", 4);
    partner->tipLoptice.gemType = GemTypeEnum::Stone;  // it turned into a stone meanwhile
    partner->krecemSe = false;
    Play("", 6);
    EXPECT_EQ(At(4, 0), rocket);
    EXPECT_EQ(At(4, 1), partner);
    EXPECT_EQ(rocket->tipLoptice.gemType, GemTypeEnum::Rocket);
}

}  // namespace
