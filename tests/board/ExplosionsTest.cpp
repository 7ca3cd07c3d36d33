/*
 * Sets off bombs and whole-board colour wipes on small drawn boards and checks the orders, score,
 * flags and remaining pieces. Boards are drawn top row first in two-letter cells, colour then
 * kind, while coordinates are column then row, with row 0 at the bottom. A bomb goes off either
 * through TakeAsChainMember, where the blast comes frames later, or directly through DestroyBomb,
 * which marks its targets at once; Settle then lets the removals finish. The lists of moving
 * pieces and remembered bombs are static on InGameManager rather than part of one board, so
 * several tests set or empty them before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "tests/board/BoardEffectsFixture.h"

namespace {

using Explosions = BoardEffectsFixture;

// Counts by address, so equal-looking pieces are not confused. A result of 2 means the piece was
// entered twice, which a plain presence check would not show.
long Listed(const GemScript& piece) {
    return std::count_if(InGameManager::brojLopticaKojeSeKrecu.begin(), InGameManager::brojLopticaKojeSeKrecu.end(),
                         [&](const engine::Ref<GemScript>& entry) { return entry.get() == &piece; });
}

// The orders a whole-board sweep of one colour gives: every piece of it, column by column
// from column 0 and upwards, unless skipped.
std::string SweepOrders(const InGameManager& root, GemColorEnum colour) {
    // Cells are stored bottom row first, at r * brojKolona + c, and start as ".." so that skipped
    // cells print like cells without an order.
    std::vector<std::string> cells(static_cast<size_t>(root.brojKolona * root.brojVrsta), "..");
    int order = 0;
    // Columns must be the outer loop because numbers are handed out in walking order. For Red on
    // "RR BR RR BR", "BR GR BR RR", "RR BR WS BR", (0,0) gets 00, (0,2) gets 01, (2,2) gets 02 and
    // (3,1) gets 03.
    for (int c = 0; c < root.brojKolona; ++c)
        for (int r = 0; r < root.brojVrsta; ++r) {
            const GemScript* piece = root.PieceAt(c, r);
            // The counter rises only on a match, so empty cells and other colours leave no gap in
            // the numbering.
            if (!piece || piece->tipLoptice.gemColor != colour) continue;
            const std::string text = std::to_string(order++);
            cells[static_cast<size_t>(r) * static_cast<size_t>(root.brojKolona) + static_cast<size_t>(c)] =
                text.size() < 2 ? "0" + text : text;
        }
    std::string text;
    // Printed from the top row down, so the text lines up with what Orders returns.
    for (int r = root.brojVrsta - 1; r >= 0; --r) {
        for (int c = 0; c < root.brojKolona; ++c)
            text += (c > 0 ? " " : "") +
                    cells[static_cast<size_t>(r) * static_cast<size_t>(root.brojKolona) + static_cast<size_t>(c)];
        text += '\n';
    }
    return text;
}

TEST_F(Explosions, BombInTheBottomRowExplodesTwiceAndIsRearmedInBetween) {
    // The bomb stands at (1,0), so five neighbours exist and there is no row beneath it whose cell
    // could be empty.
    InGameManager* root = Board({
        "GR BR GR",
        "RR BR YR",
        "BR RB GR",
    });
    ASSERT_NE(root, nullptr);
    InGameManager::destroyBombAgainList.clear();
    GemScript& bomb = At(*root, 1, 0);
    // A counter of 1 gives a first explosion that leaves the bomb standing. The counter is 0
    // afterwards, and the next take runs the second explosion, which removes the bomb.
    bomb.bombCounter = 1;
    root->TakeAsChainMember(bomb, 0);
    // The bomb's own removal fires the first explosion in its 11th counted frame.
    Step(10);
    EXPECT_EQ(root->aktivneBombe, 0);
    Step();
    EXPECT_EQ(root->aktivneBombe, 1);
    EXPECT_TRUE(root->destroyBombAgain);
    EXPECT_EQ(root->wherebomb, CellAt(1, 0));
    EXPECT_EQ(InGameManager::destroyBombAgainList.size(), 1u);
    // The five neighbours share order 01. The bomb's own cell shows no order, because by now it
    // has been rearmed.
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. .. ..",
                                 "01 01 01",
                                 "01 .. 01",
                             }));
    EXPECT_TRUE(engine::GameObject::Find("Efekti bljesak 1.3")->GetComponent<engine::ParticleSystem>()->isPlaying());
    EXPECT_TRUE(engine::Log::Contains("222"));

    Settle();
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR",
                                     ".. .. ..",
                                     ".. RB ..",
                                 }));
    EXPECT_EQ(bomb.bombCounter, 0);

    // The neighbours are already gone, so this second stage removes just the bomb and brings the
    // count, the flag and the list back to their starting state.
    root->TakeAsChainMember(bomb, 0);
    Settle();
    EXPECT_EQ(root->aktivneBombe, 0);
    EXPECT_FALSE(root->destroyBombAgain);
    EXPECT_TRUE(InGameManager::destroyBombAgainList.empty());
    EXPECT_EQ(root->BoardDump(), Lines({
                                     "GR BR GR",
                                     ".. .. ..",
                                     ".. .. ..",
                                 }));
}

TEST_F(Explosions, BombAboveAnEmptyCellIsNotRememberedAndOneAboveADeadCellIs) {
    InGameManager* root = Board({
        "GR RB GR BB",
        "RR .. YR LD",
    });
    ASSERT_NE(root, nullptr);
    InGameManager::destroyBombAgainList.clear();
    // The cell below this bomb, (1,0), is empty, so the blast leaves the flag and the list
    // untouched. Below (3,1) stands "LD", which occupies its cell, so that bomb is remembered.
    root->DestroyBomb(CellAt(1, 1), false, true, &At(*root, 1, 1).gameObject());
    EXPECT_FALSE(root->destroyBombAgain);
    EXPECT_TRUE(InGameManager::destroyBombAgainList.empty());
    root->DestroyBomb(CellAt(3, 1), false, true, &At(*root, 3, 1).gameObject());
    EXPECT_TRUE(root->destroyBombAgain);
    EXPECT_EQ(root->wherebomb, CellAt(3, 1));
    EXPECT_TRUE(engine::Log::Contains("destroyif"));
    // Both first explosions are counted although one bomb was remembered, so this number cannot be
    // used as the length of the list.
    EXPECT_EQ(root->aktivneBombe, 2);
}

TEST_F(Explosions, BombsSideBySideSpareEachOtherFirstAndTakeEachOtherSecond) {
    // The 3x3 blocks around (1,1) and (2,1) cover columns 0 to 2 and 1 to 3, together the whole
    // board, so a first stage that spares the bombs leaves nothing else.
    InGameManager* root = Board({
        "GR BR GR BR",
        "YR RB RB YR",
        "BR GR BR GR",
    });
    ASSERT_NE(root, nullptr);
    GemScript& left = At(*root, 1, 1);
    GemScript& right = At(*root, 2, 1);
    left.bombCounter = right.bombCounter = 1;
    root->TakeAsChainMember(left, 0);
    root->TakeAsChainMember(right, 1);
    Settle();
    EXPECT_EQ(root->aktivneBombe, 2);
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. .. .. ..",
                                     ".. RB RB ..",
                                     ".. .. .. ..",
                                 }));

    // A new pass: the second stage of the left one takes the right one, whose own second
    // stage follows.
    left.dontDestroyThisTurn = right.dontDestroyThisTurn = false;
    // The right bomb is not taken by hand here. The count can fall from 2 to 0 only if the left
    // blast takes it and its own second stage runs too.
    root->TakeAsChainMember(left, 0);
    Settle();
    EXPECT_EQ(root->aktivneBombe, 0);
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. .. .. ..",
                                     ".. .. .. ..",
                                     ".. .. .. ..",
                                 }));
}

TEST_F(Explosions, BombBreaksIceAndAStoneLayerAndScoresWhatItTakes) {
    InGameManager* root = Board({
        "GR BR GR",
        "BF RB L3",
        "BR GR BR",
    });
    ASSERT_NE(root, nullptr);
    root->DestroyBomb(CellAt(1, 1), false, true, &At(*root, 1, 1).gameObject());
    // Read before Settle, so the points are given when the targets are marked. Six neighbours are
    // plain pieces, which fits 10 points each; the other two are the ice and the stone.
    EXPECT_EQ(InGameManager::score, 60);
    Settle();
    // One blast strips one layer: "BF" stays as "BR" and "L3" as "L2". The bomb survives its first
    // stage.
    EXPECT_EQ(root->BoardDump(), Lines({
                                     ".. .. ..",
                                     "BR RB L2",
                                     ".. .. ..",
                                 }));
}

TEST_F(Explosions, PieceAlreadyMovingIsTakenWithoutBeingListedTwice) {
    InGameManager* root = Board({
        "GR BR GR",
        "YR RB OR",
        "BR GR BR",
    });
    ASSERT_NE(root, nullptr);
    GemScript& falling = At(*root, 0, 1);
    // The flag and the list entry are set together to stand for a piece already in motion.
    falling.krecemSe = true;
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(&falling);
    root->DestroyBomb(CellAt(1, 1), false, true, &At(*root, 1, 1).gameObject());
    EXPECT_EQ(Listed(falling), 1);
    EXPECT_EQ(Listed(At(*root, 2, 1)), 1);
    // Being in motion does not shield the piece: the blast still writes its order and its flag.
    EXPECT_EQ(falling.redniBrojUlancu, 1);
    EXPECT_TRUE(falling.dontNotifyNeighbours);
    // One neighbour was listed beforehand and seven are added; 9 would mean a duplicate.
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 8u);
}

TEST_F(Explosions, BombListEntriesOfGonePiecesDoNotKeepTheRearmFlag) {
    InGameManager* root = Board({
        "GR BR GR",
        "YR BR OR",
        "BR RB GR",
    });
    ASSERT_NE(root, nullptr);
    // A bomb of an earlier level, remembered but never exploded a second time.
    engine::GameObject* old = engine::Instantiate("TestSign");
    // The entry outlives its object, which is destroyed next. The Step gives that destruction a
    // frame to take effect before the bomb goes off.
    InGameManager::destroyBombAgainList = {old};
    engine::Destroy(old);
    Step();
    GemScript& bomb = At(*root, 1, 0);
    root->DestroyBomb(CellAt(1, 0), false, true, &bomb.gameObject());
    // One entry rather than two: the gone object has been dropped and the new bomb added.
    EXPECT_EQ(InGameManager::destroyBombAgainList.size(), 1u);
    // The third argument is false for the second explosion, which takes the bomb off the list. A
    // leftover entry would keep the list filled and the flag set.
    root->DestroyBomb(CellAt(1, 0), false, false, &bomb.gameObject());
    EXPECT_TRUE(InGameManager::destroyBombAgainList.empty());
    EXPECT_FALSE(root->destroyBombAgain);
}

TEST_F(Explosions, ClearedColourBombTakesOneDealtColourButJumpersWithoutPoints) {
    InGameManager* root = Board(
        {
            "RR BR RR BR",
            "BR GR BR RR",
            "RR BR WS BR",
        },
        3);
    ASSERT_NE(root, nullptr);
    InGameManager::destroyAgain = true;
    root->DestroySuper();
    EXPECT_FALSE(InGameManager::destroyAgain);
    EXPECT_TRUE(root->proveriRupe);
    ASSERT_FALSE(InGameManager::brojLopticaKojeSeKrecu.empty());
    // The colour is drawn inside DestroySuper, so it is read back from the first listed piece;
    // front() needs the non-empty assertion above.
    const GemColorEnum colour = InGameManager::brojLopticaKojeSeKrecu.front()->tipLoptice.gemColor;
    EXPECT_EQ(Orders(*root), SweepOrders(*root, colour));
    for (const auto& entry : InGameManager::brojLopticaKojeSeKrecu) EXPECT_TRUE(entry->ubijaCrna);
    EXPECT_EQ(InGameManager::score, 0);
}

TEST_F(Explosions, SecondWipeWaitsForTheBoardAndAvoidsTheBombsColour) {
    InGameManager* root = Board(
        {
            "RR BR RR BR",
            "BR RR BR RR",
        },
        3);
    ASSERT_NE(root, nullptr);
    // With two colours in play and Red excluded through destroyedBoja, Blue is the single
    // candidate, so the expected orders are fixed despite the draw.
    root->brojRazlBoja = 2;
    InGameManager::destroyAgain = true;
    InGameManager::destroyedBoja = GemColorEnum::Red;
    GemScript& busy = At(*root, 0, 1);
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(&busy);
    root->StartRoutine("UnistiPonovo");
    // The routine waits as long as the list has an entry, so three frames change nothing; once the
    // list is empty, one frame is enough.
    Step(3);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u);
    EXPECT_TRUE(InGameManager::destroyAgain);
    InGameManager::brojLopticaKojeSeKrecu.clear();
    Step();
    EXPECT_FALSE(InGameManager::destroyAgain);
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_EQ(Orders(*root), Lines({
                                 ".. 01 .. 03",
                                 "00 .. 02 ..",
                             }));
}

TEST_F(Explosions, SecondWipeWithOnlyTheBombsColourInPlayEnds) {
    InGameManager* root = Board({"RR RR", "RR RR"});
    ASSERT_NE(root, nullptr);
    // The one colour in play is also the excluded one. Redrawing until the colour differs from Red
    // would never return, so the routine has to finish without a wipe.
    root->brojRazlBoja = 1;
    InGameManager::destroyAgain = true;
    InGameManager::destroyedBoja = GemColorEnum::Red;
    root->StartRoutine("UnistiPonovo");
    Step();
    EXPECT_FALSE(InGameManager::destroyAgain);
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

}  // namespace
