/*
 * Puts the level's manager into states its callers must not produce and checks two things each
 * time: the broken rule is reported, and the grid or the moving list stays as it was. An
 * ExpectBrokenInvariants, made before the breaking call, gathers the reports. Only the second test
 * lets frames run, since its fault shows when a piece lands; the others call the manager directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/ExpectBrokenInvariants.h"

namespace {

using Cell = InGameManager::Cell;

// Rules of the board that a fault elsewhere could break unseen: each broken on purpose here.
class BoardInvariants : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_NE(Load(3, 2, Table(5, {"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"})), nullptr);
        root->enabled = false;  // only the pieces step
        root->StopAllRoutines();
        // The list is static and outlives a scene, so pieces left on it by the load could spoil
        // the counts below.
        InGameManager::brojLopticaKojeSeKrecu.clear();
    }
    static bool Says(const ExpectBrokenInvariants& broken, const std::string& what) {
        return std::any_of(broken.messages().begin(), broken.messages().end(),
                           [&](const std::string& message) { return message.find(what) != std::string::npos; });
    }
};

TEST_F(BoardInvariants, ACellOutsideTheBoardIsNeverWritten) {
    GemScript* piece = root->PieceAt(0, 0);
    ExpectBrokenInvariants broken;
    // On a 5 x 5 board index 5 is one past the last column or row, and -1 is one before the first.
    for (const Cell outside : {Cell{5, 0}, Cell{0, 5}, Cell{-1, 2}}) root->SetPieceAt(outside, piece);
    EXPECT_EQ(broken.messages().size(), 3u);
    EXPECT_TRUE(Says(broken, "a piece is put in a cell outside the board"));
    EXPECT_EQ(root->glavnaMatrica.size(), 5u);
    for (const auto& column : root->glavnaMatrica) EXPECT_EQ(column.size(), 5u);
    EXPECT_EQ(root->PieceAt(0, 0), piece);
}

TEST_F(BoardInvariants, AFallPathEndingOutsideTheBoardLeavesTheGridAsItWas) {
    GemScript* piece = root->PieceAt(1, 3);
    // Target and last path point agree and the first point, (1, 2), is a real cell, so only the
    // end of the fall breaks the rule.
    piece->targetPolozajUmatrici = {1, -2};
    piece->Path = {{1, 2}, {1, -2}};
    piece->currentPointOnPath = 0;
    piece->smerKretanja = {0, -1};
    piece->brzinaKretanja = InGameManager::brzinaPada;
    piece->krecemSe = true;
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    ExpectBrokenInvariants broken;
    // The cap turns a piece that never stops into a failure below instead of an endless loop.
    for (int frame = 0; frame < 60 && piece->krecemSe; ++frame) Play("", 1);
    EXPECT_FALSE(piece->krecemSe);
    EXPECT_TRUE(Says(broken, "a fall path ends outside the board"));
    EXPECT_EQ(root->PieceAt(1, 3), piece) << "the cell it left keeps what the board had";
}

TEST_F(BoardInvariants, AClearedPieceIsNotTakenOntoTheMovingList) {
    GemScript* piece = root->PieceAt(2, 2);
    piece->markedForDestroy = true;
    ExpectBrokenInvariants broken;
    root->TakeAsChainMember(*piece, 0);
    EXPECT_TRUE(Says(broken, "a cleared piece is put on the moving list"));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    // A live piece is taken as before.
    root->TakeAsChainMember(*root->PieceAt(2, 3), 1);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u);
    EXPECT_EQ(broken.messages().size(), 1u);
}

}  // namespace
