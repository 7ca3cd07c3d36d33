/*
 * Moves an object once, at set-up, if the main camera's aspect is narrow enough; a 9:18 screen
 * (0.5) qualifies, a 9:16 one (0.5625) does not.
 */
#include "frontend/SetBackWidePosition.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"

GEMFALL_REGISTER_COMPONENT(SetBackWidePosition);

void SetBackWidePosition::Describe(engine::TypeBuilder<SetBackWidePosition>& type) {
    type.Field("widePosition", &SetBackWidePosition::widePosition);
}

void SetBackWidePosition::SetUp() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera && camera->aspect() <= kTallAspect) transform().localPosition = widePosition;
}
