#pragma once

#include <string>

#include "engine/Component.h"

// Animation event at the end of a clip: back to the idle clip; with idleOnReverse, only when the
// clip currentAnimationName runs backwards.
class GoBackToIdleScript : public engine::Component {
    GEMFALL_COMPONENT(GoBackToIdleScript)
public:
    static void Describe(engine::TypeBuilder<GoBackToIdleScript>& type);
    std::string idleAnimationName;
    std::string currentAnimationName;
    bool idleOnReverse = false;
    void endAnim();
};
