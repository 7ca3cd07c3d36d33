#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Ref.h"
#include "engine/ResetEngine.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "tests/support/PlayBot.h"
#include "worldmap/LevelSelectionScript.h"

// The frame work of the two ways out of a level, headless: back to the map through the loading
// curtain (from the press until the map has opened the curtain), and on to the next level through
// the transition curtain (from the press until the new level's goal popup has slid in). Frames run
// back to back, so the time is the frames' own work and none of the curtains' designed waiting.
// Counters: the frames run and the costliest one (the scene change itself), in milliseconds.
namespace {

using Clock = std::chrono::steady_clock;

// A settled level of world 1 (level 8, out of the tutorial), outside the timing.
InGameManager* OpenLevel(PlayBot& bot) {
    engine::ResetEngine();
    engine::Log::SetEcho(false);
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
    engine::PrefsStore::SetInt("world1star1", 0);
    if (!bot.Load(1, 8) || bot.Settle(1800) < 0) return nullptr;
    return Extensions::Find<InGameManager>("_Root_");
}

// Each iteration opens a settled level, makes the change begin and times the frames until it is
// done; begin answers false when the level cannot make it.
template <typename Begin, typename Done>
void TimeChange(benchmark::State& state, Begin&& begin, Done&& done) {
    PlayBot bot(7);
    double maxFrame = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        InGameManager* root = OpenLevel(bot);
        if (!root || !begin(*root)) {
            state.SkipWithError("no settled level to leave");
            return;
        }
        double total = 0;
        for (int i = 0; i < 1200 && !done(); ++i) {
            const auto start = Clock::now();
            PlayBot::Frame();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            total += seconds;
            maxFrame = std::max(maxFrame, seconds);
            ++frames;
        }
        state.SetIterationTime(total);
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["max_frame_ms"] = maxFrame * 1000;
    engine::ResetEngine();
}

void BM_LevelToMap(benchmark::State& state) {
    TimeChange(
        state,
        [](InGameManager& root) {
            root.StartRoutine("LoadingAnimacijaPojavljivanje", 1);
            return true;
        },
        [] {
            auto* map = Extensions::Find<LevelSelectionScript>("Main Camera");
            return map && !map->LoadingActive;
        });
}
BENCHMARK(BM_LevelToMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

void BM_NextLevel(benchmark::State& state) {
    engine::Ref<InGameManager> played;
    engine::Ref<engine::Animation> popup;
    TimeChange(
        state,
        [&](InGameManager& root) {
            auto* curtain = Extensions::Find<engine::Animator>("Intro2(Clone)");
            if (!curtain) return false;
            played = &root;
            popup = nullptr;
            InGameManager::LoadLevel = 9;
            curtain->Play("Intro Prelaz");
            return true;
        },
        [&] {
            if (played) return false;
            if (!popup) popup = Extensions::Find<engine::Animation>("Interfejs Mapa_0");
            auto* next = Extensions::Find<InGameManager>("_Root_");
            // The popup has been asked for and has slid in.
            return next && popup && !next->IsInvoking("Intro2Wait") && !next->IsInvoking("DelayInfo") &&
                   !popup->isPlaying();
        });
}
BENCHMARK(BM_NextLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5);

}  // namespace
