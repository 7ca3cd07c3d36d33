/*
 * Checks the tile curtain that covers a change of scene: when it is made, how it closes before a
 * load and how it opens after one. The tests load a level, start the closing routine or reload the
 * scene, and let Watch run the frames while it records the tiles that begin each clip. The records
 * live in the fixture and carry on from one Watch call to the next, so a test can compare what had
 * happened at several moments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "level/InGameManager.h"
#include "levelflow/LoadingCurtain.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

// The level scene's loading curtain, watched frame by frame: which tile starts which clip when.
class LoadingCurtainTest : public GameSceneFixture {
protected:
    // Gives 0 when there is no curtain, so Watch then simply finds no tiles to look at.
    static int TileCount() {
        engine::GameObject* tiles = engine::GameObject::Find(LoadingCurtain::kTilesName);
        return tiles ? tiles->transform().childCount() : 0;
    }
    // Tiles are numbered from 1 in their names. A missing curtain, tile or animation gives null,
    // which Watch treats as not playing.
    static engine::Animation* Tile(int k) {
        engine::GameObject* tiles = engine::GameObject::Find(LoadingCurtain::kTilesName);
        engine::Transform* tile =
            tiles ? tiles->transform().Find("Holder kockica loading" + std::to_string(k)) : nullptr;
        return tile ? tile->gameObject().GetComponent<engine::Animation>() : nullptr;
    }

    // Runs frames until the scene changes (or the limit), writing down the order in which tiles start
    // each clip; returns the seconds run.
    float Watch(int frames, const std::string& fromScene) {
        const double start = engine::Time::time;
        for (int i = 0; i < frames && engine::SceneManager::ActiveSceneName() == fromScene; ++i) {
            Play("", 1);
            if (engine::SceneManager::ActiveSceneName() != fromScene) break;
            for (int k = 1; k <= TileCount(); ++k)
                for (const char* clip : {LoadingCurtain::kTileIn, LoadingCurtain::kTileOut}) {
                    engine::Animation* tile = Tile(k);
                    auto& seen = playing[clip];
                    const bool now = tile && tile->IsPlaying(clip);
                    // Only the change from not playing to playing is recorded. A tile seen as off,
                    // on, on, off, on is written down twice, and a clip still running when the
                    // next Watch call begins is not written again. Tiles starting in the same
                    // frame are listed by number.
                    if (now && !wasPlaying[clip][k]) seen.push_back(k);
                    wasPlaying[clip][k] = now;
                }
        }
        return static_cast<float>(engine::Time::time - start);
    }

    // A scene change as the game makes it: what is not kept goes, then the level scene is built again.
    void Reload() {
        engine::SceneManager::LoadScene("GameScene");
        Play("", 1);
        // The old manager went with its scene, so root has to be found afresh before a test uses
        // it.
        root = Extensions::Find<InGameManager>("_Root_");
        ASSERT_NE(root, nullptr);
    }

    static std::vector<int> OneToN(int n) {
        std::vector<int> all(n);
        std::iota(all.begin(), all.end(), 1);
        return all;
    }

    std::map<std::string, std::vector<int>> playing;
    std::map<std::string, std::map<int, bool>> wasPlaying;
};

TEST_F(LoadingCurtainTest, AFirstEntryMakesTheCurtainKeptAndLeavesItOpen) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* curtain = engine::GameObject::Find("Camera");
    ASSERT_NE(curtain, nullptr);
    EXPECT_TRUE(curtain->keepAcrossScenes());
    Watch(200, "GameScene");
    EXPECT_TRUE(playing[LoadingCurtain::kTileOut].empty());
    EXPECT_TRUE(playing[LoadingCurtain::kTileIn].empty());
}

TEST_F(LoadingCurtainTest, ClosingBringsTilesInInOrderThenLoadsTheSceneOfItsArgument) {
    const struct {
        int x;
        const char* scene;
    } cases[] = {{0, "MAPA scena"}, {1, "MAPA scena"}, {2, "GameScene"}, {3, "MAPA scena"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // The four cases share one fixture, so the records of the previous case must go first.
        playing.clear();
        wasPlaying.clear();
        ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
        const int n = TileCount();
        ASSERT_EQ(n, 20);
        // The reference turns false once the old manager is destroyed. That is the sign of the
        // load, because argument 2 loads GameScene again and the scene's name does not change.
        const engine::Ref<InGameManager> level = root;
        root->StartRoutine("LoadingAnimacijaPojavljivanje", c.x);
        float seconds = 0;
        while (level && seconds < 5) seconds += Watch(1, engine::SceneManager::ActiveSceneName());
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), c.scene);
        EXPECT_EQ(playing[LoadingCurtain::kTileIn], OneToN(n));
        // 0.2 s, a pause after each tile, 0.5 s: each wait ends on the first frame past it.
        EXPECT_GE(seconds, 0.2f + 0.04f * n + 0.5f);
        // For 20 tiles the bounds are 0.2 + 0.8 + 0.5 = 1.5 s and 0.2 + 1.0 + 0.5 + 0.05 = 1.75 s.
        // Each pause may run up to 0.05 s, with three more frames allowed on top.
        EXPECT_LE(seconds, 0.2f + 0.05f * n + 0.5f + 3.0f / 60);
        EXPECT_NE(engine::GameObject::Find("Camera"), nullptr) << "the curtain survives the load";
        // The curtain outlives scene loads, so the world is emptied to let the next case begin
        // without one.
        engine::World::Current().Reset();
    }
}

TEST_F(LoadingCurtainTest, TheNextSceneOpensTheCurtainInARandomOrderOnce) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    engine::GameObject* tiles = engine::GameObject::Find(LoadingCurtain::kTilesName);
    ASSERT_NE(tiles, nullptr);
    // Entering again with the curtain there: the set-up opens it.
    Reload();
    const int n = TileCount();
    // Together with the frame run by Reload this is 59 frames, just short of a second at 60 a
    // second.
    Watch(58, "GameScene");
    EXPECT_TRUE(playing[LoadingCurtain::kTileOut].empty()) << "nothing goes for the first second";
    Watch(200, "GameScene");
    std::vector<int> order = playing[LoadingCurtain::kTileOut];
    EXPECT_NE(order, OneToN(n));
    std::sort(order.begin(), order.end());
    // Sorted, the record must be exactly 1 to n, so no tile is left out and none goes twice.
    EXPECT_EQ(order, OneToN(n));
}

TEST_F(LoadingCurtainTest, AClosingStopsARunningOpeningAndBringsEveryTileIn) {
    ASSERT_NE(Load(1, 8, QuietTable()), nullptr);
    Reload();
    Watch(70, "GameScene");
    const size_t sentAway = playing[LoadingCurtain::kTileOut].size();
    // The closing has to interrupt an opening that is under way, with some tiles gone and some
    // still in place.
    ASSERT_GT(sentAway, 0u);
    ASSERT_LT(sentAway, 20u);
    root->StartRoutine("LoadingAnimacijaPojavljivanje", 1);
    Watch(20, "GameScene");
    EXPECT_EQ(playing[LoadingCurtain::kTileOut].size(), sentAway) << "no tile goes away after the closing began";
    Watch(200, "GameScene");
    // Every tile plays the coming-in clip, in order, including those that had not yet left.
    EXPECT_EQ(playing[LoadingCurtain::kTileIn], OneToN(20));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MAPA scena");
}

}  // namespace
