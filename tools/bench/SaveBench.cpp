#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResetEngine.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "levelflow/ShopPopups.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "tests/support/PlayBot.h"

// What the saves of one change of coins, lives or progress cost, with the settings in a real file
// (in memory where the system has one): a life bought, the daily reward collected, a level won and
// a continue refused, each in the level scene of world 1 level 1. The flows' own work is timed too,
// so that a before and an after run pair.
namespace {
namespace fs = std::filesystem;

fs::path SettingsFile() {
    std::error_code error;
    const fs::path folder = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return folder / ("gemfall-savebench-" + std::to_string(::getpid())) / "prefs.txt";
}

// Times `change` on the settings `prepare` sets up (untimed) before each run of it.
void TimeSaves(benchmark::State& state, const std::function<void(InGameManager&)>& prepare,
               const std::function<void(InGameManager&)>& change) {
    engine::Log::SetEcho(false);
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    GameRunState::Reset();
    const fs::path file = SettingsFile();
    fs::create_directories(file.parent_path());
    engine::PrefsStore::Open(file.string());
    engine::PrefsStore::SetString("choosenLanguage", "_en");
    PlayBot bot(7);
    if (!bot.Load(1, 1) || bot.Settle(1800) < 0) {
        state.SkipWithError("the level did not come to rest");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare(bot.root());
        engine::PrefsStore::Save();
        engine::Log::Clear();
        state.ResumeTiming();
        change(bot.root());
    }
    engine::ResetEngine();
    engine::PrefsStore::Open("");
    fs::remove_all(file.parent_path());
    engine::Log::SetEcho(true);
}

void ThreeLives(InGameManager&) {
    CoinManager::coins = 100000;
    engine::PrefsStore::SetInt("coins", CoinManager::coins);
    LifeManager::lifeLeft = 3;
    engine::PrefsStore::SetInt("LIVES", 3);
    engine::PrefsStore::DeleteKey("coinsOwed");
}

void BM_SavesOfALifeBought(benchmark::State& state) {
    TimeSaves(state, ThreeLives, [](InGameManager& level) { level.buyThisLife(); });
}
BENCHMARK(BM_SavesOfALifeBought)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);

void BM_SavesOfTheDailyRewardCollected(benchmark::State& state) {
    TimeSaves(
        state, [](InGameManager&) { engine::PrefsStore::SetInt("coins", CoinManager::coins = 1000); },
        [](InGameManager&) {
            engine::Transform* button = engine::GameObject::Find("day3")->transform().Find("collectDaily");
            ShopPopups::CollectDaily(&button->gameObject());
        });
}
BENCHMARK(BM_SavesOfTheDailyRewardCollected)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);

void BM_SavesOfAFirstWin(benchmark::State& state) {
    TimeSaves(
        state,
        [](InGameManager& level) {
            InGameManager::endOfGame = false;
            level.StopRoutine("PomocnoAnimiranjeKrajaPobeda");
            engine::PrefsStore::SetInt("world1star1", 0);
            engine::PrefsStore::DeleteKey("world1star2");
        },
        [](InGameManager& level) { level.AnimiranjeKrajaPobeda(); });
}
BENCHMARK(BM_SavesOfAFirstWin)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);

void BM_SavesOfAContinueRefused(benchmark::State& state) {
    TimeSaves(state, ThreeLives, [](InGameManager& level) { level.EndButton(); });
}
BENCHMARK(BM_SavesOfAContinueRefused)->Unit(benchmark::kMicrosecond)->MinTime(1)->Repetitions(5);

}  // namespace
