#pragma once

#include "engine/Component.h"

// Animation event: plays the particle system of this object's first child.
class pustipartikl : public engine::Component {
    GEMFALL_COMPONENT(pustipartikl)
public:
    static void Describe(engine::TypeBuilder<pustipartikl>& type);
    void funkcija();
};
