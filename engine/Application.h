#pragma once

namespace engine {

// What the game asks of the frame loop: the frame rate the window keeps (-1: its own 60 a second).
struct Application {
    static inline int targetFrameRate = -1;
};

}  // namespace engine
