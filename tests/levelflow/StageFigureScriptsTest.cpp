/*
 * Calls the methods of small animation, counter and coin scripts directly instead of waiting for
 * clips to reach them, then checks the animator state, active flags, text or recorded sounds. A
 * test finds the script's object in a loaded scene or builds a bare one with just the components
 * needed. Where the effect shows up in a later frame, the test plays a frame or two before
 * looking. Inputs such as the moves, the coins and the end of the level are static values, so they
 * are set before the call that reads them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "frontend/GoBackToIdleScript.h"
#include "frontend/StartScreenScript.h"
#include "frontend/VariderAnimator.h"
#include "frontend/coinsforce.h"
#include "level/InGameManager.h"
#include "levelflow/LopovAnimacija.h"
#include "levelflow/LopovScript.h"
#include "levelflow/PostaviBrojPoteza.h"
#include "services/CoinManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/RecordingAudioDevice.h"

namespace {

// The small scripts the level scene's clips call: the Lopov figure's stages and moods, the
// alien's idles, the moves counter and the coin text.
class StageFigureScripts : public RecordingSound<GameSceneFixture> {
protected:
    // The flag is static and would otherwise carry its last value into the tests that follow.
    void TearDown() override {
        StartScreenScript::stopJede = false;
        RecordingSound::TearDown();
    }
    // A null object or one without an animator gives false, so a missing part fails the
    // expectation instead of crashing. Callers play a frame before asking.
    static bool Plays(engine::GameObject* object, const char* state) {
        auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr;
        return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(StageFigureScripts, TheIdleFigureLeansOnTheThirdLoopAndIsAnnoyedOnTheSixth) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* figure = engine::World::Current().FindAny("Lopov3");
    ASSERT_NE(figure, nullptr);
    figure->SetActive(true);
    auto* script = figure->GetComponent<LopovScript>();
    ASSERT_NE(script, nullptr);
    std::vector<std::string> sounds;
    // Eighteen loops make three rounds of six, which shows that the count starts over after the
    // annoyed mood.
    for (int loop = 1; loop <= 18; ++loop) {
        played.clear();
        script->addToIdle();
        // The last sound of the call is kept, and silence is stored as an empty string, which
        // matches none of the expected names.
        sounds.push_back(played.empty() ? "" : played.back());
        if (loop == 6) {
            Play("", 1);
            EXPECT_TRUE(Plays(figure, "Lopov Nerviranje"));
            // The hand is reached through three first children, so this depends on the order of
            // children in the scene.
            EXPECT_TRUE(Plays(&figure->transform()
                                   .Find("Stomak/Grudi/Nadlaktica Desna")
                                   ->GetChild(0)
                                   ->GetChild(0)
                                   ->GetChild(0)
                                   ->gameObject(),
                              "Saka Desna Nerviranje"));
            EXPECT_TRUE(Plays(&figure->transform().Find("Stomak/Vrat/Glava/Usta")->gameObject(), "Usta Nerviranje"));
        }
    }
    for (int loop = 1; loop <= 18; ++loop) {
        // Loops 3, 9 and 15 leave a remainder of 3 and lean; 6, 12 and 18 leave 0 and are annoyed;
        // the rest are plain idles.
        const char* expected = loop % 6 == 0   ? "soundLopovLjutPokazuje"
                               : loop % 6 == 3 ? "soundLopovNaginje"
                                               : "soundLopovIdle";
        EXPECT_EQ(sounds[loop - 1], expected) << "loop " << loop;
    }
    // Loop 18 was an annoyed one, so the figure has a mood to come back from.
    script->backtoIdle();
    Play("", 1);
    EXPECT_TRUE(Plays(figure, "Novi LOPOV TEST !"));
}

TEST_F(StageFigureScripts, OnceTheLevelHasEndedTheThirdStageIsNotShown) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    // Both rounds share one loaded level. The first ends with the second stage hidden and the
    // third shown, so each round sets both again before the call.
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        engine::GameObject* second = root->Lopov2.get();
        ASSERT_NE(second, nullptr);
        second->SetActive(true);
        root->Lopov3->SetActive(false);
        InGameManager::endOfGame = ended;
        second->GetComponent<LopovAnimacija>()->PustiLopov3();
        EXPECT_TRUE(second->activeSelf()) << "it hides a frame later";
        Play("", 2);
        EXPECT_FALSE(second->activeSelf());
        // The second stage goes away in both rounds; the end of the level only holds back the
        // third.
        EXPECT_EQ(root->Lopov3->activeSelf(), !ended);
    }
}

TEST_F(StageFigureScripts, TheMovesCounterShowsTheMovesLeft) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    // Despite its name this value counts down as moves are made, so 17 means 17 moves left.
    InGameManager::movesSoFar = 17;
    engine::GameObject* holder = engine::GameObject::Create("moves clip");
    // No frame is played between adding the script and calling it, so the text has to be written
    // within the call itself.
    holder->AddComponent<PostaviBrojPoteza>()->Function();
    EXPECT_EQ(TextOf("movesText"), "17");
}

TEST_F(StageFigureScripts, TheAlienResetsItsIdleAndEatsAudiblyOnlyInTheStartSceneBeforePlay) {
    const struct {
        const char* scene;
        bool stopJede;
        bool resets;
        bool eats;
    } cases[] = {
        {"Intro", false, true, true},
        {"Intro", true, true, false},
        {"GameScene", false, true, false},
        {"MAPA scena", false, false, false},
    };
    // Resetting depends on the scene alone, while eating also needs the flag to be down: "Intro"
    // with the flag up still resets but stays silent.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.stopJede ? " after Play" : ""));
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(c.scene));
        StartScreenScript::stopJede = c.stopJede;
        played.clear();
        engine::GameObject* alien = engine::GameObject::Create("alien");
        auto* animator = alien->AddComponent<engine::Animator>();
        // The idle state is listed second, so finding it playing later means the reset switched to
        // it.
        animator->states = {"Varider sedi=Idle", "Varider idle=Idle"};
        auto* script = alien->AddComponent<VariderAnimator>();
        Play("", 1);
        // A value other than 0 makes a reset visible, and an untouched 2 shows that the call was
        // ignored.
        script->idleCounter = 2;
        script->resetIdle();
        Play("", 1);
        EXPECT_EQ(script->idleCounter, c.resets ? 0 : 2);
        EXPECT_EQ(Plays(alien, "Varider idle"), c.resets);
        script->playSound();
        // Counts this one sound, so others recorded in the same scene do not disturb the result.
        EXPECT_EQ(std::count(played.begin(), played.end(), "soundMaliJede"), c.eats ? 1 : 0);
        // Empties the world so that the next case does not start with this alien in it.
        engine::World::Current().Reset();
    }
}

TEST_F(StageFigureScripts, TheAlienLooksUpOrBlinksEveryThirdIdleLoop) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* alien = engine::GameObject::Create("alien");
    auto* animator = alien->AddComponent<engine::Animator>();
    animator->states = {"Varider idle=Idle", "Varider gledagore=Idle", "Varider trepnuo=Idle"};
    auto* script = alien->AddComponent<VariderAnimator>();
    Play("", 1);
    // Two loops stay below the limit, so the alien must still be in its plain idle.
    for (int loop = 1; loop <= 2; ++loop) script->idleDodavanje();
    Play("", 1);
    EXPECT_TRUE(Plays(alien, "Varider idle"));
    script->idleDodavanje();
    Play("", 1);
    // Either move is accepted, since the test does not fix which of the two is picked.
    EXPECT_TRUE(Plays(alien, "Varider gledagore") || Plays(alien, "Varider trepnuo"));
    EXPECT_EQ(script->idleCounter, 0);
}

TEST_F(StageFigureScripts, BackToIdleOnlyWhenTheClipRunsBackwardsIfAsked) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* shop = engine::GameObject::Create("shop");
    auto* animation = shop->AddComponent<engine::Animation>();
    animation->clips = {"Popup ulazi", "Idle"};
    // Keeps the clips from starting by themselves, so the one playing is the one the test starts.
    animation->playAutomatically = false;
    auto* script = shop->AddComponent<GoBackToIdleScript>();
    script->idleAnimationName = "Idle";
    script->currentAnimationName = "Popup ulazi";
    script->idleOnReverse = true;
    Play("", 1);
    animation->Play("Popup ulazi");
    script->endAnim();
    EXPECT_FALSE(animation->IsPlaying("Idle")) << "forwards: stays";
    // A negative speed is how the script tells that the popup is closing; the same call that did
    // nothing going forwards now switches to the idle clip.
    animation->State("Popup ulazi")->speed = -1;
    script->endAnim();
    EXPECT_TRUE(animation->IsPlaying("Idle"));
}

TEST_F(StageFigureScripts, TheCoinTextFollowsTheWalletAcrossScenes) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* text = engine::GameObject::Create("coin text");
    text->AddComponent<engine::TextMesh>();
    engine::GameObject* holder = engine::GameObject::Create("coins");
    holder->AddComponent<coinsforce>()->txt = text;
    CoinManager::coins = 432;
    // One frame is enough for the script to copy the wallet into the text, and it must also have
    // marked its own object to outlive the scene by then.
    Play("", 1);
    EXPECT_EQ(text->GetComponent<engine::TextMesh>()->text, "432");
    EXPECT_TRUE(holder->keepAcrossScenes());
}

}  // namespace
