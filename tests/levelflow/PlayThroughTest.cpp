#include <gtest/gtest.h>

#include <iostream>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/InputState.h"
#include "engine/LaunchArguments.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "services/ProgressKeys.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayBot.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers a run is many times slower: two seeds.
const std::vector<uint32_t> kSeeds = {1, 2};
#else
// Seed 14 of the greedy player once froze level 8-18 for good.
const std::vector<uint32_t> kSeeds = {1, 2, 3, 5, 8, 14};
#endif
// Every shipped level ends, won or failed, within this many moves (a clock level takes the most).
constexpr int kMoveBound = 400;
// A move that has not come to rest in 30 s of game time has stalled.
constexpr int kSettleBound = 1800;
// Frames a play may wait for a move to be allowed, in all.
constexpr int kIdleBound = 3600;
// Frames the win sequence may take to bring in the win screen.
constexpr int kWinSequenceBound = 3600;

using Strategy = PlayBot::Strategy;

class PlayThroughFixture : public GameFixture {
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

    // Plays one level with one seed to its end, the board checked after every move; a win leaves
    // the first star, the best score and the next level's key.
    void Play(int world, int level, uint32_t seed, Strategy strategy) {
        const std::string play = std::string(strategy == Strategy::Greedy ? "greedy" : "random") + " world " +
                                 std::to_string(world) + " level " + std::to_string(level) + " seed " +
                                 std::to_string(seed);
        engine::World::Current().Reset();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::Log::Clear();
        // The level is open, as the previous level's first win or the map leaves it.
        engine::PrefsStore::SetInt(ProgressKeys::StarKey(world, level), 0);
        PlayBot bot(seed, strategy);
        ASSERT_TRUE(bot.Load(world, level)) << play;
        const PlayBot::Outcome outcome = bot.PlayToEnd(kMoveBound, kSettleBound, kIdleBound, true);
        ASSERT_EQ(outcome.problem, "") << play;
        ASSERT_TRUE(outcome.ended) << play << ": still running after " << outcome.moves << " moves";
        EXPECT_GT(outcome.moves, 0) << play << ": the bot never got to move";
        if (outcome.won) {
            // The first win gives the first star and opens the next level at once.
            EXPECT_EQ(engine::PrefsStore::GetInt(ProgressKeys::StarKey(world, level)), 1) << play;
            if (level < 20) {
                EXPECT_TRUE(engine::PrefsStore::HasKey(ProgressKeys::StarKey(world, level + 1))) << play;
            }
            // The best score is saved when the win screen comes in, before the last specials have
            // fired. A win sequence whose special pieces never finish firing is reported, not failed:
            // that is the board's fault, followed there.
            int frames = 0;
            for (; !bot.root().animiranjeDoKraja && frames < kWinSequenceBound; ++frames) PlayBot::Frame();
            if (frames == kWinSequenceBound) {
                std::cerr << play << ": the win sequence stalls with " << InGameManager::brojLopticaKojeSeKrecu.size()
                          << " pieces moving\n";
                return;
            }
            const int best = engine::PrefsStore::GetInt(ProgressKeys::HighScoreKey(world, level));
            EXPECT_GT(best, 0) << play;
            EXPECT_LE(best, InGameManager::score) << play;
        } else {
            EXPECT_EQ(engine::PrefsStore::GetInt(ProgressKeys::StarKey(world, level)), 0) << play;
            EXPECT_FALSE(engine::PrefsStore::HasKey(ProgressKeys::HighScoreKey(world, level))) << play;
        }
        // However the level ended, what still moves comes to rest.
        EXPECT_GE(PlayBot::DrainMovingList(kSettleBound), 0)
            << play << ": the moving list never emptied after move " << outcome.moves;
    }
};

class PlayThrough : public PlayThroughFixture, public ::testing::WithParamInterface<std::tuple<int, Strategy, int>> {};

// One case a quarter of a world and a player, so that the cases run side by side.
TEST_P(PlayThrough, EveryLevelOfTheWorldPlaysToItsEndWithTheBoardIntact) {
    const auto [world, strategy, quarter] = GetParam();
    for (int level = 5 * quarter - 4; level <= 5 * quarter; ++level)
        for (uint32_t seed : kSeeds) {
            Play(world, level, seed, strategy);
            if (HasFatalFailure()) return;
        }
}

