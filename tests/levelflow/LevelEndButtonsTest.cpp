/*
 * Drives the pause, fail, win and out-of-lives screens of the level scene with scripted taps,
 * drags and back keys, then checks lives, prefs, ad calls, the tier and the world handed to the
 * map. The fixture turns a button's name into a tap line by reading the objects dump, and its
 * helpers bring a level to the state a test starts from. Much of the checked state is static and
 * outlives a scene, so set-up and tear-down reset the hand-over fields, and prefs are written
 * before the level loads. After a reload the manager has to be found again before it is used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/Dumps.h"
#include "frontend/SoundManager.h"
#include "level/MapHandOver.h"
#include "levelflow/IntroAnimationManager.h"
#include "levelflow/ShopPopups.h"
#include "platform/ScriptedHost.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/ProgressString.h"
#include "services/ServerManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/HostFixture.h"
#include "tests/support/WinStreak.h"

using engine::PrefsStore;

namespace {

// The screens are found by these object names, both in the scene and in the objects dump, so the
// spelling has to match the scene exactly.
constexpr const char* kPause = "Interfejs Gameplay_pauza";
constexpr const char* kFail = "Interfejs Gameplay_Kraj fail";
constexpr const char* kWin = "Interfejs Gameplay_Kraj win";
constexpr const char* kOutOfLives = "Interfejs Gameplay_time";
// A score goal with three targets, then the number of moves: one quiet swap uses up the only move
// and scores far too little for the first target.
constexpr const char* kOneMove = "ScoreInTurns\n100000\n200000\n300000\n1";
constexpr const char* kOneMoveWon = WinStreak::kOneMoveWon;

// The level scene with the ad service and a host that records its calls; buttons are reached as a
// player reaches them: a tap on the centre of the collider box the `objects` dump shows.
class LevelEndButtons : public WithScriptedHost<GameSceneFixture> {
protected:
    // The base set-up has to come first, since it provides the scene services the prefab is placed
    // among. The hand-over statics start at -1 and false, so a later 2 or true can only come from
    // the screen under test.
    void SetUp() override {
        WithScriptedHost::SetUp();
        engine::Instantiate("KestrovaCMS");
        MapHandOver::loadSvetUcitavanje = -1;
        MapHandOver::onPauseExit = false;
    }
    // The statics outlive the scene, so they are put back here for whichever test runs next in the
    // same process.
    void TearDown() override {
        MapHandOver::loadSvetUcitavanje = -1;
        MapHandOver::onPauseExit = false;
        WithScriptedHost::TearDown();
    }

    // Returns one of the engine's dumps as text; the tests ask for "objects", "state" and "prefs".
    static std::string Dump(const char* what) {
        std::ostringstream out;
        engine::Dumps::Write(out, what, 0);
        return out.str();
    }

    // The script line that taps the button of that name under the screen, at its box's centre as
    // the objects dump gives it; empty (and a failure) when the dump has no such box.
    static std::string Tap(const char* screen, const char* button, int64_t frame = -1) {
        // The default frame is counted from the moment the line is built, not from when it is
        // played. At frame 300 the line says "at 302", so build it right before the Play that
        // takes it.
        if (frame < 0) frame = engine::Time::frameCount + 2;
        std::istringstream lines(Dump("objects"));
        // Stays npos until the screen's own line is found, then holds that line's indentation.
        size_t screenDepth = std::string::npos;
        for (std::string line; std::getline(lines, line);) {
            // The number of leading spaces gives the nesting depth of an object in the dump.
            const size_t depth = line.find_first_not_of(' ');
            const std::string rest = line.substr(depth);
            if (screenDepth == std::string::npos) {
                // Matching the name together with " active=" at the start of the line accepts the
                // whole name, not just a prefix of a longer one.
                if (rest.rfind(std::string(screen) + " active=", 0) == 0) screenDepth = depth;
                continue;
            }
            // A line indented no deeper than the screen ends its subtree. The fail and win screens
            // both have a ButtonRestart, so reading on could tap the button of the wrong screen.
            if (depth <= screenDepth) break;
            if (rest.rfind(std::string(button) + " active=", 0) != 0) continue;
            const size_t box = rest.find(" box=");
            // An object with the right name but no box can't be tapped, so the search goes on to
            // the next one of that name.
            if (box == std::string::npos) continue;
            // The box is written as two corners, x1,y1,x2,y2, and the five characters of " box="
            // are skipped. For "box=1,2,3,4" the centre is x 2, y 3.
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            char comma = 0;
            std::istringstream numbers(rest.substr(box + 5));
            numbers >> x1 >> comma >> y1 >> comma >> x2 >> comma >> y2;
            return "at " + std::to_string(frame) + " tap " + std::to_string((x1 + x2) / 2) + " " +
                   std::to_string((y1 + y2) / 2) + "\n";
        }
        // The failure is recorded without stopping the test: the empty string simply adds no tap
        // to the script, and the checks that follow still run.
        ADD_FAILURE() << "no box for " << screen << "/" << button << " in the objects dump";
        return "";
    }
    // The back key as a script line, timed by the same rule as Tap: two frames from now unless a
    // frame is given.
    static std::string Back(int64_t frame = -1) {
        return "at " + std::to_string(frame < 0 ? engine::Time::frameCount + 2 : frame) + " key back\n";
    }

    // The loading curtain closes and the map comes in.
    bool LeavesForTheMap() {
        // The 240 frames cover the curtain and the scene change. The level's manager goes with its
        // scene, so root is cleared and must not be used after this call.
        Play("", 240);
        root = nullptr;
        return engine::SceneManager::ActiveSceneName() == "MAPA scena";
    }
    // The transition curtain closes and the level scene loads again on the next-level path.
    bool ReloadsTheLevel() {
        // The count is read before the frames run, so this has to be called while the old scene
        // still stands. Going up by exactly one tells a real reload from a level that merely
        // stayed, and waitForNext shows that the new one holds for its goal popup.
        const int loads = InGameManager::levelInRow;
        Play("", 240);
        root = Extensions::Find<InGameManager>("_Root_");
        return root && InGameManager::levelInRow == loads + 1 && root->waitForNext;
    }

    // Picks the ad requests out of the calls the host recorded. "startAction|" has 12 characters,
    // so "startAction|Pause" yields "Pause"; the order of the calls is kept, which lets a test
    // take back() as the latest.
    std::vector<std::string> AdCalls() const {
        std::vector<std::string> ads;
        for (const HostCall& call : host->calls())
            if (call.Line().rfind("startAction|", 0) == 0) ads.push_back(call.Line().substr(12));
        return ads;
    }

    // A screen slides sideways: it counts as up when its x is within 0.01 of 4, and the tests take
    // an x above 19 or 20 as gone. The named object has to exist, as the result of Find is used
    // unchecked.
    static float ScreenX(const char* screen) { return engine::GameObject::Find(screen)->transform().position().x; }
    static bool ScreenUp(const char* screen) { return std::abs(ScreenX(screen) - 4) < 0.01f; }
    // Counts log lines holding the text anywhere, at one per line. The match is case-sensitive,
    // and a shorter text catches more: "RestartBoard" also counts the lines that say
    // "RestartBoard!".
    static int LoggedTimes(const std::string& text) {
        int times = 0;
        for (const std::string& line : engine::Log::Lines())
            if (line.find(text) != std::string::npos) ++times;
        return times;
    }
    // False stands for both a child that isn't there and one whose box is switched off; a child
    // that is there must have a BoxCollider.
    static bool Collider(const char* screen, const char* button) {
        engine::Transform* child = engine::GameObject::Find(screen)->transform().Find(button);
        return child && child->gameObject().GetComponent<engine::BoxCollider>()->enabled;
    }

    // A running level of 20 moves on world 2, level 3.
    void Running(int world = 2, int level = 3) {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap it in ASSERT_NO_FATAL_FAILURE, as they do with Pause, Failed and Won.
        ASSERT_NE(Load(world, level, QuietTable()), nullptr);
        Play("", 150);
        ASSERT_TRUE(InGameManager::potezDozvoljen);
    }
    // Needs a running level, since the pause button is looked up among the top-left buttons at the
    // moment of the call.
    void Pause() {
        Play(Tap("ButtonsTopLeftHolder", "ButtonPause"), 40);
        ASSERT_TRUE(InGameManager::paused);
    }
    // The one-move level played and lost; the fail screen is up with its offer.
    void Failed() {
        // The board is painted after the load, which builds its own, and before the drag. Frame
        // 150 is absolute, so the line suits a freshly loaded level; a test that has already run
        // some frames has to count from frameCount.
        ASSERT_NE(Load(2, 3, QuietTable(kOneMove)), nullptr);
        Paint(kQuietBoard);
        Play("at 150 drag cell 2 3 cell 2 4\n", 700);
        ASSERT_TRUE(InGameManager::endOfGame);
        // Set once the end sequence has finished. Before that the end screen takes no back key, so
        // tests that press buttons rely on it.
        ASSERT_TRUE(root->animiranjeDoKraja);
    }
    // The one-move level won; the win screen is up with the stars.
    void Won(int world, int level) {
        // This pref is written before Load so that it is in place when the level starts.
        PrefsStore::SetInt("tutorijalNivo" + std::to_string(level), 1);
        ASSERT_NE(Load(world, level, QuietTable(kOneMoveWon)), nullptr);
        Paint(kQuietBoard);
        // QuietSwap takes the frame of the swap. A fixed one does for the first level of a test,
        // while later wins in the same run count from the current frame.
        Play(QuietSwap(WinStreak::kFirstSwap), WinStreak::kWinScreenUp);
        ASSERT_TRUE(root->win);
        ASSERT_TRUE(root->animiranjeDoKraja);
    }
};

// onPauseExit follows the pause: opening the screen sets it and resuming clears it. The tests that
// leave from the pause screen expect it to stay true.
TEST_F(LevelEndButtons, ThePauseButtonShowsThePauseScreenAndTheCancelButtonResumes) {
    ASSERT_NO_FATAL_FAILURE(Running());
    ASSERT_NO_FATAL_FAILURE(Pause());
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    EXPECT_TRUE(ScreenUp(kPause));
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"Pause"}));
    EXPECT_TRUE(MapHandOver::onPauseExit);
    // The line breaks on both sides make this match a whole line of the dump, not the tail of a
    // longer key.
    EXPECT_NE(Dump("state").find("\npaused=true\n"), std::string::npos);
    Play(Tap(kPause, "ButtonCancel"), 120);
    EXPECT_FALSE(InGameManager::paused);
    EXPECT_FALSE(MapHandOver::onPauseExit);
    EXPECT_GT(ScreenX(kPause), 19);
    EXPECT_TRUE(InGameManager::potezDozvoljen) << "moves come back once the board rests";
}

// One key does both jobs: the first press brings the pause screen in with its buttons live, the
// second sends it out again.
TEST_F(LevelEndButtons, TheBackKeyTogglesThePauseWithoutTouchingTheMoves) {
    ASSERT_NO_FATAL_FAILURE(Running());
    Play(Back(), 40);
    EXPECT_TRUE(InGameManager::paused);
    EXPECT_TRUE(ScreenUp(kPause));
    EXPECT_TRUE(Collider(kPause, "ButtonRestart"));
    Play(Back(), 40);
    EXPECT_FALSE(InGameManager::paused);
    EXPECT_GT(ScreenX(kPause), 19);
}

// One level at one tier, and whether pausing it must start an ad.
struct AdCase {
    int world, level, tier;
    bool ad;
};

class PauseAds : public LevelEndButtons, public ::testing::WithParamInterface<AdCase> {};

// The first six levels of world 1 at tier 1 start no ad on pausing.
TEST_P(PauseAds, FollowTheOpeningLevelRule) {
    const AdCase& c = GetParam();
    // The stored stars are one below the tier that will be played: tier 1 is stored as 0, tier 2
    // as 1. Above tier 1 the world's key is needed as well, and the check on startStars confirms
    // that these prefs really led to the wanted tier.
    PrefsStore::SetInt("world" + std::to_string(c.world) + "star" + std::to_string(c.level), c.tier - 1);
    if (c.tier > 1) PrefsStore::SetInt("world" + std::to_string(c.world) + "UnlockedMoreStars", 1);
    PrefsStore::SetInt("tutorijalNivo" + std::to_string(c.level), 1);
    ASSERT_NO_FATAL_FAILURE(Running(c.world, c.level));
    ASSERT_EQ(InGameManager::startStars, c.tier);
    ASSERT_NO_FATAL_FAILURE(Pause());
    EXPECT_EQ(AdCalls(), c.ad ? std::vector<std::string>{"Pause"} : std::vector<std::string>{});
}

// The cases step over each limit of the rule in turn: level 6 against level 7, tier 1 against tier
// 2, and world 1 against world 2.
INSTANTIATE_TEST_SUITE_P(Levels, PauseAds,
                         ::testing::Values(AdCase{1, 6, 1, false}, AdCase{1, 7, 1, true}, AdCase{1, 6, 2, true},
                                           AdCase{2, 1, 1, true}));

// Giving up a running level costs a life, while the same button after a win costs none.
TEST_F(LevelEndButtons, LeavingARunningLevelByTheMenuCostsALifeAndHandsTheWorldToTheMap) {
    ASSERT_NO_FATAL_FAILURE(Running());
    ASSERT_NO_FATAL_FAILURE(Pause());
    engine::Log::Clear();
    Play(Tap(kPause, "ButtonMenu"), 30);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    // -1 means that no tier is handed on, so the next play works it out from the stored stars.
    EXPECT_EQ(InGameManager::startStars, -1);
    EXPECT_FALSE(InGameManager::paused);
    // The level was loaded in world 2, and that number has replaced the -1 from the set-up.
    EXPECT_EQ(MapHandOver::loadSvetUcitavanje, 2);
    EXPECT_TRUE(MapHandOver::onPauseExit);
    // The level takes no more input while it is left.
    Play(Tap(kPause, "ButtonMenu", engine::Time::frameCount + 10), 20);
    EXPECT_TRUE(LeavesForTheMap());
    // Still one life down: the second tap on the menu button above was ignored, or two would be
    // gone.
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
}

TEST_F(LevelEndButtons, ARestartFromThePauseScreenCostsALifeAndRebuildsTheBoard) {
    ASSERT_NO_FATAL_FAILURE(Running());
    ASSERT_NO_FATAL_FAILURE(Pause());
    // Clearing the log here leaves just the lines that follow the tap, so the count of one below
    // is about this restart.
    engine::Log::Clear();
    Play(Tap(kPause, "ButtonRestart"), 60);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_FALSE(InGameManager::paused);
    EXPECT_FALSE(root->outOfLives);
    EXPECT_EQ(LoggedTimes("RestartBoard!"), 1);
    EXPECT_GT(ScreenX(kPause), 19);
}

TEST_F(LevelEndButtons, TheLastLifeGoesToTheOutOfLivesScreenWhichRestartsWhenALifeComesBack) {
    // Written before the level loads, because the life count is taken from the pref; the check
    // after Running confirms that it arrived.
    PrefsStore::SetInt("LIVES", 1);
    ASSERT_NO_FATAL_FAILURE(Running());
    ASSERT_EQ(LifeManager::lifeLeft, 1);
    ASSERT_NO_FATAL_FAILURE(Pause());
    engine::Log::Clear();
    Play(Tap(kPause, "ButtonRestart"), 60);
    EXPECT_EQ(LifeManager::lifeLeft, 0);
    EXPECT_TRUE(root->outOfLives);
    EXPECT_TRUE(ScreenUp(kOutOfLives));
    // Asked for without the exclamation mark, so that either spelling in the log would be caught.
    EXPECT_EQ(LoggedTimes("RestartBoard"), 0) << "the board is not rebuilt";
    // While no life is left, the screen's life text shows the same countdown as the life timer.
    EXPECT_EQ(TextOf("lifeText"), TextOf("lifeTimer"));
    // A tap on the screen's panel does nothing; the refill brings a life and the level restarts.
    Play(Tap(kOutOfLives, "back"), 30);
    EXPECT_TRUE(root->outOfLives);
    // A message line calls AddLife on the LifeManager object, which stands in for waiting until
    // the timer has run out.
    Play("at " + std::to_string(engine::Time::frameCount + 2) + " message LifeManager AddLife\n", 30);
    EXPECT_FALSE(root->outOfLives);
    EXPECT_EQ(LoggedTimes("calling restartboard. out of lives!"), 1);
    EXPECT_EQ(LoggedTimes("RestartBoard!"), 1);
    // The level starts over at tier 1, unlike the ways out to the map or to another level, which
    // leave -1 here.
    EXPECT_EQ(InGameManager::startStars, 1);
}

TEST_F(LevelEndButtons, ATapBesideTheOutOfLivesScreenLeavesForTheMapWithAFreshTier) {
    PrefsStore::SetInt("LIVES", 1);
    ASSERT_NO_FATAL_FAILURE(Running());
    ASSERT_NO_FATAL_FAILURE(Pause());
    Play(Tap(kPause, "ButtonRestart"), 60);
    ASSERT_TRUE(root->outOfLives);
    engine::Log::Clear();
    // The screen is centred on x 4, so this point lies on its middle line but off its panel.
    Play("at " + std::to_string(engine::Time::frameCount + 2) + " tap 4 12.8\n", 30);
    EXPECT_FALSE(root->outOfLives);
    EXPECT_EQ(InGameManager::startStars, -1) << "no stale tier reaches the next play";
    // The pause has already started an ad of its own, so just the last call is looked at.
    EXPECT_EQ(AdCalls().back(), "NoLives");
    EXPECT_TRUE(MapHandOver::onPauseExit);
    // The last life went with the restart, and leaving afterwards must not take the count below
    // zero.
    EXPECT_EQ(LifeManager::lifeLeft, 0);
    EXPECT_TRUE(LeavesForTheMap());
}

// Refusing the continue is what costs the life. By the time Restart becomes usable it has been
// paid, so the count must be the same before and after the tap.
TEST_F(LevelEndButtons, AfterARefusedContinueTheFailScreenRestartsOrLeavesWithoutASecondLife) {
    ASSERT_NO_FATAL_FAILURE(Failed());
    Play(Tap(kFail, "EndButton"), 90);
    ASSERT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    engine::Log::Clear();
    Play(Tap(kFail, "ButtonRestart"), 60);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_EQ(LoggedTimes("RestartBoard!"), 1);
    EXPECT_GT(ScreenX(kFail), 20);
    EXPECT_FALSE(Collider(kFail, "ButtonMenu")) << "the end buttons took the one press";
    // One ad for the whole way from the failed level to the restarted one.
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"Level"}));
}

TEST_F(LevelEndButtons, TheMenuAfterARefusedContinueTakesNoSecondLife) {
    ASSERT_NO_FATAL_FAILURE(Failed());
    Play(Tap(kFail, "EndButton"), 90);
    Play(Tap(kFail, "ButtonMenu"), 30);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_EQ(MapHandOver::loadSvetUcitavanje, 2);
    EXPECT_EQ(InGameManager::startStars, -1);
    // Leaving from the pause screen sets this flag, leaving from the fail screen doesn't.
    EXPECT_FALSE(MapHandOver::onPauseExit);
}

// While the offer stands, one back key does the work of two buttons: it refuses the continue,
// which costs the life, and leaves for the map. The pref is checked too, so that the loss is
// stored and not just counted in memory.
TEST_F(LevelEndButtons, TheBackKeyOnTheFailScreenRefusesTheOfferAndCostsItsLife) {
    ASSERT_NO_FATAL_FAILURE(Failed());
    engine::Log::Clear();
    Play(Back(), 30);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), LifeManager::kMaxLives - 1);
    EXPECT_EQ(MapHandOver::loadSvetUcitavanje, 2);
    EXPECT_EQ(InGameManager::startStars, -1);
    EXPECT_TRUE(LeavesForTheMap());
}

// The first tap has already paid the life, so the back key has just the leaving left to do.
TEST_F(LevelEndButtons, TheBackKeyAfterARefusedOfferTakesNoSecondLife) {
    ASSERT_NO_FATAL_FAILURE(Failed());
    Play(Tap(kFail, "EndButton"), 90);
    Play(Back(), 30);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
}

TEST_F(LevelEndButtons, TheBackKeyWhileTheEndSequenceRunsDoesNothing) {
    ASSERT_NE(Load(2, 3, QuietTable(kOneMove)), nullptr);
    Paint(kQuietBoard);
    Play("at 150 drag cell 2 3 cell 2 4\n", 700);
    ASSERT_TRUE(InGameManager::endOfGame);
    // The sequence has in fact ended by now; clearing the flag puts the level back in the state of
    // a sequence still running. With the flag set, the same key would refuse the offer and take a
    // life.
    root->animiranjeDoKraja = false;
    engine::Log::Clear();
    Play(Back(), 30);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives);
    EXPECT_FALSE(InGameManager::paused);
    EXPECT_FALSE(root->leavingLevel);
}

TEST_F(LevelEndButtons, NextAfterAWinGoesToTheNextLevelThroughTheCurtain) {
    // No stars yet, so this is a first win at tier 1.
    PrefsStore::SetInt("world1star6", 0);
    ASSERT_NO_FATAL_FAILURE(Won(1, 6));
    // Taken after the win has stored its progress and before the tap. The comparison further down
    // then shows that Next itself writes no pref.
    const std::string prefs = Dump("prefs");
    engine::Log::Clear();
    Play(Tap(kWin, "ButtonNext"), 30);
    EXPECT_EQ(InGameManager::LoadLevel, 7);
    EXPECT_EQ(InGameManager::startStars, -1);
    EXPECT_FALSE(InGameManager::potezDozvoljen);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"Level"})) << "the new level 7 is past the opening levels";
    EXPECT_TRUE(
        Extensions::Find<engine::Animator>("Intro2(Clone)")->GetCurrentAnimatorStateInfo(0).IsName("Intro Prelaz"))
        << "the transition curtain closes";
    EXPECT_EQ(Dump("prefs"), prefs);
    // One press switches off the other end buttons too, so a second tap can't start another way
    // out.
    EXPECT_FALSE(Collider(kWin, "ButtonRestart"));
    ASSERT_TRUE(ReloadsTheLevel());
    EXPECT_EQ(InGameManager::startStars, 1) << "worked out afresh for level 7";
    // The goal popup of the next level comes in; its play button lets the level start.
    Play("", 120);
    Play(Tap("Interfejs Mapa_0", "ButtonPlay"), 60);
    EXPECT_FALSE(root->waitForNext);
    EXPECT_FALSE(root->firsClick);
}

// Next looks at the level it goes to: from 5 to 6 stays inside the opening levels, while from 6 to
// 7, in the test above, leaves them.
TEST_F(LevelEndButtons, NextAfterLevelFiveStartsNoAd) {
    PrefsStore::SetInt("world1star5", 0);
    PrefsStore::SetInt("tutorijalNivo5", 1);
    ASSERT_NO_FATAL_FAILURE(Won(1, 5));
    Play(Tap(kWin, "ButtonNext"), 30);
    EXPECT_EQ(InGameManager::LoadLevel, 6);
    EXPECT_TRUE(AdCalls().empty());
}

struct LevelTwentyCase {
    int keyBefore;  // -1: absent
    // The key expected after Next: 1 goes up to 2, and a higher value is left as it is.
    int keyAfter;
    // The world handed to the map, or -1 when the key didn't change and nothing is handed over.
    int handedWorld;
};

class NextOnLevelTwenty : public LevelEndButtons, public ::testing::WithParamInterface<LevelTwentyCase> {};

// Level 20 has no next level in its world, so Next leads to the map and LoadLevel stays at 20
// instead of going to 21.
TEST_P(NextOnLevelTwenty, RaisesTheThreeStarKeyAndGoesToTheMap) {
    const LevelTwentyCase& c = GetParam();
    PrefsStore::SetInt("world2star20", 1);
    if (c.keyBefore >= 0) PrefsStore::SetInt("world2UnlockedMoreStars", c.keyBefore);
    ASSERT_NO_FATAL_FAILURE(Won(2, 20));
    engine::Log::Clear();
    Play(Tap(kWin, "ButtonNext"), 30);
    EXPECT_EQ(PrefsStore::GetInt("world2UnlockedMoreStars"), c.keyAfter);
    EXPECT_EQ(MapHandOver::loadSvetUcitavanje, c.handedWorld);
    EXPECT_EQ(InGameManager::LoadLevel, 20);
    EXPECT_TRUE(LeavesForTheMap());
}

INSTANTIATE_TEST_SUITE_P(Keys, NextOnLevelTwenty,
                         ::testing::Values(LevelTwentyCase{1, 2, 2}, LevelTwentyCase{2, 2, -1},
                                           LevelTwentyCase{3, 3, -1}));

// The key moves in two steps here: it must stand at 1 once the win screen is up, and Menu then
// raises it to 2 just as Next does. A won level costs no life on the way out.
TEST_F(LevelEndButtons, TheMenuAfterAWinOfLevelTwentyRaisesTheKeyAndCostsNoLife) {
    PrefsStore::SetInt("world2star20", 0);
    ASSERT_NO_FATAL_FAILURE(Won(2, 20));
    ASSERT_EQ(PrefsStore::GetInt("world2UnlockedMoreStars"), 1);
    Play(Tap(kWin, "ButtonMenu"), 30);
    EXPECT_EQ(PrefsStore::GetInt("world2UnlockedMoreStars"), 2);
    EXPECT_EQ(MapHandOver::loadSvetUcitavanje, 2);
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives);
    EXPECT_EQ(InGameManager::startStars, -1);
}

// The pair holds the level and whether the restart must start an ad.
class RestartAfterAWin : public LevelEndButtons, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// A restart after a win costs no life; world 1 up to level 5 at tier 1 starts no ad, level 6 does.
TEST_P(RestartAfterAWin, CostsNoLifeAndFollowsTheOpeningAdRule) {
    const auto [level, ad] = GetParam();
    PrefsStore::SetInt("world1star" + std::to_string(level), 0);
    ASSERT_NO_FATAL_FAILURE(Won(1, level));
    engine::Log::Clear();
    Play(Tap(kWin, "ButtonRestart"), 60);
    EXPECT_EQ(AdCalls(), ad ? std::vector<std::string>{"Level"} : std::vector<std::string>{});
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives);
    EXPECT_EQ(LoggedTimes("RestartBoard!"), 1);
    EXPECT_GT(ScreenX(kWin), 20);
}

// The limit lies one level earlier than for pausing: level 6 played at tier 1 starts no ad on a
// pause, but does on a restart after its win.
INSTANTIATE_TEST_SUITE_P(Levels, RestartAfterAWin, ::testing::Values(std::pair{5, false}, std::pair{6, true}));

TEST_F(LevelEndButtons, NextStarReplaysTheLevelThroughTheCurtain) {
    // One stored star and the world's key at 1 make this a play at tier 2. The win adds the second
    // star, which is why the reload at the end comes up with tier 3.
    PrefsStore::SetInt("world2star5", 1);
    PrefsStore::SetInt("world2UnlockedMoreStars", 1);
    ASSERT_NO_FATAL_FAILURE(Won(2, 5));
    ASSERT_EQ(InGameManager::startStars, 2);
    ASSERT_TRUE(Collider(kWin, "ButtonNextStar"));
    engine::Log::Clear();
    Play(Tap(kWin, "ButtonNextStar"), 30);
    EXPECT_EQ(InGameManager::LoadLevel, 5);
    EXPECT_EQ(InGameManager::startStars, -1);
    EXPECT_TRUE(MapHandOver::onPauseExit);
    EXPECT_EQ(AdCalls(), (std::vector<std::string>{"Level"}));
    EXPECT_TRUE(
        Extensions::Find<engine::Animator>("Intro2(Clone)")->GetCurrentAnimatorStateInfo(0).IsName("Intro Prelaz"))
        << "the transition curtain closes";
    EXPECT_TRUE(ReloadsTheLevel());
    EXPECT_EQ(InGameManager::startStars, 3) << "the same level at its next tier";
}

// Music is switched off and on again with a sound tap in between, so each switch has to change its
// own flag and face and leave the other's alone.
TEST_F(LevelEndButtons, TheSwitchesToggleMusicAndSoundAndTheirFaces) {
    ASSERT_NO_FATAL_FAILURE(Running());
    Play(Tap("ButtonsTopLeftHolder", "ButtonMusic"), 10);
    EXPECT_FALSE(SoundManager::musicOn);
    EXPECT_EQ(engine::GameObject::Find("ButtonMusic")->GetComponent<engine::SpriteRenderer>()->sprite,
              root->musicOffSprite);
    Play(Tap("ButtonsTopLeftHolder", "ButtonSound"), 10);
    EXPECT_FALSE(SoundManager::soundOn);
    EXPECT_EQ(engine::GameObject::Find("ButtonSound")->GetComponent<engine::SpriteRenderer>()->sprite,
              root->soundOffSprite);
    Play(Tap("ButtonsTopLeftHolder", "ButtonMusic"), 10);
    EXPECT_TRUE(SoundManager::musicOn);
    EXPECT_EQ(engine::GameObject::Find("ButtonMusic")->GetComponent<engine::SpriteRenderer>()->sprite,
              root->musicOnSprite);
    EXPECT_FALSE(InGameManager::paused) << "the switches do not pause";
}

TEST_F(LevelEndButtons, TheMovesCounterFollowsEveryMove) {
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    Paint(kQuietBoard);
    EXPECT_EQ(TextOf("movesText"), "20");
    Play("at 150 drag cell 2 3 cell 2 4\n", 200);
    // The field counts down: it holds the moves that are left, here 20 less the one just played.
    EXPECT_EQ(InGameManager::movesSoFar, 19);
    EXPECT_EQ(TextOf("movesText"), "19");
}

TEST_F(LevelEndButtons, MissingScreensAreLoggedAndTheLevelStillPlaysToItsEnd) {
    PrefsStore::SetInt("world2star3", 0);
    ASSERT_NE(Load(2, 3, QuietTable(kOneMove)), nullptr);
    // The screens are taken out after the load, and the two frames that follow let the level run
    // without them before anything asks for one.
    for (const char* screen : {kPause, kFail, kOutOfLives}) engine::Destroy(engine::GameObject::Find(screen));
    Play("", 2);
    Paint(kQuietBoard);
    engine::Log::Clear();
    Play(Back(), 10);
    EXPECT_TRUE(InGameManager::paused);
    // The missing screen is logged when the pause wants to show it; the flag still flips, so the
    // pause works without its picture.
    EXPECT_TRUE(engine::Log::Contains("level 2-3: no screen object Interfejs Gameplay_pauza"));
    Play(Back(), 10);
    EXPECT_FALSE(InGameManager::paused);
    // Frames have already passed, so the drag is placed 150 frames from now rather than at the
    // fixed frame 150 of the other tests.
    const int64_t at = engine::Time::frameCount + 150;
    Play("at " + std::to_string(at) + " drag cell 2 3 cell 2 4\n", 600);
    ASSERT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(engine::Log::Contains("level 2-3: no screen object Interfejs Gameplay_Kraj fail"));
    Play(Back(), 30);
    // The back key still refuses the offer and leaves, with no fail screen to show it; the lost
    // level stores no star and opens no next level.
    EXPECT_EQ(LifeManager::lifeLeft, LifeManager::kMaxLives - 1);
    EXPECT_EQ(PrefsStore::GetInt("world2star3"), 0);
    EXPECT_FALSE(PrefsStore::HasKey("world2star4"));
    EXPECT_TRUE(LeavesForTheMap());
}

// A tier handed over stale (3, from another play) on a first win: the level holds one star and the
// progress sent says one star, not three.
TEST_F(LevelEndButtons, AWinNeverSendsMoreStarsThanTheLevelHolds) {
    PrefsStore::SetInt("world2star3", 0);
    // Set before the load and not -1, so the level takes this tier as given instead of working it
    // out from the stored stars.
    InGameManager::startStars = 3;
    ServerManager::userID = "7";  // signed in: results wait in the pending progress
    ASSERT_NO_FATAL_FAILURE(Won(2, 3));
    const std::optional<ProgressString> pending = ProgressString::Parse(PrefsStore::GetString("oldProgress7"));
    // The id is static, so it is put back before the first ASSERT, which could otherwise leave the
    // test with the id still set.
    ServerManager::userID = "-1";
    EXPECT_EQ(PrefsStore::GetInt("world2star3"), 1);
    ASSERT_TRUE(pending);
    // Levels are numbered on across the worlds: world 2, level 3 is 20 + 3 = 23. The newly opened
    // level 24 comes first with no stars and no score, then 23 with its single star and its best
    // score.
    EXPECT_EQ(pending->entries,
              (std::vector<ProgressString::Entry>{{24, 0, 0}, {23, 1, PrefsStore::GetInt("HighScoreW2L3")}}));
}

// A scale that tipped on the last move: the bought continue rebalances and gives the moves back too,
// so the level does not fail again on its next resting frame.
TEST_F(LevelEndButtons, AContinueAfterTheScaleTippedOnTheLastMoveAlsoGivesMoves) {
    ASSERT_NE(Load(2, 3, QuietTable(kOneMove)), nullptr);
    Play("", 150);
    // Both reasons to fail are set by hand and the end sequence is called directly, as a quiet
    // board wouldn't tip a scale.
    InGameManager::movesSoFar = 0;
    root->vagicaFail = true;
    root->AnimiranjeKrajaFail();
    Play("", 60);
    const int coins = CoinManager::coins;
    Play(Tap(kFail, "ContinueButton"), 120);
    // One payment of 100 coins has to clear both causes: the scale flag, and the empty move count,
    // which goes from 0 to 5.
    EXPECT_EQ(CoinManager::coins, coins - 100);
    EXPECT_FALSE(root->vagicaFail);
    EXPECT_EQ(InGameManager::movesSoFar, 5);
    EXPECT_FALSE(InGameManager::endOfGame) << "the level goes on";
    EXPECT_TRUE(InGameManager::potezDozvoljen);
}

// The transition curtain the next buttons close stands over the view with its panels beside it,
// not over a corner of the level.
TEST_F(LevelEndButtons, TheTransitionCurtainWaitsOpenBesideTheView) {
    ASSERT_NO_FATAL_FAILURE(Running());
    // The curtain is compared with the camera in x and y; its depth is left out, since it may
    // differ.
    engine::GameObject* curtain = engine::GameObject::Find("Intro2(Clone)");
    ASSERT_NE(curtain, nullptr);
    const engine::Vector3 view = engine::GameObject::Find("Main Camera")->transform().position();
    EXPECT_FLOAT_EQ(curtain->transform().position().x, view.x);
    EXPECT_FLOAT_EQ(curtain->transform().position().y, view.y);
}

// How the player answers the rate prompt.
struct RateAnswer {
    const char* name;
    const char* button;  // of the prompt; none: the back key
    // Whether the answer must store the "Rate" pref and open the store page, once.
    bool rated;
};

// A player who has never rated wins eleven levels in a row through the win screen's Next: ten
// reloads, then on the eleventh the rate prompt slides in over the closed curtain; each answer
// goes on to the next level, which plays on.
class ElevenWinsInARow : public LevelEndButtons, public ::testing::WithParamInterface<RateAnswer> {
protected:
    static constexpr int kFirstLevel = WinStreak::kFirstLevel;
    static constexpr int kWins = WinStreak::kWins;

    // The base set-up runs first because the tables are written into its scratch folder. The loop
    // includes its upper end: eleven wins need twelve tables, as the level after the eleventh win
    // is played too.
    void SetUp() override {
        LevelEndButtons::SetUp();
        for (int level = kFirstLevel; level <= kFirstLevel + kWins; ++level) {
            PrefsStore::SetInt(WinStreak::TutorialSeen(level), 1);
            std::ofstream(scratch_ / WinStreak::TableFile(level), std::ios::binary) << QuietTable(kOneMoveWon);
        }
    }
    // The goal popup's play button, the one move, the win screen's Next.
    void WinAndNext() {
        Play("", WinStreak::kGoalPopupUp);
        Play(Tap("Interfejs Mapa_0", "ButtonPlay"), WinStreak::kDoorsOpen);
        ASSERT_FALSE(root->waitForNext);
        Paint(kQuietBoard);
        // Counted from the current frame, because this helper runs again and again within one test
        // while the frame count keeps growing.
        Play(QuietSwap(engine::Time::frameCount + 2), WinStreak::kWinScreenUp);
        ASSERT_TRUE(root->win);
        ASSERT_TRUE(root->animiranjeDoKraja);
        // Thirty frames are enough for the press but too few for the scene to change, so
        // ReloadsTheLevel can still read its count before the reload.
        Play(Tap(kWin, "ButtonNext"), 30);
    }
    static bool RatePromptUp() { return ScreenUp("RateScreen"); }
};

TEST_P(ElevenWinsInARow, TheEleventhNextShowsTheRatePromptWhoseAnswerGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Won(WinStreak::kWorld, kFirstLevel));
    Play(Tap(kWin, "ButtonNext"), 30);
    // Each pass first waits for the reload that the previous Next started, then wins that level.
    // Win 2 is played on the first level plus 1, win 11 on the first level plus 10.
    for (int win = 2; win <= kWins; ++win) {
        SCOPED_TRACE(win);
        ASSERT_TRUE(ReloadsTheLevel());
        ASSERT_EQ(InGameManager::LoadLevel, kFirstLevel + win - 1);
        ASSERT_NO_FATAL_FAILURE(WinAndNext());
    }
    // This reference turns false once the scene it belongs to is gone. It is used twice: to show
    // that no reload came behind the prompt, and later that the answer did bring one.
    const engine::Ref<InGameManager> played = root;
    Play("", 240);
    ASSERT_TRUE(played) << "the eleventh Next shows the prompt instead of the reload";
    ASSERT_TRUE(RatePromptUp());
    // It shows over the closed curtain, and it alone takes a tap there.
    engine::GameObject::Find("RateScreen")->ForEachInChildren<engine::Renderer>(true, [](engine::Renderer& shown) {
        // A higher render queue is drawn later, so each part of the prompt has to lie above the
        // curtain's.
        EXPECT_GT(shown.renderQueue(), IntroAnimationManager::kRenderQueue) << shown.name();
    });
    // Pressing the coin button would leave this pref behind, so its absence shows that the tap
    // didn't get through.
    Play(Tap("ShopButtons", "AddCoins"), 30);
    EXPECT_FALSE(PrefsStore::HasKey("fistAppOpen")) << "the coin button behind the curtain took the tap";
    Play(GetParam().button ? Tap("RateScreen", GetParam().button) : Back(), 30);
    EXPECT_FALSE(RatePromptUp());
    EXPECT_EQ(PrefsStore::HasKey("Rate"), GetParam().rated);
    const std::vector<std::string> calls = Calls();
    // The store page opens once for the rating answer and not at all for the other two.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("OpenURL|") + ShopPopups::kStorePage),
              GetParam().rated ? 1 : 0);
    Play("", 60);
    EXPECT_FALSE(played) << "the next level loads 1.2 s after the answer";
    root = Extensions::Find<InGameManager>("_Root_");
    ASSERT_NE(root, nullptr);
    // The twelfth level of the row: the prompt delayed the step to the next level but didn't skip
    // it.
    EXPECT_EQ(InGameManager::LoadLevel, kFirstLevel + kWins);
    EXPECT_TRUE(root->waitForNext);
    ASSERT_NO_FATAL_FAILURE(WinAndNext());
    // One more win goes straight to a reload again, without a prompt in between.
    EXPECT_TRUE(ReloadsTheLevel()) << "the count starts again";
}

INSTANTIATE_TEST_SUITE_P(Answers, ElevenWinsInARow,
                         ::testing::Values(RateAnswer{"Rate", "RateButton", true},
                                           RateAnswer{"Cancel", "cancel", false},
                                           RateAnswer{"BackKey", nullptr, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
