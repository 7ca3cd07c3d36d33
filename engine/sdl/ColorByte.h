#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// A colour channel from 0 to 1 as the byte SDL draws with, rounded and clamped.
inline Uint8 ColorByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace engine
