// Chameleons, jumpers and the contagious spread on a small board, followed move by move.
#include <gtest/gtest.h>

#include <string>

#include "engine/Transform.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

using Kind = GemTypeEnum;

class Hazards : public GameSceneFixture {
protected:
    // Drags one cell onto another and plays until moves are allowed again and no jumper is in the air.
    void Move(int c1, int r1, int c2, int r2) {
        Drag(c1, r1, c2, r2);
        Rest();
    }
    void Rest() {
        for (int frame = 0; frame < 900 && (!InGameManager::potezDozvoljen || root->jumping != 0 ||
                                            !InGameManager::brojLopticaKojeSeKrecu.empty());
             ++frame)
            Play("", 1);
        Play("", 2);
    }
    // The valid move of the quiet board: red (2, 3) up into the top row.
    void ValidMove() { Move(2, 3, 2, 4); }

    // Pieces of the colour among the cells one and two steps away along the axes.
    int SameColourAround(int x, int y, GemColorEnum colour) const {
        int count = 0;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, {-2, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}})
            if (const GemScript* piece = root->PieceAt(x + dx, y + dy); piece && piece->tipLoptice.gemColor == colour)
                ++count;
        return count;
    }
};

TEST_F(Hazards, AChameleonSitsOutTheFirstSettledMoveThenTakesAColourRarelyTwiceAround) {
    StartQuiet({{4, 0, "RL"}});
    EXPECT_EQ(State("chameleonThisTurn[4:0]"), "false");
    ValidMove();
    for (int move = 0; move < 4; ++move) {
        if (move > 0) InGameManager::EndOfMoveRocket.Raise();  // the next settled move
        Play("", 2);
        GemScript* chameleon = At(4, 0);
        ASSERT_EQ(chameleon->tipLoptice.gemType, Kind::Chameleon);
        EXPECT_LT(SameColourAround(4, 0, chameleon->tipLoptice.gemColor), 2) << "move " << move;
        EXPECT_TRUE(InGameManager::EndOfMoveRocket.Contains(chameleon, &GemScript::KrajPotezaChameleon));
    }
}

TEST_F(Hazards, AChameleonWithEveryColourTwiceAroundStillTakesOneOfThem) {
    // Four colours, each twice among the eight axis cells of the centre.
    StartQuiet({{0, 2, "RR"},
                {1, 2, "RR"},
                {3, 2, "BR"},
                {4, 2, "BR"},
                {2, 0, "GR"},
                {2, 1, "GR"},
                {2, 3, "YR"},
                {2, 4, "YR"},
                {2, 2, "OL"}});
    root->brojRazlBoja = 4;
    GemScript* chameleon = At(2, 2);
    chameleon->StartRoutine("ChangeColor");
    Play("", 2);
    EXPECT_LT(static_cast<int>(chameleon->tipLoptice.gemColor), 4);
    EXPECT_EQ(chameleon->tipLoptice.gemType, Kind::Chameleon);
}

TEST_F(Hazards, AJumperLeavesAStoneAndTakesOverAPlainPiece) {
    StartQuiet({{4, 0, "LJ"}});
    ASSERT_EQ(State("jumpThisTurn[4:0]"), "false");
    const std::string before = root->BoardDump();
    ValidMove();
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, Kind::Stone);
    EXPECT_EQ(At(4, 0)->tipLoptice.gemColor, GemColorEnum::Black);
    EXPECT_EQ(CountKind(Kind::Jumper), 1);
    EXPECT_EQ(State("jumping"), "0");
    GemScript* host = nullptr;
    root->ForEachLivePiece([&](GemScript& piece, InGameManager::Cell) {
        if (piece.tipLoptice.gemType == Kind::Jumper) host = &piece;
    });
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->JumperFigure(), nullptr);
    EXPECT_FALSE(host->vecProverena);
    // The stone is turned by a multiple of 90 degrees.
    const float turn = At(4, 0)->SpriteHolder()->localEulerAngles.z;
    EXPECT_EQ(static_cast<int>(turn) % 90, 0);
    EXPECT_NE(root->BoardDump(), before);
}

