#pragma once

#include "engine/Math.h"

namespace engine {

// A renderer whose colour animation clips can drive (sprites, texts). Implemented by renderer
// components next to Component; the clip's enabled curve switches that component's `enabled`.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color GetTint() const = 0;
    virtual void SetTint(Color tint) = 0;
};

}  // namespace engine
