/*
 * Plays the start scene frame by frame to check the scripts on its decorations: the eating alien,
 * the delayed blur, the edges and the title that depend on scene or screen shape, and clips on the
 * map that are driven by events. A test loads a scene, advances it with Run, whose input script is
 * empty here, and then reads component state from objects found by name. The tests depend on frame
 * counts, so changing a delay or clip length in the game moves the numbers here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "frontend/Zabluruj.h"
#include "levelflow/AnimationHelper.h"
#include "tests/frontend/StartSceneFixture.h"

namespace {

using engine::GameObject;

class StartSceneScripts : public StartSceneFixture {};

TEST_F(StartSceneScripts, TheAlienEatsWithItsSoundUntilPlayIsPressed) {
    ASSERT_NE(Load(), nullptr);
    auto* alien = GameObject::Find("VARIDER1")->GetComponent<engine::Animator>();
    auto* gulp = GameObject::Find("soundMaliJede")->GetComponent<engine::AudioSource>();
    bool heard = false;
    for (int i = 0; i < 400 && !heard; ++i) {
        Run("", 1);
        heard = gulp->isPlaying();
    }
    EXPECT_TRUE(heard);
    // A gulp already under way is cut here, so any sound heard in the next 600 frames would be a
    // new one. The eating state must still turn up at least once, which shows that the flag
    // silences the meal without ending it.
    gulp->Stop();
    StartScreenScript::stopJede = true;
    bool ate = false;
    for (int i = 0; i < 600; ++i) {
        Run("", 1);
        ate = ate || alien->GetCurrentAnimatorStateInfo(0).IsName("Varider jede");
        EXPECT_FALSE(gulp->isPlaying());
    }
    EXPECT_TRUE(ate);
}

TEST_F(StartSceneScripts, TheBackgroundBlursFiveSecondsAfterTheSceneOpens) {
    ASSERT_NE(Load(), nullptr);
    auto* background = GameObject::Find("Camera pozadina")->GetComponent<engine::Camera>();
    // At 60 frames a second, 300 frames are exactly the five seconds, so the blur is still off
    // here and on two frames later.
    Run("", 300);
    EXPECT_FALSE(background->blur);
    Run("", 2);
    EXPECT_TRUE(background->blur);
    Run("", 45);
    EXPECT_GE(background->blurSize, Zabluruj::kMaxBlur - 0.01f);
    EXPECT_LT(background->blurSize, Zabluruj::kMaxBlur + Zabluruj::kStep);
}

TEST_F(StartSceneScripts, StartSceneDecorationsFollowTheirPlatformAndScene) {
    ASSERT_NE(Load(), nullptr);
    Run("", 2);
    EXPECT_EQ(GameObject::Find("Ivica leva")->GetComponent<engine::SpriteRenderer>()->sortingOrder, -1);
    EXPECT_EQ(GameObject::Find("Ivice za Windows"), nullptr);
    EXPECT_EQ(GameObject::Find("webplayer Camera"), nullptr);
    // 720 x 1280 is wider than 0.51: the title keeps its place.
    EXPECT_FLOAT_EQ(PositionOf("Logo").y, 4.6f);

    engine::World::Current().Reset();
    // 1080 / 2160 is 0.5, below the 0.51 limit, so the title stands 0.6 higher. The size is set
    // before the load because the set-up has to see it.
    engine::Screen::SetSize(1080, 2160);
    ASSERT_NE(Load(), nullptr);
    EXPECT_FLOAT_EQ(PositionOf("Logo").y, 5.2f);
}

TEST_F(StartSceneScripts, TheEdgesKeepTheirOrderInOtherScenes) {
    engine::SceneManager::LoadSceneNow("MAPA scena");
    engine::SceneLoader::BuildFromText("<scene><object name=\"Ivice\"><EdgesScript/><object name=\"a\">"
                                       "<SpriteRenderer sortingOrder=\"3\"/></object></object></scene>",
                                       "edges");
    Run("", 1);
    EXPECT_EQ(GameObject::Find("a")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 3);
}

TEST_F(StartSceneScripts, MapAnimationEventsPauseTheHelpClipAndReturnToIdle) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("MAPA scena"));
    Run("", 1);
    auto* help = GameObject::Find("dodaci novi_4")->GetComponent<engine::Animation>();
    help->Play("Help za unlock");  // as a tap on a locked planet does
    Run("", 70);
    EXPECT_TRUE(AnimationHelper::pausedHalfWay);
    ASSERT_NE(help->State("Help za unlock"), nullptr);
    EXPECT_FLOAT_EQ(help->State("Help za unlock")->speed, 0);
    engine::Transform* hand = GameObject::Find("dodaci novi_4")->transform().Find("hint");
    ASSERT_NE(hand, nullptr);
    // A speed of 0 should freeze the pose, so the hand's x is compared across 30 more frames.
    const float held = hand->position().x;
    Run("", 30);
    EXPECT_FLOAT_EQ(hand->position().x, held);

    auto* saucer = GameObject::Find("Leteci tanjir")->GetComponent<engine::Animation>();
    Run("", 80);
    EXPECT_TRUE(saucer->IsPlaying("Leteci tanjir mapa idle"));
}

}  // namespace
