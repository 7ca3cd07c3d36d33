/*
 * Copies the engine's input into shared static fields once a frame and answers queries behind one
 * switch, overRideNeeded. Key, button and GetTouch queries test the switch when called, while the
 * copied fields follow it at the next FrameStep.
 */
#include "frontend/Input.h"

#include <cstddef>

#include "engine/Time.h"

using engine::InputState;

GEMFALL_REGISTER_COMPONENT(Input);

void Input::SetUp() { multiTouchEnabled = InputState::multiTouchEnabled; }

void Input::FrameStep() {
    mousePosition = InputState::mousePosition();
    deviceOrientation = InputState::deviceOrientation;
    acceleration = InputState::acceleration();
    if (overRideNeeded) {
        touchCount = 0;
        touches.reset();
        mousePosition = outsite;
        return;
    }
    touchCount = InputState::touchCount();
    touches = InputState::touches();
    // Reached only while interaction is on, so a press during the override is not recorded.
    if (InputState::GetMouseButtonDown(0)) lastPressFrame = engine::Time::frameCount;
}

// After a press in frame 120, asking since 118 or 120 gives true and since 121 false.
bool Input::PressedSince(int64_t frame) { return lastPressFrame >= frame; }

bool Input::GetKeyUp(int key) { return !overRideNeeded && InputState::GetKeyUp(key); }

bool Input::GetKey(int key) { return !overRideNeeded && InputState::GetKey(key); }

bool Input::GetKeyDown(int key) { return !overRideNeeded && InputState::GetKeyDown(key); }

bool Input::GetMouseButton(int key) { return !overRideNeeded && InputState::GetMouseButton(key); }

bool Input::GetMouseButtonUp(int key) { return !overRideNeeded && InputState::GetMouseButtonUp(key); }

bool Input::GetMouseButtonDown(int key) { return !overRideNeeded && InputState::GetMouseButtonDown(key); }

engine::Touch Input::GetTouch(int i) {
    // A negative index must be refused before the cast to size_t below.
    if (overRideNeeded || i < 0) return {};
    const auto& down = InputState::touches();
    return static_cast<size_t>(i) < down.size() ? down[static_cast<size_t>(i)] : engine::Touch{};
}

void Input::TurnOffUserInteraction() { overRideNeeded = true; }

void Input::TurnOnUserInteraction() { overRideNeeded = false; }
