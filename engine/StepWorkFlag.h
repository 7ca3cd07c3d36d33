#pragma once

#include "engine/NotifyingFlag.h"

namespace engine {

class Component;

// Brings the component it is bound to back from a rest (World::RestStep) when its flag is set.
struct StepWake {
    Component* owner = nullptr;
    void operator()(bool work) const {
        if (work && owner) Wake(*owner);
    }
    static void Wake(Component& owner);
};

// A bool of a component that may give its FrameStep work.
using StepWorkFlag = NotifyingFlag<StepWake>;

}  // namespace engine
