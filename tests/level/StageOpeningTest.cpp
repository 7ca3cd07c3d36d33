/*
 * Plays the start of a level frame by frame and checks when the doors, the safe, the lights, the
 * figure, the curtain and the popup change. A test loads a level, lets Play run a number of frames
 * and then asks for animator states, active objects and recorded sounds. Times are frame counts at
 * 60 a second, so checks just before and just after a moment pin it down. The next-level tests set
 * NextLevel before the load, because the set-up reads it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Time.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/RecordingAudioDevice.h"

namespace {

class StageOpening : public RecordingSound<GameSceneFixture> {
protected:
    // A missing object or animator counts as not playing, so a wrong name fails an expectation
    // instead of crashing the test.
    static bool Plays(const char* object, const char* state) {
        auto* animator = Extensions::Find<engine::Animator>(object);
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // An absent object and an inactive one both read as not shown.
    static bool Shown(const char* object) {
        engine::GameObject* found = engine::World::Current().FindAny(object);
        return found && found->activeSelf();
    }
    // Counts exact clip names among the sounds recorded so far, from the start of the test and not
    // since the last call.
    int Played(const char* clip) const { return static_cast<int>(std::count(played.begin(), played.end(), clip)); }
};

TEST_F(StageOpening, TheStageOpensAfterItsDelayAndTheFigureDropsIn) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    Play("", 100);  // 1.67 s
    EXPECT_TRUE(Plays("Zidna-Vrata Leva", "Zatvorena"));
    EXPECT_FALSE(Shown("Lopov"));
    Play("", 6);
    EXPECT_TRUE(Plays("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 1"));
    EXPECT_TRUE(Plays("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 1"));
    EXPECT_TRUE(Plays("Sef", "Sef Animacija 1"));
    EXPECT_TRUE(Plays("IntroOSTATAK_2", "Svetlo GP scena  1"));
    EXPECT_TRUE(Plays("IntroOSTATAK_21", "Svetlo GP scena Spotlight 1"));
    EXPECT_TRUE(Shown("Lopov"));
    EXPECT_EQ(Played("soundLopovPada"), 1);
    EXPECT_FALSE(engine::Log::Contains("Door error"));
    // The figure goes through his stages by his clips' events and stays on the stage, idle.
    Play("", 86);
    EXPECT_FALSE(Shown("Lopov"));
    EXPECT_FALSE(Shown("Lopov2"));
    EXPECT_TRUE(Shown("Lopov3"));
    EXPECT_TRUE(Plays("Lopov3", "Novi LOPOV TEST !"));
    EXPECT_GE(Played("soundLopovKlize"), 1);
}

TEST_F(StageOpening, WithTheSoundOffTheFigureDropsInSilently) {
    SoundManager::soundOn = false;
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    Play("", 104);
    // Shows that the moment of the drop has passed; without this a count of 0 sounds could just
    // mean that the test looked too early.
    EXPECT_TRUE(Shown("Lopov"));
    EXPECT_EQ(Played("soundLopovPada"), 0);
}

TEST_F(StageOpening, AMissingObjectEndsTheOpeningThereWithDoorError) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    // Removed after the load but before the delay is over, so the set-up is complete and it is the
    // opening that misses the safe. The doors come before the safe and still open, while the
    // lights come after it and stay as they were.
    engine::Destroy(engine::GameObject::Find("Sef"));
    Play("", 104);
    EXPECT_TRUE(Plays("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 1"));
    EXPECT_TRUE(Shown("Lopov")) << "the figure enters though a later step failed";
    EXPECT_TRUE(Plays("IntroOSTATAK_2", "New State")) << "the lights after the safe are left";
    EXPECT_TRUE(engine::Log::Contains("Door error"));
}

TEST_F(StageOpening, AWinClosesTheDoors) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    // Lets the opening finish first, so that the closing states cannot be taken for a door that
    // never opened.
    Play("", 110);
    root->zatvoriVrata();
    Play("", 1);
    EXPECT_TRUE(Plays("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 2"));
    EXPECT_TRUE(Plays("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 2"));
}

TEST_F(StageOpening, TheDumpsShowThePopupInPlaceAndTheFigureOnTheStage) {
    InGameManager::NextLevel = true;
    ASSERT_NE(Load(1, 7, QuietTable()), nullptr);
    // Scripted actions carry absolute frame numbers, so they are counted from the frame the load
    // ended on.
    const int64_t base = engine::Time::frameCount;
    const std::string dumps = Play(
        "at " + std::to_string(base + 60) + " dump objects\nat " + std::to_string(base + 125) + " dump objects\n", 130);
    const std::string early = Block(dumps, "objects", base + 60);
    const std::string later = Block(dumps, "objects", base + 125);
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(early.find("Interfejs Mapa_0 active=1 pos=4,5,-5"), std::string::npos) << "still sliding in at 1 s";
    EXPECT_NE(later.find("Interfejs Mapa_0 active=1 pos=4,5,-5"), std::string::npos) << later;
    // Besides the hidden figure this proves that the early dump has content, which the check for a
    // missing popup position cannot do.
    EXPECT_NE(early.find("  Lopov active=0"), std::string::npos);
    EXPECT_NE(later.find("  Lopov active=1"), std::string::npos) << "the figure drops in after the doors open";
}

// The level to enter, whether its tutorial key is already stored, and whether the popup is
// expected.
struct IntroCase {
    const char* name;
    int world, level, tier;
    bool levelWonBefore;
    bool popup;
};

class NextLevelIntro : public StageOpening, public testing::WithParamInterface<IntroCase> {};

// The curtain opens in each case, after half a second: still closed at frame 29, leaving at frame
// 33. What differs is the popup, first as a scheduled DelayInfo and, 40 frames later, as a clip
// that plays.
TEST_P(NextLevelIntro, OpensTheCurtainAndBringsThePopupUnlessTheTutorialGuides) {
    const IntroCase& c = GetParam();
    if (c.levelWonBefore) engine::PrefsStore::SetInt("tutorijalNivo" + std::to_string(c.level), 1);
    InGameManager::NextLevel = true;
    InGameManager::startStars = c.tier;
    ASSERT_NE(Load(c.world, c.level, QuietTable()), nullptr);
    auto* curtain = Extensions::Find<engine::Animator>("Intro2(Clone)");
    ASSERT_NE(curtain, nullptr);
    Play("", 29);
    EXPECT_FALSE(curtain->GetCurrentAnimatorStateInfo(0).IsName("Intro izlaz"));
    Play("", 4);
    EXPECT_TRUE(curtain->GetCurrentAnimatorStateInfo(0).IsName("Intro izlaz"));
    EXPECT_EQ(root->IsInvoking("DelayInfo"), c.popup);
    Play("", 40);
    auto* popup = Extensions::Find<engine::Animation>("Interfejs Mapa_0");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->IsPlaying("izlazi win"), c.popup);
}

// The popup stays away in the first row alone: world 1, a tutorial level, tier 1 and not won
// before. The other rows each break one of these conditions, and that is enough to bring the
// popup.
INSTANTIATE_TEST_SUITE_P(Paths, NextLevelIntro,
                         testing::Values(IntroCase{"FirstPlayOfATutorialLevel", 1, 4, 1, false, false},
                                         IntroCase{"TutorialLevelWonBefore", 1, 4, 1, true, true},
                                         IntroCase{"LevelSevenOfWorldOne", 1, 7, 1, false, true},
                                         IntroCase{"AnotherWorld", 2, 3, 1, false, true},
                                         IntroCase{"TierTwo", 1, 4, 2, false, true}),
                         [](const testing::TestParamInfo<IntroCase>& info) { return info.param.name; });

}  // namespace
