/*
 * Checks when the map scene opens or closes the loading curtain, how long that takes and which
 * scene follows. What decides the opening is StartScreenScript::previousLevel, a static carried
 * from scene to scene: coming from "GameScene" opens the curtain, coming from "Intro" does not.
 * The tests start a scene, play frames until a condition holds, then look the map up afresh and
 * compare the elapsed engine time with bounds built from the waits.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/StartScreenScript.h"
#include "levelflow/LoadingCurtain.h"
#include "tests/worldmap/MapFixture.h"

namespace {

// The map's side of the loading curtain and its way back to the start scene.
class MapCurtain : public MapFixture {
protected:
    void TearDown() override {
        // The static outlives the scene, so a value left here would make the next test's map
        // behave as if entered from this one.
        StartScreenScript::previousLevel.clear();
        MapFixture::TearDown();
    }
    // Frames until the test holds or the limit; the seconds they took.
    template <typename Test>
    float RunUntil(Test&& done, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame and
        // returns 0. Running into the limit returns normally too, so callers check the state they
        // waited for.
        const double start = engine::Time::time;
        for (int i = 0; i < limit && !done(); ++i) Play("", 1);
        return static_cast<float>(engine::Time::time - start);
    }
    static bool TileShrunk(int k) {
        engine::GameObject* tiles = engine::GameObject::Find(LoadingCurtain::kTilesName);
        // A missing tile reads as not shrunk, so only a true result proves that the tile exists.
        engine::Transform* tile =
            tiles ? tiles->transform().Find("Holder kockica loading" + std::to_string(k)) : nullptr;
        return tile && tile->localScale.x == 0;
    }
    // A scene change brings a new map script, so the fixture's pointer has to be renewed before it
    // is used again.
    LevelSelectionScript* CurrentMap() { return map = Extensions::Find<LevelSelectionScript>("Main Camera"); }
};

TEST_F(MapCurtain, AMapEnteredFromALevelOpensTheCurtainAndHoldsStillMeanwhile) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    EXPECT_EQ(StartScreenScript::previousLevel, "GameScene");
    root->StartRoutine("LoadingAnimacijaPojavljivanje", 1);
    RunUntil([] { return engine::SceneManager::ActiveSceneName() == "MAPA scena"; }, 300);
    ASSERT_NE(CurrentMap(), nullptr);
    EXPECT_TRUE(map->LoadingActive);
    EXPECT_FALSE(TileShrunk(1)) << "the curtain arrives closed";
    const float seconds = RunUntil([&] { return !map->LoadingActive; }, 400);
    // 1 s, twenty tiles a frame apart at least 0.01 s, then 0.5 s.
    EXPECT_GE(seconds, 1.0f + 0.01f * 20 + 0.5f);
    // A frame of 1/60 s is longer than the 0.01 s wait, so each tile costs a whole frame: 1 +
    // 0.333 + 0.5 s, with three frames to spare, gives at most about 1.88 s against the least of
    // 1.7 s.
    EXPECT_LE(seconds, 1.0f + 20.0f / 60 + 0.5f + 3.0f / 60);
    for (int k = 1; k <= 20; ++k) EXPECT_TRUE(TileShrunk(k)) << k;
    EXPECT_EQ(StartScreenScript::previousLevel, "MAPA scena");
}

TEST_F(MapCurtain, AMapEnteredOtherwiseLeavesTheCurtainAsItIs) {
    // First visit, started alone: the curtain is made and named, and stays open.
    ASSERT_NE(LoadMap(), nullptr);
    engine::GameObject* curtain = engine::GameObject::Find(LoadingCurtain::kObjectName);
    ASSERT_NE(curtain, nullptr);
    EXPECT_NE(curtain->transform().Find(LoadingCurtain::kTilesName), nullptr);
    EXPECT_FALSE(map->LoadingActive);
    EXPECT_TRUE(TileShrunk(1));
    // From the start scene with the curtain there: no opening either.
    engine::KeepAcrossScenes(curtain);
    // Set by hand after the first map has loaded, to stand for an arrival from the start scene.
    StartScreenScript::previousLevel = "Intro";
    engine::SceneManager::LoadScene("MAPA scena");
    Play("", 1);
    ASSERT_NE(CurrentMap(), nullptr);
    EXPECT_FALSE(map->LoadingActive);
    EXPECT_EQ(map->oldPrev, "Intro");
}

TEST_F(MapCurtain, ClosingLoadsTheLevelAndKeepsTheMapStill) {
    ASSERT_NE(LoadMap(), nullptr);
    engine::GameObject* curtain = engine::GameObject::Find(LoadingCurtain::kObjectName);
    ASSERT_NE(curtain, nullptr);
    // The table has to be in place before the curtain closes, since the closing ends by loading
    // GameScene for world 1, level 8.
    std::ofstream(scratch_ / "Tables/TableLevel8.txt", std::ios::binary) << QuietTable();
    InGameManager::LoadWorld = 1;
    InGameManager::LoadLevel = 8;
    map->StartRoutine("LoadingAnimacijaPojavljivanje");
    EXPECT_TRUE(map->LoadingActive);
    EXPECT_TRUE(curtain->keepAcrossScenes());
    const float seconds = RunUntil([] { return engine::SceneManager::ActiveSceneName() == "GameScene"; }, 300);
    EXPECT_GE(seconds, 0.2f + 0.04f * 20 + 0.5f);
    // A 0.04 s wait ends on the third frame, at 0.05 s, so twenty tiles take 0.8 to 1 s and the
    // whole closing 1.5 to 1.75 s.
    EXPECT_LE(seconds, 0.2f + 0.05f * 20 + 0.5f + 3.0f / 60);
    EXPECT_EQ(engine::GameObject::Find(LoadingCurtain::kObjectName), curtain) << "one curtain serves every change";
    EXPECT_FALSE(TileShrunk(20));
}

TEST_F(MapCurtain, TheStartScenesCurtainOpensOverTheMapAndLoadBackReturnsToTheStart) {
    ASSERT_NE(LoadMap(), nullptr);
    engine::GameObject* start = engine::GameObject::Find("Intro 1");
    ASSERT_NE(start, nullptr) << "a map run alone makes the start scene's curtain";
    EXPECT_TRUE(start->keepAcrossScenes());
    // The first load made the curtain; this second one finds it kept, which is the case where it
    // plays its way out over the map.
    engine::SceneManager::LoadScene("MAPA scena");
    Play("", 2);
    ASSERT_NE(CurrentMap(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Intro 1"), start);
    EXPECT_TRUE(start->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Intro izlaz"));
    map->loadBack();
    Play("", 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
}

}  // namespace
