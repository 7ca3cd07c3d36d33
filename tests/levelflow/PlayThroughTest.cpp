#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/InputState.h"
#include "engine/LaunchArguments.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayBot.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers a run is many times slower: one seed, and shorter plays.
const std::vector<uint32_t> kSeeds = {1};
constexpr int kMovesPerPlay = 12;
#else
const std::vector<uint32_t> kSeeds = {1, 2, 3};
constexpr int kMovesPerPlay = 40;
#endif
// A move that has not come to rest in 30 s of game time has stalled.
constexpr int kSettleBound = 1800;
// Frames a play may wait for a move to be allowed, in all.
constexpr int kIdleBound = 3600;

class PlayThrough : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::LaunchArguments::Clear();
        engine::InputState::Reset();
        engine::Screen::Reset();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
        engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    }

    // Plays one level with one seed until its moves run out, it ends, or the play's moves are made.
    void Play(int world, int level, uint32_t seed) {
        const std::string play =
            "world " + std::to_string(world) + " level " + std::to_string(level) + " seed " + std::to_string(seed);
        engine::World::Current().Reset();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::Log::Clear();
        PlayBot bot(seed);
        ASSERT_TRUE(bot.Load(world, level)) << play;
        int moves = 0;
        int idle = 0;
        while (!InGameManager::endOfGame && moves < kMovesPerPlay) {
            if (!bot.MayMove() || !bot.Move()) {
                ASSERT_LT(++idle, kIdleBound)
                    << play << ": no move was allowed for a minute, after " << moves << " moves";
                PlayBot::Frame();
                continue;
            }
            ++moves;
            const int frames = bot.Settle(kSettleBound);
            ASSERT_GE(frames, 0) << play << ": move " << moves << " did not come to rest; moving "
                                 << InGameManager::brojLopticaKojeSeKrecu.size();
            if (!InGameManager::endOfGame) {
                const std::string problems = bot.Check();
                ASSERT_EQ(problems, "") << play << ", after move " << moves;
            }
        }
        EXPECT_GT(moves, 0) << play << ": the bot never got to move";
        // However the level ended, what still moves comes to rest.
        for (int frames = 0; !InGameManager::brojLopticaKojeSeKrecu.empty(); ++frames, PlayBot::Frame())
            ASSERT_LT(frames, kSettleBound) << play << ": the moving list never emptied after the end";
    }
};

TEST_P(PlayThrough, EveryLevelOfTheWorldPlaysWithTheBoardIntact) {
    const int world = GetParam();
    for (int level = 1; level <= 20; ++level)
        for (uint32_t seed : kSeeds) {
            Play(world, level, seed);
            if (HasFatalFailure()) return;
        }
}

INSTANTIATE_TEST_SUITE_P(Worlds, PlayThrough, ::testing::Range(1, 12),
                         [](const auto& info) { return "World" + std::to_string(info.param); });

}  // namespace
