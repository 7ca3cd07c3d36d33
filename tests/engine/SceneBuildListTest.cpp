/*
 * Loads the shipped scenes through SceneManager and checks that each comes up with its main camera
 * and that a change of scene destroys what was not kept. LoadSceneNow is checked at once, while
 * LoadScene is followed by a Step before its result is looked at.
 */
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ShippedScenes : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The order gives the build indices used below: Intro 0, MAPA scena 1, GameScene 2.
        SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    }
    // Find would hide a duplicate; counting shows an object left over from the scene before.
    static int CountNamed(const char* name) {
        int count = 0;
        for (const auto& object : World::Current().objects()) count += object->name() == name;
        return count;
    }
};

TEST_F(ShippedScenes, EachStartsWithItsMainCamera) {
    for (const char* scene : {"Intro", "MAPA scena", "GameScene"}) {
        ResetEngine();
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene)) << scene;
        Step(2);
        Camera* main = Camera::main();
        ASSERT_NE(main, nullptr) << scene;
        EXPECT_EQ(main->name(), "Main Camera") << scene;
        EXPECT_TRUE(main->isMain) << scene;
    }
}

TEST_F(ShippedScenes, LoadsByNameAndIndexKeepKeptObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Intro"));
    GameObject* keeper = GameObject::Create("LifeManager");
    GameObject::Create("kept child", keeper);
    KeepAcrossScenes(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    const Ref<GameObject> kept(keeper);
    const Ref<GameObject> introCamera(GameObject::Find("Main Camera"));
    const Ref<GameObject> loose(GameObject::Create("loose"));
    Step();

    SceneManager::LoadScene("MAPA scena");
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MAPA scena");
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    EXPECT_TRUE(kept);
    EXPECT_NE(GameObject::Find("kept child"), nullptr);
    EXPECT_FALSE(introCamera);
    EXPECT_FALSE(loose);
    EXPECT_EQ(CountNamed("Main Camera"), 1);

    SceneManager::LoadScene(2);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "GameScene");
    EXPECT_TRUE(kept);
    EXPECT_EQ(CountNamed("Main Camera"), 1);

    SceneManager::LoadScene(0);
    Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Intro");
    EXPECT_EQ(CountNamed("LifeManager"), 1);
}

}  // namespace
