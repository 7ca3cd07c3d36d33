#pragma once

#include "engine/Component.h"

// The small alien figure of the level and start scenes: every third idle loop it looks up or
// blinks; in the start scene it makes its eating sound until Play was pressed.
class VariderAnimator : public engine::Component {
    GEMFALL_COMPONENT(VariderAnimator)
public:
    static void Describe(engine::TypeBuilder<VariderAnimator>& type);
    int idleCounter = 0;
    bool animate = true;
    void idleDodavanje();
    void resetIdle();
    void endAnimator();
    void kill();
    void playSound();
};
