#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "tests/support/ScratchDirectory.h"

// The start scene: a cold start of the game program up to its first drawn frame (headless and in
// a window), and a visit of "Intro" from the map inside a running game.
namespace {

// Runs of the game program for a single frame, each the start of a player who has chosen the
// language. The time is from process start to the frame's end, when the program writes its dump;
// its exit after that (closing audio and GL) is the counter exit_ms.
void RunProgram(benchmark::State& state, const std::string& environment, const std::string& arguments) {
    const ScratchDirectory folder("start-bench");
    const std::string command = environment + "'" GEMFALL_BINARY "' --scene Intro --frames 1 --dump prefs --prefs '" +
                                (folder / "prefs.txt").string() + "' " + arguments + " 2>/dev/null";
    double exitSeconds = 0;
    for (auto _ : state) {
        std::ofstream(folder / "prefs.txt") << "choosenLanguage=string:_en\n";
        const auto start = std::chrono::steady_clock::now();
        FILE* output = popen(command.c_str(), "r");
        if (!output) {
            state.SkipWithError("the game program cannot be started");
            break;
        }
        const bool wrote = std::fgetc(output) != EOF;
        const auto frameEnd = std::chrono::steady_clock::now();
        while (std::fgetc(output) != EOF) {}
        const int status = pclose(output);
        if (!wrote || status != 0) {
            state.SkipWithError("the game program failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(frameEnd - start).count());
        exitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameEnd).count();
    }
    state.counters["exit_ms"] = benchmark::Counter(exitSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_IntroColdStartHeadless(benchmark::State& state) { RunProgram(state, "", "--headless"); }
BENCHMARK(BM_IntroColdStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The window needs a display; under xvfb-run it gets one, elsewhere SDL's offscreen driver serves.
void BM_IntroColdStartWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    RunProgram(state,
               display && *display ? "SDL_AUDIODRIVER=dummy " : "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ", "");
}
BENCHMARK(BM_IntroColdStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The map hands back to the start scene: its load, set-up and first frame, with the kept objects
// already there.
void BM_IntroVisitFromTheMap(benchmark::State& state) {
    engine::World& world = engine::World::Current();
    world.Reset();
    engine::Log::SetEcho(false);
    engine::TextMetrics::Set(std::make_shared<engine::TtfTextMetrics>());
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    engine::PrefsStore::SetString("choosenLanguage", "_en");
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    engine::SceneManager::LoadSceneNow("Intro");
    world.RunFrame(1.0f / 60.0f, {});
    for (auto _ : state) {
        state.PauseTiming();
        engine::Log::Clear();
        engine::SceneManager::LoadScene("MAPA scena");
        world.RunFrame(1.0f / 60.0f, {});
        engine::SceneManager::LoadScene(0);
        state.ResumeTiming();
        world.RunFrame(1.0f / 60.0f, {});  // the load at its end
        world.RunFrame(1.0f / 60.0f, {});  // the visit's first frame
    }
    world.Reset();
    engine::TextMetrics::Set(nullptr);
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_IntroVisitFromTheMap)->Unit(benchmark::kMillisecond);

}  // namespace
