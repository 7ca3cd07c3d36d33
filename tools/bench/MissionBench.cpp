#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "engine/Log.h"
#include "engine/ResetEngine.h"
#include "engine/World.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "pieces/PieceGlides.h"
#include "tests/support/PlayBot.h"

// The frames of a dig scroll (world 7 level 1) and of a restart in place (world 2 level 2), each
// on a settled 9x9 board. An iteration's time is the heaviest frame of the sequence; the counters
// give the sum over its frames and their number.
namespace {

using Clock = std::chrono::steady_clock;

// A settled board whose pieces have also come back from a restart's return glide.
bool Rest(PlayBot& bot) {
    if (bot.Settle(1800) < 0) return false;
    for (int frame = 0; PieceGlides::Gliding(); ++frame) {
        if (frame == 600) return false;
        PlayBot::Frame();
    }
    return true;
}

bool Ready(PlayBot& bot, int world, int level) {
    engine::Log::SetEcho(false);
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    GameRunState::Reset();
    return bot.Load(world, level) && Rest(bot);
}

// Starts the work, then runs frames while it lasts; the heaviest frame is the iteration's time.
void FramesOf(benchmark::State& state, PlayBot& bot, const std::function<void(InGameManager&)>& start,
              const std::function<bool(const InGameManager&)>& lasts) {
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        double heaviest = 0;
        const auto begun = Clock::now();
        start(bot.root());
        do {
            const auto before = Clock::now();
            PlayBot::Frame();
            heaviest = std::max(heaviest, std::chrono::duration<double>(Clock::now() - before).count());
            ++frames;
        } while (lasts(bot.root()));
        total += std::chrono::duration<double>(Clock::now() - begun).count();
        state.SetIterationTime(heaviest);
        state.PauseTiming();
        if (!Rest(bot)) state.SkipWithError("the board did not come to rest");
        engine::Log::Clear();
        state.ResumeTiming();
    }
    state.counters["sequence_ms"] = total * 1000 / static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}

void BM_DigScrollFrames(benchmark::State& state) {
    PlayBot bot(7);
    if (!Ready(bot, 7, 1)) {
        state.SkipWithError("the dig level did not come to rest");
        return;
    }
    FramesOf(
        state, bot,
        [](InGameManager& root) {
            root.currentDigLevel = std::max(root.currentDigLevel, 2);
            root.DigStep();
        },
        [](const InGameManager& root) { return root.animatingMovement; });
}
BENCHMARK(BM_DigScrollFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RestartFrames(benchmark::State& state) {
    PlayBot bot(7);
    if (!Ready(bot, 2, 2)) {
        state.SkipWithError("the level did not come to rest");
        return;
    }
    FramesOf(
        state, bot, [](InGameManager& root) { root.StartRoutine("RestartBoard"); },
        [](const InGameManager& root) { return root.restarting; });
}
BENCHMARK(BM_RestartFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
