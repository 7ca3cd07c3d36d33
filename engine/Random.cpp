/*
 * Two separate generator streams sit behind all draws: the public calls pick a stream, and Unit
 * and Span turn its raw 32-bit output into a number.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 generator(kDefaultSeed);
    return generator;
}

std::mt19937& Random::EffectGenerator() {
    static std::mt19937 generator(kDefaultSeed);
    return generator;
}

void Random::InitState(uint32_t seed) {
    Generator().seed(seed);
    EffectGenerator().seed(seed);
}

int Random::Range(int a, int b) { return Span(Generator(), a, b); }

float Random::Range(float a, float b) { return a + (b - a) * value(); }

float Random::value() { return Unit(Generator()); }

int Random::EffectRange(int a, int b) { return Span(EffectGenerator(), a, b); }

float Random::EffectRange(float a, float b) { return a + (b - a) * EffectValue(); }

float Random::EffectValue() { return Unit(EffectGenerator()); }

float Random::Unit(std::mt19937& generator) {
    // 24 bits fit a float exactly, so raw values 0 and 0xFFFFFF give exactly 0 and 1.
    return static_cast<float>(generator() >> 8) / static_cast<float>((1u << 24) - 1);
}

int Random::Span(std::mt19937& generator, int a, int b) {
    // An empty range takes no draw, so the stream stays where it was.
    if (b <= a) return a;
    // Drawn by hand so the sequence is the same with every standard library.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // With a = -2 and b = 3 the span is 5, and a raw draw of 7 gives 0.
    return static_cast<int>(static_cast<int64_t>(a) + generator() % span);
}

}  // namespace engine
