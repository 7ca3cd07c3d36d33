#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

// Blurs the start screen's background camera 5 s after the scene opened, a little more each frame.
class Zabluruj : public engine::Component {
    GEMFALL_COMPONENT(Zabluruj)
public:
    static void Describe(engine::TypeBuilder<Zabluruj>& type);

    static constexpr float kDelay = 5;
    static constexpr float kStep = 0.1f;
    static constexpr float kMaxBlur = 4;

    void Start() override;
    void blurko();
    engine::Routine AnimateBlur();
};
