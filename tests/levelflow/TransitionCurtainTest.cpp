/*
 * Plays the closing and opening clips of the curtain that covers a level change and checks what
 * follows: a reload of the level, or the rating prompt in its place. A test loads a level through
 * the fixture, starts a clip, then steps frames until its effect can be read. A reload replaces
 * the level's manager, so the fixture's root has to be fetched again before it is used.
 * IntroAnimationManager::brojac and InGameManager::NextLevel are static, so they are compared
 * across loads rather than read from one scene's objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/IntroAnimationManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/RecordingAudioDevice.h"

namespace {

// The level scene's transition curtain "Intro2(Clone)" closing after a won level, as the
// next-level buttons play it.
class TransitionCurtain : public RecordingSound<GameSceneFixture> {
protected:
    static engine::Animator* Curtain() {
        engine::GameObject* curtain = engine::GameObject::Find("Intro2(Clone)");
        return curtain ? curtain->GetComponent<engine::Animator>() : nullptr;
    }
    // Finding the object is not enough; its animator must also have reached the prompt's state on
    // layer 0.
    static bool RatePromptShown() {
        auto* prompt = Extensions::Find<engine::Animator>("RateScreen");
        return prompt && prompt->GetCurrentAnimatorStateInfo(0).IsName("Inapp izlazi");
    }
    // Closes the curtain; true when the level scene was loaded again within two seconds.
    bool CloseCurtain() {
        engine::Animator* curtain = Curtain();
        // A missing curtain gives the same false as a closing that loaded nothing, so a caller
        // that expects false needs a second check, as the rate prompt test makes.
        if (!curtain) return false;
        curtain->Play("Intro Prelaz");
        // This reference turns false once the old level is destroyed, which is how the reload is
        // noticed.
        const engine::Ref<InGameManager> level = root;
        // Steps one frame at a time, so the wait ends with the reload instead of running the full
        // 120 frames.
        for (int i = 0; i < 120 && level; ++i) Play("", 1);
        root = Extensions::Find<InGameManager>("_Root_");
        // The new level opens the curtain 0.5 s after its set-up.
        Play("", 60);
        return !level;
    }
};

TEST_F(TransitionCurtain, TenReloadsThenTheRatePromptThenTheCountStartsAgain) {
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    for (int transition = 1; transition <= 10; ++transition) {
        ASSERT_TRUE(CloseCurtain()) << transition;
        EXPECT_EQ(IntroAnimationManager::brojac, transition);
        EXPECT_TRUE(root->waitForNext) << "the reload takes the next-level path";
        EXPECT_FALSE(InGameManager::NextLevel);
    }
    // With brojac at 10 the closing opens the prompt and puts the count back to 0, so the closing
    // after it reloads again and counts 1.
    EXPECT_FALSE(CloseCurtain()) << "the eleventh shows the prompt instead";
    EXPECT_TRUE(RatePromptShown());
    EXPECT_EQ(IntroAnimationManager::brojac, 0);
    EXPECT_TRUE(CloseCurtain());
    EXPECT_EQ(IntroAnimationManager::brojac, 1);
}

TEST_F(TransitionCurtain, OnceRatedEveryTransitionReloads) {
    engine::PrefsStore::SetInt("Rate", 1);
    // Starts at the count where an unrated game gets the prompt; three reloads ending on 13 show
    // that neither the prompt nor the reset happens.
    IntroAnimationManager::brojac = 10;
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    for (int transition = 1; transition <= 3; ++transition) ASSERT_TRUE(CloseCurtain()) << transition;
    EXPECT_EQ(IntroAnimationManager::brojac, 13);
    EXPECT_FALSE(RatePromptShown());
}

TEST_F(TransitionCurtain, TheClosingEndsQuietlyOutsideTheLevelScene) {
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    engine::GameObject* curtain = engine::GameObject::Find("Intro2(Clone)");
    ASSERT_NE(curtain, nullptr);
    // The curtain has to outlive the scene change, because funkOdlazi is called through this same
    // pointer afterwards.
    EXPECT_TRUE(curtain->keepAcrossScenes());
    engine::SceneManager::LoadScene("MAPA scena");
    Play("", 2);
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "MAPA scena");
    // Any non-zero count would do: still 4 at the end, it shows that the closing neither counted
    // nor reset.
    IntroAnimationManager::brojac = 4;
    curtain->GetComponent<IntroAnimationManager>()->funkOdlazi();
    Play("", 2);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MAPA scena");
    EXPECT_EQ(IntroAnimationManager::brojac, 4);
    EXPECT_FALSE(InGameManager::NextLevel);
}

TEST_F(TransitionCurtain, TheOpeningsSoundFollowsTheSoundSwitch) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        played.clear();
        SoundManager::soundOn = on;
        ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
        ASSERT_NE(Curtain(), nullptr);
        Curtain()->Play("Intro izlaz");
        Play("", 2);
        // With the switch on exactly one play is wanted, so a sound started twice fails as well.
        EXPECT_EQ(std::count(played.begin(), played.end(), "soundIntroOdlazi"), on ? 1 : 0);
        // Drops this pass's world, so the next one loads its own level and curtain.
        engine::World::Current().Reset();
    }
}

TEST_F(TransitionCurtain, KeepsItsNameAndTheStartScenesCurtainIsRenamed) {
    ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
    engine::GameObject* curtain = engine::GameObject::Find("Intro2(Clone)");
    ASSERT_NE(curtain, nullptr);
    // It hangs in front of the level's view, its panels open beside it.
    const engine::Vector3 view = engine::Camera::main()->transform().position();
    // Only x and y are compared, since the curtain stands at a depth of its own.
    EXPECT_FLOAT_EQ(curtain->transform().position().x, view.x);
    EXPECT_FLOAT_EQ(curtain->transform().position().y, view.y);
    engine::GameObject* start = engine::Instantiate("StartCurtain");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->name(), "Intro 1");
    EXPECT_TRUE(start->keepAcrossScenes());
}

}  // namespace
