#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's random generator, seeded from --seed so headless runs repeat exactly, and a second
// one for effects (particles): seeded with the same seed, it keeps what is only shown from moving
// the game's draws, so adding an effect never changes a board.
class Random {
public:
    // The seed the generator starts with when nothing seeds it.
    static constexpr uint32_t kDefaultSeed = 12345u;

    static void InitState(uint32_t seed);
    // Uniform over [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Uniform over [a, b].
    static float Range(float a, float b);
    // Uniform over [0, 1].
    static float value();

    // The effects' draws: uniform over [a, b) for ints, over [a, b], and over [0, 1].
    static int EffectRange(int a, int b);
    static float EffectRange(float a, float b);
    static float EffectValue();

private:
    static std::mt19937& Generator();
    static std::mt19937& EffectGenerator();
    static float Unit(std::mt19937& generator);
    static int Span(std::mt19937& generator, int a, int b);
};

}  // namespace engine
