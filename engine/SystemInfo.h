#pragma once

namespace engine {

// The device the game runs on.
struct SystemInfo {
    // Megabytes of system memory, read once at start; tests set it.
    static int systemMemorySize;
};

}  // namespace engine
