#pragma once

#include "engine/NotifyingFlag.h"

namespace engine {

class Component;

// Tells the frame loop at once that a component was enabled or disabled, so that a disabled
// component leaves the frame's step list.
struct EnabledChange {
    Component* owner = nullptr;
    void operator()(bool enabled) const;
};

// A component's enabled flag.
using EnabledFlag = NotifyingFlag<EnabledChange>;

}  // namespace engine
