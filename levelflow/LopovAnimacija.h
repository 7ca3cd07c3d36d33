#pragma once

#include "engine/Component.h"

// On each stage object of the Lopov figure's entrance: when its clip reaches the event, the next
// stage shows and this one hides a frame later. Once the level has ended the third stage stays hidden.
class LopovAnimacija : public engine::Component {
    GEMFALL_COMPONENT(LopovAnimacija)
public:
    static void Describe(engine::TypeBuilder<LopovAnimacija>& type);
    void PustiLopov2();
    void PustiLopov3();
    void PustiLopov5();
    void PustDimBezanje();
    void ugasiodlozen();
    engine::Routine ugasi();
};
