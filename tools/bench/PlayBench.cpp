#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"
#include "tests/support/PlayBot.h"

// The headless game played by the bot on a busy 9x9 level (world 2 level 2: five colours, stones,
// ice, dead cells, on the clock so the moves never run out), and the whole-board chain scan.
namespace {

constexpr int kWorld = 2;
constexpr int kLevel = 2;

void Open(PlayBot& bot) {
    engine::World::Current().Reset();
    engine::PrefsStore::Open("");
    if (!bot.Load(kWorld, kLevel)) engine::Log::Line("PlayBench: no level scene");
}

// Frames of the level scene with every piece's step and the animations; the bot swaps whenever
// the level takes a move, and a level that has ended is loaded again outside the timing.
void BM_BotFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    PlayBot bot(7);
    Open(bot);
    int64_t frames = 0;
    int64_t moves = 0;
    for (auto _ : state) {
        if (InGameManager::endOfGame) {
            state.PauseTiming();
            Open(bot);
            state.ResumeTiming();
        }
        if (bot.MayMove() && bot.Move()) ++moves;
        PlayBot::Frame();
        ++frames;
        if ((frames & 4095) == 0) engine::Log::Clear();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["moves"] = static_cast<double>(moves);
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_BotFrame)->Unit(benchmark::kMicrosecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);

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
