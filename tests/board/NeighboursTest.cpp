/*
 * Calls NotifyNeighbours for one cell of a small board and checks which of the surrounding pieces
 * are hit. Orders shows the result before any frame is stepped, and the board dump after Settle
 * shows what is left. Flags such as vecProverena and jumperStun are set by hand first to put a
 * neighbour in a given state. The last test steps single frames to time the stone flash over its
 * queued positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "tests/board/BoardEffectsFixture.h"

namespace {

using Neighbours = BoardEffectsFixture;

// Rows run top first, so (0, 0) is the RR at the bottom left. The LC above it and the LY to its
// right are hit; the LC at (1, 1) touches it only at a corner and stays.
TEST_F(Neighbours, CornerHitTakesOnlyBlockersInsideTheBoard) {
    InGameManager* root = Board({
        "GR BR GR",
        "LC LC BR",
        "RR LY GR",
    });
    ASSERT_NE(root, nullptr);
    root->NotifyNeighbours(CellAt(0, 0));
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. ..",
                                 "01 .. ..",
                                 ".. 01 ..",
                             }));
    EXPECT_TRUE(root->destroyedContagious);
    EXPECT_FALSE(At(*root, 0, 1).dontNotifyNeighbours);
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR",
                                     ".. LC BR",
                                     "RR .. GR",
                                 }));
}

TEST_F(Neighbours, PlainAndSpecialPiecesAndTakenOnesAreNotHit) {
    InGameManager* root = Board({
        "GR LC GR",
        "RB RR RH",
        "GR BV GR",
    });
    ASSERT_NE(root, nullptr);
    // Marked as already taken, the LC above the centre is passed over, so destroyedContagious
    // stays false too.
    At(*root, 1, 2).vecProverena = true;
    root->NotifyNeighbours(CellAt(1, 1));
    EXPECT_EQ(Orders(*root), Lines({".. .. ..", ".. .. ..", ".. .. .."}));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_FALSE(root->destroyedContagious);
}

TEST_F(Neighbours, StonesLoseALayerUnlessAlreadyTakenAndIceIsNotHit) {
    InGameManager* root = Board({
        "GR L3 GR",
        "L2 RR L1",
        "GR BF GR",
    });
    ASSERT_NE(root, nullptr);
    At(*root, 0, 1).vecProverena = true;
    root->NotifyNeighbours(CellAt(1, 1));
    // Only the L1 shows as an order: the L3 stays on the board as an L2, and the marked L2 keeps
    // its layers.
    EXPECT_EQ(Orders(*root), Lines({".. .. ..", ".. .. 01", ".. .. .."}));
    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR L2 GR",
                                     "L2 RR ..",
                                     "GR BF GR",
                                 }));
}

TEST_F(Neighbours, JumperIsStunnedByTheFirstHitAndTakenWhenStunned) {
    InGameManager* root = Board({
        "GR BR GR",
        "BR RR BR",
        "GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    GemScript& jumper = At(*root, 1, 2);
    jumper.tipLoptice.gemType = GemTypeEnum::Jumper;
    root->NotifyNeighbours(CellAt(1, 1));
    EXPECT_TRUE(jumper.imobializeStune);
    EXPECT_FALSE(jumper.lanacUspesan);
    // A second hit before jumperStun is set does not take the piece either; with the flag set, the
    // next one does.
    root->NotifyNeighbours(CellAt(0, 2));
    EXPECT_FALSE(jumper.lanacUspesan);
    jumper.jumperStun = true;
    root->NotifyNeighbours(CellAt(1, 1));
    EXPECT_EQ(Orders(*root), Lines({".. 01 ..", ".. .. ..", ".. .. .."}));
}

TEST_F(Neighbours, StoneFlashPlaysAtEachQueuedBreakInTurnTwoFramesApart) {
    InGameManager* root = Board({"GR BR", "BR GR"});
    ASSERT_NE(root, nullptr);
    engine::Transform& flash = engine::GameObject::Find("Efekti kamen puca")->transform();
    const engine::Vector3 idle{5, 5, 5};
    flash.SetPosition(idle);
    const engine::Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 1, 0};
    for (const engine::Vector3& at : {p0, p1, p2}) {
        root->pozicijeZaKamenPartikle.push_back(at);
        root->AnimatorControlerZaKamen();
    }
    EXPECT_TRUE(root->isCorutineRunning);
    std::vector<engine::Vector3> seen;
    for (int frame = 0; frame < 7; ++frame) {
        Step();
        seen.push_back(flash.position());
    }
    // Started between frames, the routine's first frame wait ends in the second frame.
    EXPECT_EQ(seen, (std::vector<engine::Vector3>{idle, p0, p0, p1, p1, p2, p2}));
    Step();
    EXPECT_TRUE(root->pozicijeZaKamenPartikle.empty());
    EXPECT_FALSE(root->isCorutineRunning);
}

}  // namespace
