#pragma once

#include "engine/Component.h"

// The map's flying saucer: when its arrival clip ends it hovers in its idle clip.
class AnimatorZaMaleckog : public engine::Component {
    GEMFALL_COMPONENT(AnimatorZaMaleckog)
public:
    static void Describe(engine::TypeBuilder<AnimatorZaMaleckog>& type);
    void endAnimaton();
};
