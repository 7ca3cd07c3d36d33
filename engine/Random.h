#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random generator; seeded from --seed so headless runs repeat exactly.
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

private:
    static std::mt19937& Generator();
};

}  // namespace engine
