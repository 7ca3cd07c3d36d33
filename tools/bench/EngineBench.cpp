#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

// Counts heap allocations so a benchmark can show that an idle frame makes none.
namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

class Idler : public Component {
    GEMFALL_COMPONENT(Idler)
public:
    void FrameStep() override { ++steps; }
    Routine Wait() { co_await Seconds{1e6f}; }
    int steps = 0;
};

void BuildIdleScene(int objects) {
    World::Current().Reset();
    for (int i = 0; i < objects; ++i) {
        auto* idler = GameObject::Create("idle " + std::to_string(i))->AddComponent<Idler>();
        idler->StartRoutine("Wait", idler->Wait());
    }
    World::Current().RunFrame(1.0f / 60.0f, {});  // Start of every component
}

void BM_IdleFrameOf1000Objects(benchmark::State& state) {
    BuildIdleScene(1000);
    const World::FrameHooks hooks;
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        World::Current().RunFrame(1.0f / 60.0f, hooks);
        allocations += g_allocations.load() - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    World::Current().Reset();
}
BENCHMARK(BM_IdleFrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_FindAmong10000Objects(benchmark::State& state) {
    World::Current().Reset();
    for (int i = 0; i < 10000; ++i) GameObject::Create("object number " + std::to_string(i));
    const std::string wanted = "object number 7777";
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find(wanted));
    World::Current().Reset();
}
BENCHMARK(BM_FindAmong10000Objects)->Unit(benchmark::kNanosecond);

}  // namespace
