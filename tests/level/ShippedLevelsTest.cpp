/*
 * Builds the levels of a world in GameScene at three tiers and stops at the first one that does
 * not come out as its table says. Each round clears the world, the log and the stored keys, seeds
 * the random numbers and sets the level statics before it loads the scene. FirstFault then
 * searches the log for complaints, and the root object is checked for size, missions, a budget to
 * play with and runs on the board.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "tests/level/LevelFixture.h"

namespace {

// Lines that tell of something the level or its scene could not build as written.
constexpr std::string_view kFaults[] = {
    " line ",         "ERROR2!",          "Template not found", "unknown component", "bad value",
    "has no field",   "no kind visual",   "not among the",      "keeps cell",        "no such",
    "Clip not found", "Sprite not found", "no text object",
};

// Returns the whole log line instead of a yes or no, so that a failed comparison with the empty
// string prints the complaint itself.
std::string FirstFault() {
    for (const std::string& line : engine::Log::Lines())
        for (std::string_view fault : kFaults)
            if (line.find(fault) != std::string::npos) return line;
    return "";
}

// One case a world, so that the worlds build side by side.
class ShippedLevels : public LevelFixture, public testing::WithParamInterface<int> {
protected:
    // Sets the search paths after the base set-up, so that the shipped folder is the one in force
    // when the scenes load.
    void SetUp() override {
        LevelFixture::SetUp();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
    }
};

TEST_P(ShippedLevels, EveryTableBuildsInTheLevelSceneAtEveryTier) {
    // Table 220 is the last one, 11 worlds of 20 levels. Without it the tables were not generated,
    // and the case is skipped instead of failed.
    if (!engine::Resources::LoadText("Tables/TableLevel220")) GTEST_SKIP() << "the level tables are not generated";
    const int world = GetParam();
    // World 1 covers levels 1 to 20 and world 11 covers 201 to 220.
    for (int global = 20 * (world - 1) + 1; global <= 20 * world; ++global) {
        for (int tier = 1; tier <= 3; ++tier) {
            engine::World::Current().Reset();
            engine::Log::Clear();
            engine::PrefsStore::DeleteAll();
            // Gives each pair of level and tier its own fixed seed: level 1 tier 3 gets 6, level 2
            // tier 1 gets 7. A deal that fails is therefore dealt again in the next run.
            engine::Random::InitState(static_cast<uint32_t>(global * 3 + tier));
            // Taking 1 off first keeps the twentieth level in its world: 20 gives world 1 level
            // 20, and 21 gives world 2 level 1.
            InGameManager::LoadWorld = (global - 1) / 20 + 1;
            InGameManager::LoadLevel = (global - 1) % 20 + 1;
            InGameManager::startStars = tier;
            ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GameScene"));
            const InGameManager* root = engine::GameObject::Find("_Root_")->GetComponent<InGameManager>();
            const std::string where = "level " + std::to_string(global) + " tier " + std::to_string(tier);
            ASSERT_EQ(FirstFault(), "") << where;
            ASSERT_EQ(root->brojKolona, 9) << where;
            ASSERT_EQ(root->brojVrsta, 9) << where;
            ASSERT_GE(root->numberOfMissions, 1) << where;
            ASSERT_EQ(root->tipNivoa.size(), static_cast<size_t>(root->numberOfMissions)) << where;
            // A turn mission is played on moves and the others on seconds, so the matching counter
            // must start above 0.
            ASSERT_GT(root->IsTurnMission() ? InGameManager::movesSoFar : InGameManager::secondsSoFar, 0) << where;
            // Only the companion tables of the first plays may start with runs.
            const bool companion = InGameManager::LoadWorld == 1 && InGameManager::LoadLevel <= 5 && tier == 1;
            if (!companion) {
                ASSERT_EQ(FirstRun(*root), "") << where;
            }
        }
    }
}

// Range leaves out its end, so the worlds are 1 to 11.
INSTANTIATE_TEST_SUITE_P(Worlds, ShippedLevels, testing::Range(1, 12),
                         [](const auto& info) { return "World" + std::to_string(info.param); });

}  // namespace
