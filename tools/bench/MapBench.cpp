#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "worldmap/LevelSelectionScript.h"

// The map's set-up with the tally of all 220 levels, on a player who has won every level.
namespace {

void WinEverything() {
    engine::PrefsStore::Open("");
    engine::PrefsStore::DeleteAll();
    for (int world = 1; world <= LevelSelectionScript::kWorlds; ++world)
        for (int level = 1; level <= LevelSelectionScript::kLevelsPerWorld; ++level)
            engine::PrefsStore::SetInt(LevelSelectionScript::StarKey(world, level), 3);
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
    for (auto _ : state) {
        engine::World::Current().Reset();
        engine::SceneManager::LoadSceneNow("MAPA scena");
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_MapSceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
