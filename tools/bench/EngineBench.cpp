#include <benchmark/benchmark.h>

#include <string>

#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "tools/bench/AllocationCounter.h"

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

// Timed frames of the world as it stands, with their allocations; the world is reset after.
void TimeFrames(benchmark::State& state) {
    const World::FrameHooks hooks;
    long allocations = 0;
    for (auto _ : state) {
        const long before = AllocationCount();
        World::Current().RunFrame(1.0f / 60.0f, hooks);
        allocations += AllocationCount() - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    World::Current().Reset();
}

// A thousand objects and ten thousand, medians of five runs.
void ByObjectCount(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Objects that each step and wait on a long routine: the frame's cost per object at rest.
void BM_IdleFrame(benchmark::State& state) {
    BuildIdleScene(static_cast<int>(state.range(0)));
    TimeFrames(state);
    // Seconds per object, to hold the two counts side by side.
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrame)->Apply(ByObjectCount);

// Objects with nothing to do in a frame, as most of a level at rest: a sprite, a collider, an
// animation that plays nothing, and a routine waiting on a long time.
void BM_RestingObjects(benchmark::State& state) {
    World::Current().Reset();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* object = GameObject::Create("resting " + std::to_string(i));
        object->AddComponent<SpriteRenderer>()->sprite = "gem_red";
        object->AddComponent<BoxCollider>();
        object->AddComponent<Animation>();
        auto* idler = object->AddComponent<Idler>();
        idler->enabled = false;  // its step does not run
        idler->StartRoutine("Wait", idler->Wait());
    }
    for (int i = 0; i < 3; ++i) World::Current().RunFrame(1.0f / 60.0f, {});  // the animations come to rest
    TimeFrames(state);
}
BENCHMARK(BM_RestingObjects)->Apply(ByObjectCount);

void BM_FindAmong10000Objects(benchmark::State& state) {
    World::Current().Reset();
    for (int i = 0; i < 10000; ++i) GameObject::Create("object number " + std::to_string(i));
    const std::string wanted = "object number 7777";
    for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find(wanted));
    World::Current().Reset();
}
BENCHMARK(BM_FindAmong10000Objects)->Unit(benchmark::kNanosecond);

}  // namespace
