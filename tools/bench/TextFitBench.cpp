#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "frontend/TextMeshExtensions.h"

namespace {

using namespace engine;

// One toast line as a screen sets it: a new text, then a fit into the collider's box on one line.
// Two texts take turns so that every fit measures its text afresh.
void FitOneLine(benchmark::State& state, Vector3 box, const char* first, const char* second) {
    World::Current().Reset();
    TextMetrics::Set(std::make_shared<TtfTextMetrics>());
    auto* object = GameObject::Create("line");
    auto* text = object->AddComponent<TextMesh>();
    text->anchor = TextAnchor::MiddleCenter;
    object->AddComponent<BoxCollider>()->size = box;
    const std::string texts[2] = {first, second};
    size_t turn = 0;
    for (auto _ : state) {
        text->text = texts[turn ^= 1];
        text->characterSize = 1;
        TextMeshExtensions::AdjustFontSize(text, false, true, true, false);
        benchmark::DoNotOptimize(text->characterSize);
    }
    TextMetrics::Set(nullptr);
    World::Current().Reset();
}

void BM_FitOneLineGrowing(benchmark::State& state) {
    FitOneLine(state, {20, 2, 0}, "No Connection", "Login successful!");
}
BENCHMARK(BM_FitOneLineGrowing)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_FitOneLineShrinking(benchmark::State& state) {
    FitOneLine(state, {3, 0.5f, 0}, "Error Submitting Post", "Not Registered! Try again later");
}
BENCHMARK(BM_FitOneLineShrinking)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
