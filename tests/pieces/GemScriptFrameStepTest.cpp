/*
 * Steps single pieces of a settled board and checks on which frame each shrinks, lands, teleports
 * or is removed. The tests write a piece's chain or movement fields by hand, play a known number
 * of frames and compare the piece, the grid and the list of moving pieces. That static list,
 * brojLopticaKojeSeKrecu, is shared by the pieces and the root: a piece that lands takes its entry
 * off, and a left-over entry holds back the next move until a repair clears it. A test that sets
 * krecemSe by hand therefore usually pushes the matching entry too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "tests/levelflow/GameSceneFixture.h"

using engine::Vector2;
using Kind = GemTypeEnum;

namespace {

class PieceFrameStep : public GameSceneFixture {
protected:
    // The base set-up has to run before Load. A failed ASSERT_NE returns from here, so nothing is
    // painted on a level that did not load.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_NE(Load(3, 2, QuietTable()), nullptr);
        Paint(kQuietBoard);
        Play("", 2);  // the first idle frames of the level
    }
    // Frames run so far by the level, counted from the first.
    static int64_t Frame() { return engine::Time::frameCount; }
};

TEST_F(PieceFrameStep, ChainMembersShrinkAndLeaveThreeFramesApartByOrder) {
    for (int order = 0; order < 3; ++order) MakeChainMember(*At(2, order), order);
    GemScript* pieces[3] = {At(2, 0), At(2, 1), At(2, 2)};
    // Zero means not seen yet, which is why the frames below are counted from 1.
    std::vector<int> firstShrink(3, 0);
    std::vector<int> gone(3, 0);
    // The pieces are destroyed while the loop runs, so each frame goes through these refs, which
    // turn empty. The raw pointers would dangle.
    const engine::Ref<GemScript> refs[3] = {pieces[0], pieces[1], pieces[2]};
    // Twenty frames reach past the last removal, which for order 2 comes in frame 3 * 2 + 11 = 17.
    for (int counted = 1; counted <= 20; ++counted) {
        Play("", 1);
        for (int k = 0; k < 3; ++k) {
            GemScript* piece = refs[k].get();
            if (!piece) {
                if (gone[k] == 0) gone[k] = counted;
                continue;
            }
            if (firstShrink[k] == 0 && piece->transform().localScale.x < 1) firstShrink[k] = counted;
        }
    }
    // Member k starts shrinking in its (3k + 1)-th counted frame and is removed in its (3k + 11)-th:
    // its object is gone once that frame has ended.
    EXPECT_EQ(firstShrink, (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(gone, (std::vector<int>{11, 14, 17}));
    // The top row is dumped first, so the holes are rows 0 to 2 of column 2. The two pieces above
    // them still stand in their cells: a removal alone does not start a fall within these frames.
    EXPECT_EQ(root->BoardDump(),
              Rows({"RR RR OR PR YR", "YR OR RR YR OR", "OR PR .. OR PR", "PR YR .. PR YR", "YR OR .. YR OR"}));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

TEST_F(PieceFrameStep, ARemovedPieceHasTakenElevenShrinkSteps) {
    GemScript* piece = At(2, 0);
    const engine::Ref<GemScript> ref(piece);
    MakeChainMember(*piece, 0);
    Play("", 10);
    // Ten steps of -0.1 leave a scale of about 0; the eleventh comes with the removal.
    EXPECT_NEAR(piece->transform().localScale.x, 0.0f, 1e-4f);
    // Only the x scale has run down to 0 here; the depth reads 2 and the piece stands at z 1,
    // while a landed piece rests at z 0.
    EXPECT_NEAR(piece->transform().localScale.z, 2.0f, 1e-4f);
    EXPECT_NEAR(piece->transform().position().z, 1.0f, 1e-4f);
    // After ten frames nothing has marked the piece yet; the removal falls wholly within the next
    // frame.
    EXPECT_FALSE(piece->markedForDestroy);
    Play("", 1);
    EXPECT_FALSE(ref) << "removed in its eleventh counted frame";
}

TEST_F(PieceFrameStep, AFirstStageBombExplodesOnceStaysAndGoesTheFrameAfterItRejoins) {
    ASSERT_TRUE(root->PaintCell(2, 0, 'R', 'B'));
    GemScript* bomb = At(2, 0);
    // A counter of 1 is the first stage. The explosion takes it to 0, and the bomb then waits on
    // the board for its second.
    bomb->bombCounter = 1;
    MakeChainMember(*bomb, 0);
    // Order 0 has its removal frame at 3 * 0 + 11 = 11. A first-stage bomb explodes in that frame
    // instead of leaving.
    Play("", 11);
    EXPECT_TRUE(engine::Log::Contains("LOGLOG3 "));
    EXPECT_EQ(At(2, 0), bomb) << "a first-stage bomb stays on the board";
    EXPECT_EQ(bomb->bombCounter, 0);
    EXPECT_FALSE(bomb->krecemSe);
    EXPECT_FALSE(bomb->lanacUspesan);
    EXPECT_FALSE(bomb->vecProverena);
    // Minus one is the order of a piece in no chain, so the bomb can be taken into a new one.
    EXPECT_EQ(bomb->redniBrojUlancu, -1);
    EXPECT_EQ(bomb->transform().localScale.x, 1.0f) << "a first-stage bomb does not shrink";

    // Called by hand, this takes the waiting bomb back into a chain as order 0. The frame count it
    // kept from the first explosion is already past 11, so a single frame is enough to remove it.
    root->NadjiBombe();
    EXPECT_TRUE(root->proveriRupe);
    EXPECT_TRUE(bomb->lanacUspesan);
    EXPECT_EQ(bomb->redniBrojUlancu, 0);
    const engine::Ref<GemScript> ref(bomb);
    Play("", 1);
    EXPECT_FALSE(ref) << "its count passed order 0's removal frame long ago";
    EXPECT_TRUE(engine::Log::Contains("LOGLOG"));
}

TEST_F(PieceFrameStep, AFrozenMemberThawsInPlaceAndQueuesTheFlash) {
    ASSERT_TRUE(root->PaintCell(2, 1, 'R', 'F'));
    GemScript* ice = At(2, 1);
    MakeChainMember(*ice, 1);
    // Order 1 is due in frame 3 * 1 + 11 = 14, so after 13 frames the ice must still be whole.
    Play("", 13);
    EXPECT_EQ(ice->tipLoptice.gemType, Kind::Frozen);
    Play("", 1);
    EXPECT_EQ(At(2, 1), ice);
    EXPECT_EQ(ice->tipLoptice.gemType, Kind::Regular);
    EXPECT_EQ(ice->sprtRenderer->sprite, root->Sprites[0]) << "the plain red sprite";
    EXPECT_FALSE(ice->krecemSe);
    EXPECT_EQ(ice->redniBrojUlancu, -1);
    EXPECT_EQ(root->pozicijeZaKamenPartikle.size(), 1u);
    EXPECT_EQ(ice->transform().localScale.x, 1.0f) << "ice does not shrink";
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

TEST_F(PieceFrameStep, AStraightFallLandsOnceAtOrBelowItsTargetAndLeavesTheList) {
    // The orderer has already written the grid; the piece travels from row 3 to row 0.
    GemScript* piece = At(1, 3);
    piece->targetPolozajUmatrici = {1, 0};
    piece->smerKretanja = {0, -1};
    piece->brzinaKretanja = InGameManager::brzinaPada;
    piece->krecemSe = true;
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    // 13.2 cells a second is 0.22 a frame: 3 cells take 14 frames.
    Play("", 13);
    // After 13 frames the piece has fallen 13 * 0.22 = 2.86 cells and is at about row 0.14. The
    // 14th step would carry it to 3.08, past the target, so the landing has to snap it to exactly
    // (1, 0).
    EXPECT_TRUE(piece->krecemSe);
    EXPECT_NEAR(piece->polozajUmatrici.y, 3 - 13 * 0.22f, 1e-3f);
    EXPECT_EQ(piece->polozajUmatrici.x, 1.0f);
    Play("", 1);
    EXPECT_FALSE(piece->krecemSe);
    EXPECT_EQ(piece->polozajUmatrici, Vector2(1, 0));
    EXPECT_EQ(piece->transform().position(), engine::Vector3(1, 0, 0));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

TEST_F(PieceFrameStep, APieceListedTwiceKeepsTheListBusyUntilTheRepair) {
    GemScript* piece = At(1, 3);
    // The target is the cell it already stands in, so it lands in the first frame.
    piece->targetPolozajUmatrici = {1, 3};
    piece->smerKretanja = {0, -1};
    piece->krecemSe = true;
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    // Cleared here so that the true at the end can only come from the recovery.
    InGameManager::potezDozvoljen = false;
    Play("", 1);
    EXPECT_FALSE(piece->krecemSe);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u) << "landing takes out one entry";
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    // The watchdog counts from the first frame with the list at one entry: on its 90th it repairs.
    Play("", 89);
    EXPECT_EQ(InGameManager::brojLopticaKojeSeKrecu.size(), 1u);
    // The entry is still there after 90 frames in all and must be gone after 92.
    Play("", 2);
    EXPECT_TRUE(engine::Log::Contains("AAAAAAAAAAAAAAAAAAAAAA[1:3]"));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    Play("", 1);
    EXPECT_TRUE(InGameManager::potezDozvoljen) << "play goes on once the list is empty";
}

TEST_F(PieceFrameStep, TheRepairIsMadeAgainWhenTheListIsBackAtTheSameSizeTheNextFrame) {
    auto& moving = InGameManager::brojLopticaKojeSeKrecu;
    moving.push_back(At(0, 4));  // standing: nothing takes its entry off
    int frames = 0;
    // The limit of 120 lets a repair that never comes fail at the assert below and not hang the
    // test.
    while (!moving.empty() && frames < 120) {
        Play("", 1);
        ++frames;
    }
    ASSERT_TRUE(moving.empty()) << "the first repair";
    // Another standing entry before the next frame: the size the watchdog sees has not changed.
    moving.push_back(At(4, 4));
    // The list went from one entry to none and back to one between two frames. A watchdog that
    // started over only when it saw the size change would never repair this second entry.
    Play("", 92);
    EXPECT_TRUE(moving.empty());
}

// A piece on the moving list whose turn ends in one of these ways leaves no entry behind.
struct ListedCase {
    // Used as the suffix of the test name, so it must be unique and hold only characters gtest
    // accepts there.
    const char* name;
    // Runs right after the piece was taken as chain member 0, before any frame is played.
    std::function<void(InGameManager&, GemScript&)> act;
};

class ListedPiece : public PieceFrameStep, public testing::WithParamInterface<ListedCase> {};

// With the root disabled its watchdog cannot clear the list, so an empty list shows that the
// piece's own turn took off what was entered for it.
TEST_P(ListedPiece, LeavesTheMovingListEmptyOnceItsTurnIsDone) {
    root->enabled = false;  // only the pieces step
    GemScript& piece = *At(2, 2);
    root->TakeAsChainMember(piece, 0);
    GetParam().act(*root, piece);
    // Enough for a member of order 1, whose removal frame is the 14th.
    Play("", 20);
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty()) << InGameManager::MovingListText();
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ListedPiece,
    testing::Values(ListedCase{"TakenByASecondRun",
                               [](InGameManager& root, GemScript& piece) { root.TakeAsChainMember(piece, 1); }},
                    ListedCase{"MadeTheNewBomb", [](InGameManager&, GemScript& piece) { piece.switchToBomb(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PieceFrameStep, ABombSetLandingAgainWhileItWaitsGoesWithItsEntry) {
    root->enabled = false;  // only the pieces step
    ASSERT_TRUE(root->PaintCell(2, 0, 'R', 'B'));
    GemScript* bomb = At(2, 0);
    // Its first explosion takes its neighbours; it stays as a second-stage bomb.
    bomb->bombCounter = 1;
    MakeChainMember(*bomb, 0);
    Play("", 30);
    ASSERT_EQ(bomb->bombCounter, 0);
    auto& moving = InGameManager::brojLopticaKojeSeKrecu;
    ASSERT_TRUE(moving.empty());
    // Landed while a standing entry holds the list, it waits for a still board.
    moving.push_back(At(0, 4));
    bomb->LandAgainAt({2, 0});
    Play("", 1);
    // The bomb has landed but is in no chain yet, because the standing entry keeps the list from
    // being empty.
    ASSERT_FALSE(bomb->lanacUspesan);
    // Nothing moves: the repair empties the list and sets the bomb landing once more.
    root->CheckLopticeKojeSeKrecu();
    const engine::Ref<GemScript> ref(bomb);
    Play("", 30);
    EXPECT_FALSE(ref) << "its second explosion is done";
    EXPECT_TRUE(moving.empty()) << InGameManager::MovingListText();
}

TEST_F(PieceFrameStep, ATeleporterWaypointHidesThePieceUntilItReappearsAtTheExit) {
    // From above cell (3, 4): into the teleporter at once, out at (3, 3), down to (3, 1).
    GemScript* piece = At(3, 1);
    piece->polozajUmatrici = {3, 5};
    piece->transform().SetPosition({3, 5, 0});
    piece->targetPolozajUmatrici = {3, 1};
    // A waypoint with negative coordinates marks a teleporter, and its exit is the same point with
    // the signs turned: (-3, -3) leads out at (3, 3).
    piece->Path = {{-3, -3}, {3, 1}};
    piece->currentPointOnPath = 0;
    piece->smerKretanja = {0, -1};
    piece->brzinaKretanja = InGameManager::brzinaPada;
    piece->krecemSe = true;
    InGameManager::brojLopticaKojeSeKrecu.push_back(piece);
    Play("", 1);
    EXPECT_TRUE(piece->teleporting);
    EXPECT_EQ(piece->transform().position(), engine::Vector3(3, 5, 0)) << "not written in the frame of the jump";
    EXPECT_EQ(piece->Path[0], Vector2(3, 3)) << "the marker is turned into its exit";
    EXPECT_EQ(piece->brzinaKretanja, 0.0f);
    // Two thirds of the 0.6 s teleport clip: 0.4 s.
    Play("", 23);
    EXPECT_TRUE(piece->teleporting);
    Play("", 2);
    EXPECT_FALSE(piece->teleporting);
    EXPECT_EQ(piece->currentPointOnPath, 1);
    EXPECT_EQ(piece->brzinaKretanja, InGameManager::brzinaPada);
    // It has had time for only a step or two of 0.22 since the exit at row 3, so it is still above
    // row 2.
    EXPECT_LE(piece->polozajUmatrici.y, 3.0f);
    EXPECT_GT(piece->polozajUmatrici.y, 2.0f);
    // From row 3 to row 1 takes ten steps, as 2 / 0.22 is a little over 9; twelve frames leave a
    // margin.
    Play("", 12);
    EXPECT_FALSE(piece->krecemSe);
    EXPECT_EQ(piece->polozajUmatrici, Vector2(3, 1));
    EXPECT_EQ(At(3, 1), piece) << "a path's landing writes the grid";
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
}

TEST_F(PieceFrameStep, AfterTheLevelHasEndedATeleporterJumpIsImmediate) {
    GemScript* piece = At(3, 1);
    piece->polozajUmatrici = {3, 5};
    piece->targetPolozajUmatrici = {3, 1};
    piece->Path = {{-3, -3}, {3, 1}};
    piece->smerKretanja = {0, -1};
    piece->brzinaKretanja = InGameManager::brzinaPada;
    piece->krecemSe = true;
    InGameManager::endOfGame = true;
    Play("", 1);
    EXPECT_FALSE(piece->teleporting);
    // The jump puts it exactly on the exit, with no step towards the next point in the same frame.
    EXPECT_EQ(piece->polozajUmatrici, Vector2(3, 3));
    EXPECT_EQ(piece->currentPointOnPath, 1);
}

TEST_F(PieceFrameStep, AnInvalidSwapGoesThereAndBackAndLeavesTheGridAsItWas) {
    const std::string before = root->BoardDump();
    GemScript* upper = At(0, 2);
    GemScript* lower = At(0, 1);
    InGameManager::potezDozvoljen = true;
    // Stands for the first pick; the call below is the second pick and returns false because the
    // swap makes no run.
    InGameManager::selektovanaLoptica = {0, 2};
    EXPECT_FALSE(root->selektujemLopticu({0, 1}, false));
    // Each path leads to the other's cell and then home, so both pieces finish where they began.
    EXPECT_EQ(upper->Path, (std::vector<Vector2>{{0, 1}, {0, 2}}));
    EXPECT_EQ(lower->Path, (std::vector<Vector2>{{0, 2}, {0, 1}}));
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    EXPECT_TRUE(root->IsInvoking("DozvoliPotez"));
    bool crossed = false;
    for (int i = 0; i < 30; ++i) {
        Play("", 1);
        // Both pieces end in their own cells, so the final positions cannot show that they moved;
        // the crossing has to be caught on the way.
        crossed = crossed || upper->polozajUmatrici.y <= 1.0f;
        // Only the positions of the pieces travel. The grid must hold the old board in every
        // frame, not just at the end.
        EXPECT_EQ(root->BoardDump(), before) << "frame " << i;
    }
    EXPECT_TRUE(crossed) << "the piece travelled to the other cell";
    EXPECT_EQ(upper->polozajUmatrici, Vector2(0, 2));
    EXPECT_EQ(lower->polozajUmatrici, Vector2(0, 1));
    EXPECT_TRUE(InGameManager::brojLopticaKojeSeKrecu.empty());
    EXPECT_TRUE(InGameManager::potezDozvoljen) << "the end of move gives the move back";
}

TEST_F(PieceFrameStep, ABringDownItemOnItsExitRowLeavesAndIsCounted) {
    // One exit row per column, with -1 for the columns that have none.
    root->bringDownEndPos.assign(5, -1);
    root->bringDownEndPos[4] = 0;
    ASSERT_TRUE(root->PaintCell(4, 0, 'L', 'A'));
    ASSERT_TRUE(root->PaintCell(3, 1, 'L', 'A'));
    root->bringDownEndPos[3] = 0;
    root->bringDownNumber = 2;
    root->bringDownOnScreen = 2;
    GemScript* onExit = At(4, 0);
    const engine::Ref<GemScript> leaving(onExit);
    GemScript* above = At(3, 1);
    for (GemScript* item : {onExit, above}) {
        // Landing is what tests for the exit row, so both items are made to land in their own
        // cells in the first frame.
        item->targetPolozajUmatrici = item->polozajUmatrici;
        item->smerKretanja = {0, -1};
        item->krecemSe = true;
        InGameManager::brojLopticaKojeSeKrecu.push_back(item);
    }
    Play("", 1);
    EXPECT_FALSE(leaving);
    EXPECT_EQ(At(4, 0), nullptr);
    EXPECT_FALSE(above->markedForDestroy) << "one row above the exit row is not counted";
    // Two items landed and one left, so both counters drop from 2 to 1.
    EXPECT_EQ(root->bringDownNumber, 1);
    EXPECT_EQ(root->bringDownOnScreen, 1);
}

TEST_F(PieceFrameStep, AfterTheLevelEndsAPieceTheGridNoLongerHoldsGoesWithin51Frames) {
    const engine::Ref<GemScript> stray(At(0, 0));
    // Empties the grid cell only; the piece itself lives on, held by no cell.
    root->glavnaMatrica[0][0] = nullptr;
    // The control: a piece the grid still holds must outlast the same frames.
    GemScript* held = At(1, 0);
    InGameManager::endOfGame = true;
    Play("", 50);
    EXPECT_TRUE(stray);
    Play("", 2);
    EXPECT_FALSE(stray);
    EXPECT_FALSE(held->markedForDestroy);
}

}  // namespace
