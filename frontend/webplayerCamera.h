#pragma once

#include "engine/Component.h"

// The web player's camera never runs: its object switches itself off.
class webplayerCamera : public engine::Component {
    GEMFALL_COMPONENT(webplayerCamera)
public:
    void SetUp() override;
};
