#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen; the backends map the mouse to finger 0.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// The raw input of the frame: the backend writes it at the start of a frame, the game's input gate
// reads it. Pointer positions are screen pixels, y up from the bottom.
class InputState {
public:
    // Key code of the back key (Escape); the backends report Backspace as this key too.
    static constexpr int kBackKey = 27;
    static constexpr int kButtonCount = 3;

    // Ends the last frame's edges: pressed and released flags, ended touches, touch deltas.
    static void BeginFrame();
    // Forgets everything (tests, a new run).
    static void Reset();

    // Written by the backends.
    static void SetPointer(Vector2 pixels);
    static void PressButton(int button);
    static void ReleaseButton(int button);
    static void PressKey(int key);
    static void ReleaseKey(int key);
    static void SetAcceleration(Vector3 acceleration);

    // Read by the input gate.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);
    static const std::vector<Touch>& touches();
    static int touchCount();
    static Vector3 acceleration();
    static inline int deviceOrientation = 1;  // portrait
    static inline bool multiTouchEnabled = false;
};

}  // namespace engine
