/*
 * Passes a flag's wake-up to the current world, keeping World out of the header.
 */
#include "engine/StepWorkFlag.h"

#include "engine/World.h"

namespace engine {

void StepWake::Wake(Component& owner) { World::Current().WakeStep(owner); }

}  // namespace engine
