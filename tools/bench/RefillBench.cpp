#include <benchmark/benchmark.h>

#include <vector>

#include "board/FallRoute.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/GameRunState.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

// The refill and the move search of the shipped 9x9 levels: level 1 (plain) and level 103 (a
// dead row crossed by a row of teleporters).
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The level scene of a global level number, built and still, or none.
InGameManager* OpenLevel(int global) {
    engine::Log::SetEcho(false);
    engine::PrefsStore::Open("");
    engine::World::Current().Reset();
    GameRunState::Reset();
    InGameManager::LoadWorld = (global - 1) / 20 + 1;
    InGameManager::LoadLevel = (global - 1) % 20 + 1;
    InGameManager::startStars = 2;
    engine::SceneManager::LoadSceneNow("GameScene");
    InGameManager* root = Extensions::Find<InGameManager>("_Root_");
    if (!root) return nullptr;
    root->enabled = false;
    root->StopRoutine("ShuffleBoard");
    root->shuffling = false;
    engine::World::Current().RunFrame(kFrame, {});
    return root;
}

void CloseLevel() {
    engine::World::Current().Reset();
    engine::Log::SetEcho(true);
}

// Empties the three bottom rows: the deepest holes a clear leaves.
std::vector<std::pair<int, int>> ClearBottomRows(InGameManager& root) {
    std::vector<std::pair<int, int>> holes;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < root.brojKolona; ++c) {
            GemScript* piece = root.PieceAt(c, r);
            if (piece && piece->tipLoptice.IsLikeStone()) continue;
            if (piece) engine::Destroy(&piece->gameObject());
            root.glavnaMatrica[c][r] = nullptr;
            holes.push_back({c, r});
        }
    return holes;
}

void BM_FallSearchOfEveryHole(benchmark::State& state) {
    InGameManager* root = OpenLevel(static_cast<int>(state.range(0)));
    if (!root) {
        state.SkipWithError("no level scene");
        return;
    }
    const auto holes = ClearBottomRows(*root);
    for (auto _ : state)
        for (const auto& [c, r] : holes) benchmark::DoNotOptimize(root->FindPathToFallRecursion(c, r + 1, 0, 0));
    state.counters["holes"] = static_cast<double>(holes.size());
    CloseLevel();
}
BENCHMARK(BM_FallSearchOfEveryHole)->Arg(1)->Arg(103)->Unit(benchmark::kMicrosecond);

// One refill pass into the emptied rows (new pieces made from the template included), then,
// untimed unless asked, the frames until every piece has landed.
void RefillPass(benchmark::State& state, bool landing) {
    InGameManager* root = OpenLevel(static_cast<int>(state.range(0)));
    if (!root) {
        state.SkipWithError("no level scene");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ClearBottomRows(*root);
        engine::World::Current().RunFrame(kFrame, {});
        state.ResumeTiming();
        root->PopuniTablu2();
        if (!landing) state.PauseTiming();
        while (!InGameManager::brojLopticaKojeSeKrecu.empty()) {
            engine::World::Current().RunFrame(kFrame, {});
            ++frames;
        }
        if (!landing) state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    CloseLevel();
}
void BM_RefillPass(benchmark::State& state) { RefillPass(state, false); }
void BM_RefillPassAndLanding(benchmark::State& state) { RefillPass(state, true); }
BENCHMARK(BM_RefillPass)->Arg(1)->Arg(103)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefillPassAndLanding)->Arg(1)->Arg(103)->Unit(benchmark::kMicrosecond);

// The move check over a board with no move left: every pair is tried.
void BM_MoveCheckWithoutAMove(benchmark::State& state) {
    InGameManager* root = OpenLevel(1);
    if (!root) {
        state.SkipWithError("no level scene");
        return;
    }
    for (int c = 0; c < root->brojKolona; ++c)
        for (int r = 0; r < root->brojVrsta; ++r) root->PaintCell(c, r, "RBGY"[(c + 2 * (r % 2)) % 4], 'R');
    root->jumping = 1;  // no reshuffle starts
    for (auto _ : state) benchmark::DoNotOptimize(root->checkForAvaiableMoves());
    CloseLevel();
}
BENCHMARK(BM_MoveCheckWithoutAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
