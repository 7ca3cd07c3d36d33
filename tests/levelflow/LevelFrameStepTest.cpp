/*
 * Drives a loaded level frame by frame with scripted drags and taps, then checks swaps, hints,
 * move events, praise banners, level failure and the bomb watchdog. Most tests start from a
 * fixture that loads a level, paints a quiet board and plays two frames. Input is scheduled at
 * absolute frame numbers counted from engine::Time::frameCount + 1, and results are read from the
 * dumps that Play returns or straight from root. InGameManager's static members and root are
 * shared with the running game, so a test may set them between two Play calls to put the level
 * into a state that is hard to reach by input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "services/NewQuibbetAds.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

class LevelFrameStep : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on with a
        // level that failed to load. The painting follows the load because it needs the loaded
        // board.
        ASSERT_NE(Load(3, 3, QuietTable()), nullptr);
        Paint(kQuietBoard);
        Play("", 2);
    }
};

TEST_F(LevelFrameStep, ADragOntoANeighbourThatMakesARunSwapsThePairAndSpendsAMove) {
    ASSERT_TRUE(InGameManager::potezDozvoljen);
    // movesSoFar holds the moves left and counts down: a valid swap leaves moves - 1, and zero
    // ends a turns level.
    const int moves = InGameManager::movesSoFar;
    // The next frame is the first one Play runs, so a dump at f + 13 needs 14 frames; a shorter
    // Play would end before the dump is due.
    const int64_t f = engine::Time::frameCount + 1;
    // The drag carries the R of cell 2 3 up into row 4, which the board dump lists first. There it
    // joins the Rs of columns 0 and 1, giving RR RR RR, while the O it displaced drops into cell 2
    // 3.
    const std::string out =
        Play("at " + std::to_string(f) + " drag cell 2 3 cell 2 4\n" + "at " + std::to_string(f + 1) + " dump state\n" +
                 "at " + std::to_string(f + 13) + " dump board\n",
             14);
    const std::string state = Block(out, "state", f + 1);
    EXPECT_EQ(StateValue(state, "movesSoFar"), std::to_string(moves - 1));
    EXPECT_EQ(StateValue(state, "potezDozvoljen"), "false");
    EXPECT_EQ(StateValue(state, "proveriLanceSmall"), "true");
    EXPECT_EQ(StateValue(state, "brojLopticaKojeSeKrecu"), "2");
    EXPECT_EQ(root->objectToCheck1, InGameManager::Cell(2, 3));
    EXPECT_EQ(root->objectToCheck2, InGameManager::Cell(2, 4));
    // Both pieces have landed in each other's cell; the run is cleared only in later frames.
    EXPECT_EQ(Block(out, "board", f + 13),
              Rows({"RR RR RR PR YR", "YR OR OR YR OR", "OR PR YR OR PR", "PR YR OR PR YR", "YR OR PR YR OR"}));
}

TEST_F(LevelFrameStep, ADragThatMakesNoRunGoesThereAndBackAndKeepsTheMove) {
    const int moves = InGameManager::movesSoFar;
    const std::string before = root->BoardDump();
    const int64_t f = engine::Time::frameCount + 1;
    // Two board dumps show that the pair is home by f + 12 and still there at f + 30, when the
    // state must also show the permission restored and nothing moving.
    const std::string out =
        Play("at " + std::to_string(f) + " drag cell 0 2 cell 0 1\n" + "at " + std::to_string(f + 1) + " dump state\n" +
                 "at " + std::to_string(f + 12) + " dump board\n" + "at " + std::to_string(f + 30) + " dump board\n" +
                 "at " + std::to_string(f + 30) + " dump state\n",
             31);
    EXPECT_EQ(StateValue(Block(out, "state", f + 1), "potezDozvoljen"), "false");
    EXPECT_EQ(StateValue(Block(out, "state", f + 1), "brojLopticaKojeSeKrecu"), "2");
    EXPECT_EQ(Block(out, "board", f + 12), before);
    EXPECT_EQ(Block(out, "board", f + 30), before);
    const std::string after = Block(out, "state", f + 30);
    EXPECT_EQ(StateValue(after, "movesSoFar"), std::to_string(moves));
    EXPECT_EQ(StateValue(after, "potezDozvoljen"), "true");
    EXPECT_EQ(StateValue(after, "brojLopticaKojeSeKrecu"), "0");
    // The dump tells which piece the grid holds; this tells that the piece itself also came to
    // rest at its own cell, column 0 and row 2 being x 0 and y 2.
    EXPECT_EQ(root->PieceAt(0, 2)->transform().position(), engine::Vector3(0, 2, 0));
}

TEST_F(LevelFrameStep, AValidSwapLeavesNoLateMovePermissionBehind) {
    const int64_t f = engine::Time::frameCount + 1;
    Play("at " + std::to_string(f) + " drag cell 0 2 cell 0 1\n", 31);
    // After the failed swap a delayed DozvoliPotez is still pending, although the test above finds
    // the permission back by the same frame. If the next valid swap did not cancel it, the call
    // would allow moves and zero the turn's points while that swap is still being played out.
    ASSERT_TRUE(root->IsInvoking("DozvoliPotez"));
    const int64_t g = engine::Time::frameCount + 1;
    Play("at " + std::to_string(g) + " drag cell 2 3 cell 2 4\n", 2);
    EXPECT_FALSE(root->IsInvoking("DozvoliPotez"));
}

TEST_F(LevelFrameStep, ADragOntoADiagonalOrAFixedPieceSwapsNothing) {
    ASSERT_TRUE(root->PaintCell(1, 2, 'O', 'F'));
    // Taken after the fixed piece is painted, so that the comparison does not trip over the
    // painting itself.
    const std::string before = root->BoardDump();
    const int64_t f = engine::Time::frameCount + 1;
    const std::string out =
        Play("at " + std::to_string(f) + " drag cell 0 2 cell 1 3\n" + "at " + std::to_string(f + 5) +
                 " drag cell 0 2 cell 1 2\n" + "at " + std::to_string(f + 8) + " dump state\n",
             9);
    EXPECT_EQ(root->BoardDump(), before);
    // An equal board alone proves little, since a swap without a run also restores it. The
    // permission and the count of moving pieces show that no swap was started.
    EXPECT_EQ(StateValue(Block(out, "state", f + 8), "potezDozvoljen"), "true");
    EXPECT_EQ(StateValue(Block(out, "state", f + 8), "brojLopticaKojeSeKrecu"), "0");
}

TEST_F(LevelFrameStep, AnIdleBoardAsksForAHintThreeSecondsOnAndThenEveryFour) {
    // A press starts the idle clock anew on the next frame.
    const int64_t f = engine::Time::frameCount + 1;
    Play("at " + std::to_string(f) + " tap cell 4 4\n", 2);
    const float start = root->idle;
    ASSERT_GT(start, 0.0f);
    ASSERT_TRUE(std::isfinite(start));
    std::vector<float> hints;
    float last = root->idleStart;
    // Twelve seconds at 60 frames a second. Hints fall at about 3, 7 and 11 seconds and a fourth
    // would come at 15, so exactly three are expected.
    for (int i = 0; i < 60 * 12; ++i) {
        Play("", 1);
        // idleStart changes with each hint, so a new value is both the signal and the time of the
        // hint. Playing one frame at a time keeps two hints from being read as one.
        if (root->idleStart != last) hints.push_back(last = root->idleStart);
    }
    ASSERT_EQ(hints.size(), 3u);
    // The tolerance of 0.03 seconds is a little under two frames at 60 frames a second.
    EXPECT_NEAR(hints[0] - start, 3.0f, 0.03f);
    EXPECT_NEAR(hints[1] - hints[0], 4.0f, 0.03f);
    EXPECT_NEAR(hints[2] - hints[1], 4.0f, 0.03f);
    EXPECT_TRUE(std::isinf(root->idle));
}

// Counts the raises of a move event.
class SettleListener : public engine::Component {
    GEMFALL_COMPONENT(SettleListener)
public:
    int heard = 0;
    void Heard() { ++heard; }
};

using SettleEvent = GameSceneFixture;

// Uses the plain fixture so that the listeners subscribe before the test plays its first frame;
// LevelFrameStep plays two frames in SetUp, which could already raise the first event.
TEST_F(SettleEvent, IsRaisedOnTheFirstIdleFrameAndOnceAfterEachMove) {
    ASSERT_NE(Load(3, 3, QuietTable()), nullptr);
    Paint(kQuietBoard);
    auto* listener = engine::GameObject::Create("listener")->AddComponent<SettleListener>();
    InGameManager::EndOfMoveRocket.Subscribe(listener, &SettleListener::Heard);
    auto* swaps = engine::GameObject::Create("swaps")->AddComponent<SettleListener>();
    // EndOfMove is raised as a valid swap starts, whereas EndOfMoveRocket is raised once the board
    // is idle again. Separate counters keep the two apart.
    InGameManager::EndOfMove.Subscribe(swaps, &SettleListener::Heard);
    Play("", 30);
    EXPECT_EQ(listener->heard, 1) << "once before any move";
    EXPECT_EQ(swaps->heard, 0);
    const int64_t f = engine::Time::frameCount + 1;
    Play("at " + std::to_string(f) + " drag cell 0 2 cell 0 1\n", 40);
    EXPECT_EQ(listener->heard, 1) << "an invalid swap is no move";
    EXPECT_EQ(swaps->heard, 0);
    const int64_t g = engine::Time::frameCount + 1;
    Play("at " + std::to_string(g) + " drag cell 2 3 cell 2 4\n", 2);
    EXPECT_EQ(swaps->heard, 1) << "raised as the valid swap starts";
    EXPECT_FALSE(root->rocketEndMove);
    // Playing single frames stops the loop as soon as the permission returns. The cap of 600 keeps
    // a move that never settles from hanging the test, and the assertion after it reports that
    // case.
    for (int i = 0; i < 600 && !InGameManager::potezDozvoljen; ++i) Play("", 1);
    ASSERT_TRUE(InGameManager::potezDozvoljen) << "the move settles";
    // Thirty more idle frames would show up a second raise for the same move.
    Play("", 30);
    EXPECT_EQ(listener->heard, 2);
}

struct PraiseCase {
    int points;
    int banner;  // index into comboSprites, -1 for none
};

class Praise : public LevelFrameStep, public ::testing::WithParamInterface<PraiseCase> {};

TEST_P(Praise, TheMovePermissionShowsTheBannerOfTheMovesPoints) {
    engine::SpriteRenderer* banner = root->comboSpriteRenderer.get();
    ASSERT_NE(banner, nullptr);
    // A marker that is no banner's name, so that a case without praise can be told from one that
    // sets a sprite.
    banner->sprite = "none";
    root->pointsInTurn = GetParam().points;
    root->comboMultiplier = 3;
    InGameManager::potezDozvoljen = false;
    // Called directly, with no frame played since the points were set, because a frame on an idle
    // board would praise and reset them by itself.
    root->DozvoliPotez();
    EXPECT_TRUE(InGameManager::potezDozvoljen);
    EXPECT_EQ(root->comboMultiplier, 1);
    EXPECT_EQ(root->pointsInTurn, 0);
    EXPECT_EQ(banner->sprite, GetParam().banner < 0 ? "none" : root->comboSprites[GetParam().banner]);
}

// The cases sit on both sides of each limit, and a limit itself still belongs to the lower band:
// 200 points show nothing and 201 show banner 0, 450 still show 0 and 451 show 1.
INSTANTIATE_TEST_SUITE_P(Points, Praise,
                         ::testing::Values(PraiseCase{200, -1}, PraiseCase{201, 0}, PraiseCase{450, 0},
                                           PraiseCase{451, 1}, PraiseCase{1000, 1}, PraiseCase{1001, 2},
                                           PraiseCase{2000, 2}, PraiseCase{2001, 3}));

TEST_F(LevelFrameStep, TheEndOfAMovePraisesItsPointsOnceAndResetsTheCombo) {
    engine::SpriteRenderer* banner = root->comboSpriteRenderer.get();
    ASSERT_NE(banner, nullptr);
    banner->sprite = "none";
    // 1500 lies in the band from 1001 to 2000, hence comboSprites[2]. Here the frame step gives
    // the praise, not a direct call.
    root->pointsInTurn = 1500;
    root->comboMultiplier = 4;
    Play("", 1);
    EXPECT_EQ(banner->sprite, root->comboSprites[2]);
    EXPECT_EQ(root->pointsInTurn, 0);
    EXPECT_EQ(root->comboMultiplier, 1);
}

TEST_F(LevelFrameStep, APausedLevelDoesNotGiveTheMoveBackButResetsTheCombo) {
    InGameManager::potezDozvoljen = false;
    InGameManager::paused = true;
    root->comboMultiplier = 2;
    // 500 points would earn comboSprites[1] from DozvoliPotez, so the untouched marker shows that
    // the paused frames reset the combo without praising.
    root->pointsInTurn = 500;
    engine::SpriteRenderer* banner = root->comboSpriteRenderer.get();
    banner->sprite = "none";
    Play("", 3);
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    EXPECT_EQ(root->comboMultiplier, 1);
    EXPECT_EQ(banner->sprite, "none");
    InGameManager::paused = false;
    Play("", 1);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
}

TEST_F(LevelFrameStep, NoMovesLeftOnATurnsLevelFailsIt) {
    InGameManager::movesSoFar = 0;
    Play("", 1);
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_FALSE(root->win);
}

TEST_F(LevelFrameStep, ColoursAndChainLengthOutsideTheirRangeAreMended) {
    root->brojRazlBoja = 9;
    root->potrebanBrZaLanac = 2;
    Play("", 1);
    EXPECT_EQ(root->brojRazlBoja, 6);
    EXPECT_EQ(root->potrebanBrZaLanac, 3);
    // A count that is too low also becomes 6, so the value is replaced by a default and not
    // clamped to the nearer end of its range.
    root->brojRazlBoja = 0;
    Play("", 1);
    EXPECT_EQ(root->brojRazlBoja, 6);
}

TEST_F(LevelFrameStep, TwentyRefillPassesWithoutAMoveFailTheLevelByTheLoop) {
    // Starts one pass short of the limit of twenty, so a refill counted during the two frames
    // would be enough to risk failing the level.
    root->popuniTabluBezPoteza = 19;
    root->proveriRupe = true;
    root->oneMove = true;
    Play("", 2);
    EXPECT_FALSE(InGameManager::endOfGame) << "refills wait while oneMove is set";
    root->oneMove = false;
    root->popuniTabluBezPoteza = 20;
    Play("", 1);
    EXPECT_TRUE(root->killedByLoop);
    EXPECT_TRUE(InGameManager::endOfGame);
}

TEST_F(LevelFrameStep, ABombCountWithNoBombLeftIsClearedByTheWatchdog) {
    // No bomb stands on the board, so nothing would bring this count down and the move would never
    // be given back without the watchdog.
    root->aktivneBombe = 1;
    InGameManager::potezDozvoljen = false;
    // The watchdog acts on the 90th idle frame: 89 frames leave the count alone, and the next two
    // carry the test past it.
    Play("", 89);
    EXPECT_FALSE(InGameManager::potezDozvoljen) << "the move waits for the bomb";
    Play("", 2);
    EXPECT_EQ(root->aktivneBombe, 0);
    EXPECT_TRUE(InGameManager::potezDozvoljen);
}

TEST_F(LevelFrameStep, AStalledBombCountForcesTheSecondExplosion) {
    ASSERT_TRUE(root->PaintCell(4, 0, 'O', 'B'));
    GemScript* bomb = At(4, 0);
    bomb->bombCounter = 0;
    root->aktivneBombe = 1;
    // The reference turns false once the piece is destroyed, which the raw pointer cannot tell;
    // bomb must not be read after that.
    const engine::Ref<GemScript> ref(bomb);
    Play("", 89);
    EXPECT_FALSE(bomb->lanacUspesan);
    Play("", 1);
    EXPECT_TRUE(bomb->lanacUspesan) << "made a chain member of order 0 on the 90th idle frame";
    EXPECT_EQ(bomb->redniBrojUlancu, 0);
    EXPECT_FALSE(InGameManager::killBomb);
    // The forcing frame, the 90th, counts as the first. These nine reach the 99th, the tenth
    // counted, and the next one removes the piece.
    Play("", 9);
    EXPECT_TRUE(ref);
    Play("", 1);
    EXPECT_FALSE(ref) << "removed in its eleventh counted frame";
}

// A drag in the board's left column, which the ad overlay's image leaves free, swaps while the
// overlay is in and reaches no piece while it is out.
struct OverlayCase {
    const char* name;
    bool out;
};

class LevelFrameStepUnderTheAdOverlay : public LevelFrameStep, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(LevelFrameStepUnderTheAdOverlay, ADragReachesAPieceOnlyWhileTheOverlayIsIn) {
    engine::GameObject* overlay = engine::GameObject::Find("QuibbetAds");
    auto* ads = overlay ? overlay->GetComponent<NewQuibbetAds>() : nullptr;
    ASSERT_NE(ads, nullptr);
    // The In case leaves the overlay as the scene loaded it; the Out case marks an ad as present
    // before asking for it to be played.
    if (GetParam().out) {
        ads->hasAd = true;
        ads->PlayAd(false);
    }
    EXPECT_EQ(NewQuibbetAds::Blocks(), GetParam().out);
    const int64_t f = engine::Time::frameCount + 1;
    const std::string out = Play(
        "at " + std::to_string(f) + " drag cell 0 2 cell 0 1\n" + "at " + std::to_string(f + 1) + " dump state\n", 2);
    const std::string state = Block(out, "state", f + 1);
    // The drag makes no run, yet an accepted one still withdraws the permission and sets two
    // pieces moving a frame later. With the overlay out neither happens.
    EXPECT_EQ(StateValue(state, "potezDozvoljen"), GetParam().out ? "true" : "false");
    EXPECT_EQ(StateValue(state, "brojLopticaKojeSeKrecu"), GetParam().out ? "0" : "2");
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFrameStepUnderTheAdOverlay,
                         ::testing::Values(OverlayCase{"In", false}, OverlayCase{"Out", true}),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) { return info.param.name; });

}  // namespace
