#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/sdl/TtfFonts.h"

namespace {

using namespace engine;

// A changed text as the window takes it: measured at its font size for the layout, then laid
// out as glyphs at the size it is drawn at on the screen, as a clock's seconds change.
void ChangedText(benchmark::State& state, const char* font) {
    TtfFonts fonts;
    constexpr int kSeconds = 600;
    std::vector<std::string> texts;
    texts.reserve(kSeconds);
    for (int second = 0; second < kSeconds; ++second)
        texts.push_back(std::to_string(second / 60) + ":" + std::to_string(10 + second % 50));
    size_t next = 0;
    for (auto _ : state) {
        const std::string& text = texts[next++ % texts.size()];
        benchmark::DoNotOptimize(fonts.Measure(font, 40, false, text));
        benchmark::DoNotOptimize(fonts.Lay(font, 28, false, false, text));
    }
}

void BM_ChangedTextLatin(benchmark::State& state) { ChangedText(state, "DejaVuSans"); }
BENCHMARK(BM_ChangedTextLatin);

void BM_ChangedTextKorean(benchmark::State& state) { ChangedText(state, "Korean"); }
BENCHMARK(BM_ChangedTextKorean);

}  // namespace
