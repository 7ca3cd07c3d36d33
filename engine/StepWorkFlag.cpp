#include "engine/StepWorkFlag.h"

#include "engine/World.h"

namespace engine {

StepWorkFlag& StepWorkFlag::operator=(bool value) {
    const bool woken = value && !value_;
    value_ = value;
    if (woken && owner_) World::Current().WakeStep(*owner_);
    return *this;
}

}  // namespace engine
