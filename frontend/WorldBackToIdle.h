#pragma once

#include "engine/Component.h"

// A map planet goes back to its idle clip (the first of its clips with "idle" in the name).
class WorldBackToIdle : public engine::Component {
    GEMFALL_COMPONENT(WorldBackToIdle)
public:
    static void Describe(engine::TypeBuilder<WorldBackToIdle>& type);
    void backToIdle();
};
