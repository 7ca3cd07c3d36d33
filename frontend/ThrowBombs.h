#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

// The start screen's game of catch: a sweet is thrown now and then, the little alien "VARIDER1"
// gulps it (with its sound until Play was pressed) and crumbs fly from "nomnom".
class ThrowBombs : public engine::Component {
    GEMFALL_COMPONENT(ThrowBombs)
public:
    static void Describe(engine::TypeBuilder<ThrowBombs>& type);

    engine::Ref<engine::Animator> anim;

    void Start() override;
    engine::Routine Shoot();
};