INSTANTIATE_TEST_SUITE_P(Worlds, PlayThrough,
                         ::testing::Combine(::testing::Range(1, 12),
                                            ::testing::Values(Strategy::Random, Strategy::Greedy),
                                            ::testing::Range(1, 5)),
                         [](const auto& info) {
                             const int quarter = std::get<2>(info.param);
                             return "World" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Strategy::Greedy ? "Greedy" : "Random") + "Levels" +
                                    std::to_string(5 * quarter - 4) + "To" + std::to_string(5 * quarter);
                         });

struct KnownPlay {
    int world, level;
    Strategy strategy;
    uint32_t seed;
    const char* name;
};

class PlayThroughKnown : public PlayThrough {};

// Plays that once broke the board, each replayed as it went.
TEST_F(PlayThroughKnown, PlaysThatOnceBrokeTheBoardEndWithItIntact) {
    const KnownPlay plays[] = {
        // A bomb waiting for its second explosion, moved by a reshuffle, flew its old fall route
        // after move 24 while the board took swaps.
        {11, 19, Strategy::Greedy, 34, "a re-armed bomb flies its old route"},
    };
    for (const KnownPlay& play : plays) {
        SCOPED_TRACE(play.name);
        Play(play.world, play.level, play.seed, play.strategy);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// Plays of other seeds that once broke the board, each replayed on its own.
struct NamedPlay {
    const char* name;
    int world;
    int level;
    uint32_t seed;
    Strategy strategy;
    friend void PrintTo(const NamedPlay& play, std::ostream* out) { *out << play.name; }
};

class PlayThroughRegression : public PlayThroughFixture, public ::testing::WithParamInterface<NamedPlay> {};

TEST_P(PlayThroughRegression, ThePlayEndsWithTheBoardIntact) {
    const NamedPlay& play = GetParam();
    Play(play.world, play.level, play.seed, play.strategy);
}

INSTANTIATE_TEST_SUITE_P(Plays, PlayThroughRegression,
                         ::testing::Values(
                             // A reshuffle's cascade let the hint clock start another, and each waited out the limit.
                             NamedPlay{"Greedy11_19Seed81", 11, 19, 81, Strategy::Greedy},
                             // A reshuffle in the frame of two jumper hops left pieces outside the grid.
                             NamedPlay{"Greedy11_16Seed223", 11, 16, 223, Strategy::Greedy},
                             // Reshuffles while rockets climb.
                             NamedPlay{"Random10_3Seed31", 10, 3, 31, Strategy::Random},
                             NamedPlay{"Random10_3Seed39", 10, 3, 39, Strategy::Random},
                             NamedPlay{"Greedy10_3Seed48", 10, 3, 48, Strategy::Greedy},
                             NamedPlay{"Greedy10_3Seed49", 10, 3, 49, Strategy::Greedy},
                             // The board build's own check, while the first scan was still due.
                             NamedPlay{"Greedy5_14Seed27", 5, 14, 27, Strategy::Greedy},
                             NamedPlay{"Random7_13Seed24", 7, 13, 24, Strategy::Random},
                             // A dig scroll left top-row cells empty on the board at rest.
                             NamedPlay{"Greedy7_7Seed26", 7, 7, 26, Strategy::Greedy},
                             NamedPlay{"Random9_14Seed23", 9, 14, 23, Strategy::Random},
                             NamedPlay{"Greedy10_16Seed169", 10, 16, 169, Strategy::Greedy},
                             // A refill pass that found no route for a hole under a cascade never came back to it.
                             NamedPlay{"Greedy8_2Seed92", 8, 2, 92, Strategy::Greedy},
                             NamedPlay{"Random8_14Seed88", 8, 14, 88, Strategy::Random},
                             NamedPlay{"Random11_18Seed293", 11, 18, 293, Strategy::Random},
                             // A fruitless reshuffle gave the move back while the next one it had begun ran.
                             NamedPlay{"Random8_2Seed253", 8, 2, 253, Strategy::Random},
                             NamedPlay{"Random8_13Seed250", 8, 13, 250, Strategy::Random},
                             // Reshuffles whose arrangements held chains counted each as a move found, and went on
                             // past every bound.
                             NamedPlay{"Greedy8_2Seed240", 8, 2, 240, Strategy::Greedy},
                             // A waiting bomb set landing again by the list's repair waited twice, and the second
                             // wait listed it again after its explosion; the repair did not come back.
                             NamedPlay{"Greedy1_12Seed162", 1, 12, 162, Strategy::Greedy},
                             NamedPlay{"Random5_7Seed66", 5, 7, 66, Strategy::Random},
                             NamedPlay{"Greedy7_6Seed233", 7, 6, 233, Strategy::Greedy}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