TEST_F(Hazards, AHitJumperSitsOutOneMoveAndASecondHitThenClearsIt) {
    StartQuiet({{4, 0, "LJ"}});
    At(4, 0)->imobializeStune = true;  // a neighbouring clear
    ValidMove();
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, Kind::Jumper);
    EXPECT_EQ(State("jumperStun[4:0]"), "true");
    EXPECT_EQ(State("imobializeStune[4:0]"), "false");
    root->NotifyNeighbours(InGameManager::CellAt(3, 0));  // hit again while stunned
    Rest();
    EXPECT_EQ(CountKind(Kind::Jumper), 0);
}

TEST_F(Hazards, AStunnedJumperHopsAtTheMoveAfter) {
    StartQuiet({{4, 0, "LJ"}});
    At(4, 0)->imobializeStune = true;
    ValidMove();
    ASSERT_EQ(At(4, 0)->tipLoptice.gemType, Kind::Jumper);
    InGameManager::EndOfMoveRocket.Raise();  // the next settled move
    Rest();
    EXPECT_EQ(At(4, 0)->tipLoptice.gemType, Kind::Stone);
    EXPECT_EQ(CountKind(Kind::Jumper), 1);
}

TEST_F(Hazards, AJumperTakingAColourBombCountsItOffTheBoard) {
    StartQuiet({{4, 0, "LJ"}, {0, 0, "WS"}});
    ASSERT_EQ(State("numberOfSpecial"), "1");
    GemScript* jumper = At(4, 0);
    GemScript* bomb = At(0, 0);
    ++root->jumping;
    bomb->vecProverena = true;
    jumper->StartRoutine("JumpOnNextOne", jumper->JumpOnNextOne(bomb, GemColorEnum::Black));
    Rest();
    EXPECT_EQ(bomb->tipLoptice.gemType, Kind::Jumper);
    EXPECT_EQ(State("numberOfSpecial"), "0");
    EXPECT_EQ(State("jumping"), "0");
}

TEST_F(Hazards, AJumperWhoseTargetIsClearedInFlightLandsBack) {
    StartQuiet({{4, 0, "LJ"}});
    GemScript* jumper = At(4, 0);
    GemScript* target = At(0, 4);
    ++root->jumping;
    jumper->StartRoutine("JumpOnNextOne", jumper->JumpOnNextOne(target, GemColorEnum::Black));
    Play("", 3);
    engine::Destroy(&target->gameObject());
    Rest();
    EXPECT_EQ(jumper->tipLoptice.gemType, Kind::Jumper);
    EXPECT_NE(jumper->JumperFigure(), nullptr);
    EXPECT_EQ(State("jumping"), "0");
    EXPECT_EQ(CountKind(Kind::Jumper), 1);
}

TEST_F(Hazards, ContagiousPiecesSpreadOncePerMoveNotBeforeTheFirstNorInAMoveThatDestroyedOne) {
    struct Case {
        int column, row;
        int after;  // contagious pieces after the valid move
    };
    // Far from the move it spreads; beside the cleared run it is destroyed and nothing spreads.
    for (const Case c : {Case{4, 0, 2}, Case{1, 3, 0}}) {
        StartQuiet({{c.column, c.row, "LC"}});
        root->foundContagious = true;
        root->InicirajNovu();  // no move made yet
        EXPECT_EQ(CountKind(Kind::Contagious), 1);
        ValidMove();
        Play("", 60);
        Rest();
        EXPECT_EQ(CountKind(Kind::Contagious), c.after) << c.column << ":" << c.row;
        Play("", 30);  // idle frames spread nothing more
        EXPECT_EQ(CountKind(Kind::Contagious), c.after) << c.column << ":" << c.row;
    }
}

}  // namespace
