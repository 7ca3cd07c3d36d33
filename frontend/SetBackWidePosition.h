#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// On tall screens (width over height 0.51 or less) the object takes its wide local position.
class SetBackWidePosition : public engine::Component {
    GEMFALL_COMPONENT(SetBackWidePosition)
public:
    static void Describe(engine::TypeBuilder<SetBackWidePosition>& type);
    static constexpr float kTallAspect = 0.51f;

    engine::Vector3 widePosition;

    void SetUp() override;
};
