#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/InputState.h"
#include "engine/Math.h"

// The one way the game reads the pointer, touches, keys and the accelerometer. Its component copies
// the engine's input once a frame, before every other component steps. While the host has switched
// user interaction off, every query answers that nothing is pressed, there are no touches and the
// pointer stands far outside the screen.
class Input : public engine::Component {
    GEMFALL_COMPONENT(Input)
public:
    bool StepsFirst() const override { return true; }
    void SetUp() override;
    void FrameStep() override;

    static bool GetKeyUp(int key);
    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetMouseButton(int key);
    static bool GetMouseButtonUp(int key);
    static bool GetMouseButtonDown(int key);
    // An all-zero touch while interaction is off or for a finger that is not down.
    static engine::Touch GetTouch(int i);
    // The first pointer button went down in this frame or a later one: a routine that looks only
    // every few frames still sees a press that came and went between two looks.
    static bool PressedSince(int64_t frame);

    // Called by the content service when the host takes over the screen and gives it back.
    static void TurnOffUserInteraction();
    static void TurnOnUserInteraction();

    inline static engine::Vector3 acceleration;
    inline static engine::Vector3 outsite{-55555, 555555, 55555};
    inline static engine::Vector3 mousePosition;
    inline static bool overRideNeeded = false;
    inline static int touchCount = 0;
    // None while interaction is off (and before the first copy).
    inline static std::optional<std::vector<engine::Touch>> touches;
    inline static bool multiTouchEnabled = false;
    inline static int deviceOrientation = 0;
    // The frame of the latest press of the first pointer button through the gate.
    inline static int64_t lastPressFrame = -1;
};
