#pragma once

namespace engine {

// What the game asks of the frame loop: the frame rate the window keeps (-1: its own 60 a second),
// and the end of the run, which the loop makes after the frame in which it was asked.
struct Application {
    static inline int targetFrameRate = -1;
    static inline bool quitRequested = false;

    static void Quit() { quitRequested = true; }
};

}  // namespace engine
