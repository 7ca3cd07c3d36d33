#pragma once

#include "engine/Component.h"

// In the start scene the edge sprites (children 0 and 1) are drawn behind the rest.
class EdgesScript : public engine::Component {
    GEMFALL_COMPONENT(EdgesScript)
public:
    void Start() override;
};
