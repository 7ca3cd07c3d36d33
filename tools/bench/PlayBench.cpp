#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/ResetEngine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/support/PlayBot.h"
#include "tools/bench/AllocationCounter.h"

// The headless game played by the bot on a busy 9x9 level (world 2 level 2: five colours, stones,
// ice, dead cells, on the clock so the moves never run out) and on a level with every per-move
// hazard (world 9 level 12: rockets, countdown bombs, chameleons, jumpers, contagious pieces), and
// the whole-board chain scan.
namespace {

constexpr int kWorld = 2;
constexpr int kLevel = 2;

void Open(PlayBot& bot, int world = kWorld, int level = kLevel) {
    engine::World::Current().Reset();
    engine::PrefsStore::Open("");
    if (!bot.Load(world, level)) engine::Log::Line("PlayBench: no level scene");
}

// Frames of the level scene with every piece's step and the animations; the bot swaps whenever
// the level takes a move, and a level that has ended is loaded again outside the timing.
void BM_BotFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    PlayBot bot(7);
    const int world = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    Open(bot, world, level);
    int64_t frames = 0;
    int64_t moves = 0;
    long allocations = 0;
    for (auto _ : state) {
        if (InGameManager::endOfGame) {
            state.PauseTiming();
            Open(bot, world, level);
            state.ResumeTiming();
        }
        const long before = AllocationCount();
        if (bot.MayMove() && bot.Move()) ++moves;
        PlayBot::Frame();
        allocations += AllocationCount() - before;
        ++frames;
        if ((frames & 4095) == 0) engine::Log::Clear();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_BotFrame)
    ->Args({kWorld, kLevel})
    ->Args({9, 12})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Frames of a level at rest: the board has settled and nobody moves (world 1 level 1 on moves,
// world 2 level 2 on the clock).
void BM_LevelAtRestFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    GameRunState::Reset();
    PlayBot bot(7);
    if (!bot.Load(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) || bot.Settle(1800) < 0) {
        state.SkipWithError("the level did not come to rest");
        return;
    }
    for (int i = 0; i < 120; ++i) PlayBot::Frame();
    long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        PlayBot::Frame();
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_LevelAtRestFrame)
    ->Args({1, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The play-through bot over every shipped level, one seed: up to 40 moves a level, each played
// out until the level takes the next one. "results" folds every level's score, moves, frames and
// log lines together, so that runs of two builds show whether they played the same.
void BM_PlayThroughEveryLevel(benchmark::State& state) {
    engine::Log::SetEcho(false);
    int64_t frames = 0;
    uint64_t results = 0;
    for (auto _ : state) {
        for (int world = 1; world <= 11; ++world)
            for (int level = 1; level <= 20; ++level) {
                engine::ResetEngine();
                engine::Log::SetEcho(false);
                GameRunState::Reset();
                PlayBot bot(1);
                if (!bot.Load(world, level)) continue;
                const int64_t framesBefore = frames;
                int moves = 0;
                for (int idle = 0; !InGameManager::endOfGame && moves < 40 && idle < 3600;) {
                    if (bot.MayMove() && bot.Move()) {
                        ++moves;
                        const int settled = bot.Settle(1800);
                        if (settled < 0) break;
                        frames += settled;
                    } else {
                        ++idle;
                        ++frames;
                        PlayBot::Frame();
                    }
                }
                const auto logged = static_cast<int64_t>(engine::Log::Lines().size());
                for (const int64_t value :
                     {int64_t{InGameManager::score}, int64_t{moves}, frames - framesBefore, logged})
                    results = results * 1000003u + static_cast<uint64_t>(value);
                engine::Log::Clear();
            }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    // Kept to 48 bits, exact in a double (the JSON output shows every digit).
    state.counters["results"] = static_cast<double>(results & 0xffff'ffff'ffffu);
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_PlayThroughEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// PronadjiLance over a full 9x9 board without a run: every cell is looked at, nothing is cleared.
void BM_WholeBoardScan(benchmark::State& state) {
    engine::Log::SetEcho(false);
    PlayBot bot(7);
    Open(bot);
    InGameManager& root = bot.root();
    root.enabled = false;
    for (int c = 0; c < root.brojKolona; ++c)
        for (int r = 0; r < root.brojVrsta; ++r) {
            if (!root.PieceAt(c, r)) continue;
            root.PaintCell(c, r, "RBGY"[(c + 2 * (r % 2)) % 4], 'R');
        }
    for (auto _ : state) {
        root.PronadjiLance();
        benchmark::DoNotOptimize(root.proveriRupe);
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_WholeBoardScan)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
