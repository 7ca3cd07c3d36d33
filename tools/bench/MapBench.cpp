/*
 * Times the map scene at three depths: SetUpMap alone on a live controller, a complete reset and
 * load, and single frames during a drag. Each benchmark writes its progress with WinEverything
 * before loading the scene, so the map is set up from a full set of stars. World, settings and
 * input are global state, which is why the benchmarks reset the world at both ends and the drag
 * also resets input.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "worldmap/LevelSelectionScript.h"

// The map's set-up with the tally of all 220 levels, on a player who has won every level.
namespace {

// Old settings are deleted first, so that only the three stars per level written here remain.
void WinEverything() {
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    for (int world = 1; world <= LevelSelectionScript::kWorlds; ++world)
        for (int level = 1; level <= LevelSelectionScript::kLevelsPerWorld; ++level)
            engine::PrefsStore::SetInt(ProgressKeys::StarKey(world, level), 3);
}

void BM_MapSetUpWithTally(benchmark::State& state) {
    engine::Log::SetEcho(false);
    WinEverything();
    engine::World::Current().Reset();
    engine::SceneManager::LoadSceneNow("MAPA scena");
    auto* map = Extensions::Find<LevelSelectionScript>("Main Camera");
    if (!map) {
        state.SkipWithError("no map controller");
        return;
    }
    // The scene is loaded once and SetUpMap runs repeatedly on the same controller, which leaves
    // loading out of the figure.
    for (auto _ : state) {
        map->SetUpMap();
        benchmark::DoNotOptimize(map->totalStars);
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MapSetUpWithTally)->Unit(benchmark::kMicrosecond);

void BM_MapSceneLoad(benchmark::State& state) {
    engine::Log::SetEcho(false);
    WinEverything();
    // The reset is timed too, so from the second iteration on the figure includes tearing down the
    // previous map.
    for (auto _ : state) {
        engine::World::Current().Reset();
        engine::SceneManager::LoadSceneNow("MAPA scena");
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMicrosecond);

// One frame of the map while a finger drags the planet strip to and fro, with every world open.
void BM_MapFrameWhileDragging(benchmark::State& state) {
    engine::Log::SetEcho(false);
    WinEverything();
    engine::World::Current().Reset();
    engine::InputState::Reset();
    engine::SceneManager::LoadSceneNow("MAPA scena");
    // BeginFrame runs before the pointer and the press are set, so both belong to the frame being
    // run.
    const auto frame = [](float x, bool press) {
        engine::World::Current().RunFrame(1.0f / 60.0f, {[&] {
                                                             engine::InputState::BeginFrame();
                                                             engine::InputState::SetPointer({x, 330});
                                                             if (press) engine::InputState::PressButton(0);
                                                         },
                                                         {}});
    };
    // The drag starts with this one untimed press at x 360; later frames only move the pointer.
    frame(360, true);
    auto* map = Extensions::Find<LevelSelectionScript>("Main Camera");
    if (!map || !map->worldsHolder) {
        state.SkipWithError("no map controller");
        return;
    }
    int step = 0;
    float farthest = 0;
    for (auto _ : state) {
        // The increment is done before either branch reads step, so the first timed frame has x =
        // 360 + 1 * 8 = 368. The pointer stays between 360 and 440.
        frame(360 + static_cast<float>((step++ % 20 < 10 ? step % 10 : 10 - step % 10) * 8), false);
        farthest = std::max(farthest, std::abs(map->worldsHolder->transform().localPosition.x));
    }
    // A strip at x 0 after every timed frame means no drag was measured, so the run is reported as
    // an error.
    if (farthest == 0) state.SkipWithError("the strip never moved");
    engine::InputState::Reset();
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MapFrameWhileDragging)->Unit(benchmark::kMicrosecond);

}  // namespace
