#pragma once

#include <cstdint>

namespace engine {

// The game clock, advanced by the frame loop.
struct Time {
    static inline float deltaTime = 1.0f / 60.0f;
    static inline float unscaledDeltaTime = 1.0f / 60.0f;
    static inline float time = 0;           // game seconds since start
    static inline double timeAsDouble = 0;  // the same, exact, for waits
    static inline int64_t frameCount = 0;
    static inline float realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    // A wait due within this is due: the clock is a sum of float frame times.
    static constexpr double kTimeTolerance = 1e-6;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 1.0f / 60.0f;
        time = 0;
        timeAsDouble = 0;
        frameCount = 0;
        realtimeSinceStartup = 0;
        timeScale = 1;
    }
};

}  // namespace engine
