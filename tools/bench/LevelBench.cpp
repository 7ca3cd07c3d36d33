/*
 * Times two stages of getting a level ready: parsing its table text alone, and the whole build
 * that InicijalizujTablu does in a loaded GameScene. The parse benchmark needs no scene. The build
 * benchmark chooses the level through InGameManager's static fields before the scene loads, then
 * builds it again in that same scene, with ClearBuiltLevel removing the previous result between
 * runs.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "level/LevelTable.h"

// Reading a level table and building its level in the level scene: a plain score level, a
// level with teleporters and a dig level.
namespace {

// Turns a level number counted from 1 into a world and a level of 20 per world: 103 gives 102 / 20
// + 1 = world 6 and 102 % 20 + 1 = level 3, while 121 gives world 7 level 1.
void SetLevel(int global) {
    InGameManager::LoadWorld = (global - 1) / 20 + 1;
    InGameManager::LoadLevel = (global - 1) % 20 + 1;
    InGameManager::startStars = 2;
}

void BM_ReadLevelTable(benchmark::State& state) {
    const int global = static_cast<int>(state.range(0));
    const std::optional<std::string> text = engine::Resources::LoadText("Tables/TableLevel" + std::to_string(global));
    if (!text) {
        state.SkipWithError("no level table");
        return;
    }
    engine::Log::SetEcho(false);
    for (auto _ : state) benchmark::DoNotOptimize(ReadLevelTable(*text, "TableLevel"));
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ReadLevelTable)->Arg(1)->Arg(103)->Arg(121)->Unit(benchmark::kMicrosecond);

// What the scene made for the last build: the pieces, their layers and the teleporter visuals.
void ClearBuiltLevel(const std::vector<engine::GameObject*>& kept) {
    // A root missing from the kept list came from a build and goes; objects with a parent are
    // passed over here.
    for (const auto& object : engine::World::Current().objects()) {
        if (object->transform().parent()) continue;
        bool keep = false;
        for (const engine::GameObject* k : kept) keep = keep || k == object.get();
        if (!keep) engine::Destroy(object.get());
    }
    // The two holders may themselves be kept roots, so their children are destroyed separately.
    if (engine::GameObject* holder = engine::GameObject::Find("lopticeHolder"))
        for (engine::Transform* child : holder->transform().children()) engine::Destroy(&child->gameObject());
    if (engine::GameObject* holder = engine::GameObject::Find("iviceHolder"))
        for (engine::Transform* child : holder->transform().children()) engine::Destroy(&child->gameObject());
    engine::World::Current().RunFrame(1.0f / 60.0f, {});
}

void BM_ReadAndBuildLevel(benchmark::State& state) {
    const int global = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    engine::PrefsStore::Open("");
    engine::World::Current().Reset();
    SetLevel(global);
    engine::SceneManager::LoadSceneNow("GameScene");
    InGameManager* root = Extensions::Find<InGameManager>("_Root_");
    if (!root) {
        state.SkipWithError("no level scene");
        return;
    }
    // Taken before the first build, so these roots survive each clearing.
    std::vector<engine::GameObject*> kept;
    for (const auto& object : engine::World::Current().objects())
        if (!object->transform().parent()) kept.push_back(object.get());
    for (auto _ : state) {
        // Only the build is timed; clearing, its extra frame and emptying the log stay outside.
        state.PauseTiming();
        ClearBuiltLevel(kept);
        engine::Log::Clear();
        state.ResumeTiming();
        root->InicijalizujTablu();
    }
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_ReadAndBuildLevel)->Arg(1)->Arg(103)->Arg(121)->Unit(benchmark::kMicrosecond);

}  // namespace
