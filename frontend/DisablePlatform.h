#pragma once

#include "engine/Component.h"

// Switches its object off on the platforms marked; this build is the Android one.
class DisablePlatform : public engine::Component {
    GEMFALL_COMPONENT(DisablePlatform)
public:
    static void Describe(engine::TypeBuilder<DisablePlatform>& type);

    bool WP8 = false, Metro = false, Android = false, iOS = false, Web = false;

    void Start() override;
};
