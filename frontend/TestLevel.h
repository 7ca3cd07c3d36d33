#pragma once

#include "engine/Component.h"

// A developer's level picker that this build leaves without effect.
class TestLevel : public engine::Component {
    GEMFALL_COMPONENT(TestLevel)
public:
    static void Describe(engine::TypeBuilder<TestLevel>& type);

    bool useScript = false;
    int levelToTest = 1;
    int worldToTest = 1;
};
