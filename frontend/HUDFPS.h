#pragma once

#include <string>

#include "engine/Component.h"

// The developer's frame-rate overlay: the text mesh on its object shows the frame rate measured
// over each half second, yellow below 25 frames a second and green otherwise.
class HUDFPS : public engine::Component {
    GEMFALL_COMPONENT(HUDFPS)
public:
    static void Describe(engine::TypeBuilder<HUDFPS>& type);

    static constexpr float kSlowRate = 25;

    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;

    // Text a twentieth of the screen's height.
    void SetUp() override;
    void FrameStep() override;

    static std::string Format(float rate);
};
