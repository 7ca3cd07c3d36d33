#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResetEngine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "level/GameRunState.h"
#include "tests/support/PlayBot.h"
#include "tools/bench/AllocationCounter.h"

// Heap allocations over a long stretch of frames of a scene at rest: a level that has settled
// (a million frames), the map and the start scene (100,000 frames each), after two seconds of
// frames to settle in. Each should make none.
namespace {

void CountAtRest(benchmark::State& state, const std::function<bool()>& open, int64_t frames) {
    engine::Log::SetEcho(false);
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    GameRunState::Reset();
    if (!open()) {
        state.SkipWithError("the scene did not come to rest");
        return;
    }
    for (int i = 0; i < 120; ++i) PlayBot::Frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        for (int64_t i = 0; i < frames; ++i) PlayBot::Frame();
        allocations += AllocationCount() - before;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["allocations"] = static_cast<double>(allocations);
    engine::ResetEngine();
    engine::TextMetrics::Set(nullptr);
    engine::Log::SetEcho(true);
}

bool OpenScene(const char* name) {
    engine::TextMetrics::Set(std::make_shared<engine::TtfTextMetrics>());
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::SetString("choosenLanguage", "_en");
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    engine::SceneManager::LoadSceneNow(name);
    return true;
}

void BM_AllocationsOfALevelAtRest(benchmark::State& state) {
    PlayBot bot(7);
    CountAtRest(
        state,
        [&] {
            return bot.Load(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) &&
                   bot.Settle(1800) >= 0;
        },
        1'000'000);
}
// World 1 level 1 on moves, world 2 level 2 on the clock.
BENCHMARK(BM_AllocationsOfALevelAtRest)->Args({1, 1})->Args({2, 2})->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllocationsOfTheMapAtRest(benchmark::State& state) {
    CountAtRest(
        state, [] { return OpenScene("MAPA scena"); }, 100'000);
}
BENCHMARK(BM_AllocationsOfTheMapAtRest)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AllocationsOfTheStartSceneAtRest(benchmark::State& state) {
    CountAtRest(
        state, [] { return OpenScene("Intro"); }, 100'000);
}
BENCHMARK(BM_AllocationsOfTheStartSceneAtRest)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
