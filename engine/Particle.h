#pragma once

#include "engine/Math.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

}  // namespace engine
