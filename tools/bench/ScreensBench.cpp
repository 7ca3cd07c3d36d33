#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResetEngine.h"
#include "engine/World.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "tests/support/PlayBot.h"
#include "tools/bench/AllocationCounter.h"

// The level's screens while they wait hidden, and the win sequence of a level won with moves left.
namespace {

// Every screen and popup the level scene carries, shown or not.
constexpr std::string_view kScreens[] = {
    "Interfejs Gameplay_pauza",
    "Interfejs Gameplay_Kraj win",
    "Interfejs Gameplay_Kraj fail",
    "Interfejs Gameplay_time",
    "GoalScreen",
    "HeartShop",
    "RateScreen",
    "KillScreen",
    "tutorijalHolder",
};

void RemoveScreens() {
    for (std::string_view name : kScreens)
        if (engine::GameObject* screen = engine::GameObject::Find(name)) engine::Destroy(screen);
    PlayBot::Frame();
}

bool Open(PlayBot& bot, bool withScreens) {
    engine::World::Current().Reset();
    engine::PrefsStore::Open("");
    if (!bot.Load(2, 2)) return false;
    if (!withScreens) RemoveScreens();
    return true;
}

// The bot's busy level (world 2 level 2) with its screens built and hidden (1) or taken out (0):
// what the waiting screens add to a frame.
void BM_BusyFrameHiddenScreens(benchmark::State& state) {
    const bool withScreens = state.range(0) != 0;
    engine::Log::SetEcho(false);
    PlayBot bot(7);
    if (!Open(bot, withScreens)) {
        state.SkipWithError("no level scene");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        if (InGameManager::endOfGame) {
            state.PauseTiming();
            Open(bot, withScreens);
            state.ResumeTiming();
        }
        if (bot.MayMove()) bot.Move();
        PlayBot::Frame();
        if ((++frames & 4095) == 0) engine::Log::Clear();
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_BusyFrameHiddenScreens)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A level won at rest with 20 moves left (world 1 level 12, on moves), played to the end of its win
// sequence. The first frames make the sequence's routines and its striped pieces; the counters give
// the heap allocations per frame after the first second (the bonus conversions then run, the
// specials fire and the win screen comes in).
void BM_WinSequenceTwentyMoves(benchmark::State& state) {
    engine::Log::SetEcho(false);
    long allocations = 0;
    int64_t frames = 0;
    int64_t allocatingFrames = 0;
    long restingAllocations = 0;
    int64_t restingFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::ResetEngine();
        engine::Log::SetEcho(false);
        GameRunState::Reset();
        engine::PrefsStore::Open("");
        PlayBot bot(3);
        if (!bot.Load(1, 12) || bot.Settle(1800) < 0) {
            state.SkipWithError("the level did not come to rest");
            return;
        }
        InGameManager::movesSoFar = 20;
        bot.root().AnimiranjeKrajaPobeda();
        for (int i = 0; i < 60; ++i) PlayBot::Frame();
        state.ResumeTiming();
        for (int guard = 0; !bot.root().animiranjeDoKraja && guard < 60 * 60; ++guard) {
            const bool resting = InGameManager::brojLopticaKojeSeKrecu.empty() && !bot.root().proveriRupe;
            const long before = AllocationCount();
            PlayBot::Frame();
            const long made = AllocationCount() - before;
            allocations += made;
            allocatingFrames += made > 0 ? 1 : 0;
            ++frames;
            if (resting && InGameManager::brojLopticaKojeSeKrecu.empty()) {
                restingAllocations += made;
                ++restingFrames;
            }
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["resting_allocations_per_frame"] =
        static_cast<double>(restingAllocations) / static_cast<double>(std::max<int64_t>(restingFrames, 1));
    state.counters["frames_allocating"] =
        benchmark::Counter(static_cast<double>(allocatingFrames), benchmark::Counter::kAvgIterations);
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_WinSequenceTwentyMoves)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
