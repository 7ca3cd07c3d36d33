#pragma once

#include "engine/Component.h"

// The idle Lopov figure: every sixth idle loop it gets annoyed, every third of them it leans right
// first; the other loops play the idle sound.
class LopovScript : public engine::Component {
    GEMFALL_COMPONENT(LopovScript)
public:
    static void Describe(engine::TypeBuilder<LopovScript>& type);
    int idleCounte = 0;
    void addToIdle();
    void backtoIdle();

private:
    struct Pose {
        const char* body;
        const char* rightHand;
        const char* leftHand;
        const char* eyes;
        const char* mouth;
        const char* shadow;
    };
    void Play(const Pose& pose);
};
