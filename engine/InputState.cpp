/*
 * Keeps one shared record of the input, made of lasting states (held buttons and keys, pointer)
 * and edges that last one frame (down, up, touch phases). A frame must call BeginFrame first, then
 * the writers, then the readers; clearing after the writers would lose the new edges. Button 0
 * also drives a single touch, so mouse and touch readers see the same gesture.
 */
#include "engine/InputState.h"

#include <algorithm>

namespace engine {

namespace {
// A press and release within one frame leave both `down` and `up` true with `held` false, so a
// quick click is not lost.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct InputData {
    Vector2 pointer;
    ButtonState buttons[InputState::kButtonCount];
    std::vector<int> keysHeld;
    std::vector<int> keysDown;
    std::vector<int> keysUp;
    std::vector<Touch> touches;
    Vector3 acceleration;
};

InputData& Current() {
    static InputData state;
    return state;
}

// Null for an unknown button: writers then do nothing and readers answer false.
ButtonState* Button(int button) {
    if (button < 0 || button >= InputState::kButtonCount) return nullptr;
    return &Current().buttons[button];
}

bool Has(const std::vector<int>& keys, int key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void Remove(std::vector<int>& keys, int key) { keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end()); }

// The mouse's finger, while the primary button is held or in the frame it was let go.
Touch* MouseTouch() {
    auto& touches = Current().touches;
    return touches.empty() ? nullptr : &touches.front();
}
}  // namespace

void InputState::BeginFrame() {
    InputData& state = Current();
    for (ButtonState& button : state.buttons) button.down = button.up = false;
    state.keysDown.clear();
    state.keysUp.clear();
    auto& touches = state.touches;
    // An ended touch stays readable for the frame of its release and is dropped here.
    touches.erase(
        std::remove_if(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
        touches.end());
    for (Touch& touch : touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
}

void InputState::Reset() {
    Current() = InputData{};
    // These two live outside InputData, so replacing it does not reset them.
    deviceOrientation = 1;
    multiTouchEnabled = false;
}

void InputState::SetPointer(Vector2 pixels) {
    InputData& state = Current();
    // Moves within a frame add up: x going 10, 15, 12 gives a delta of 5 - 3 = 2.
    if (Touch* touch = MouseTouch(); touch && touch->phase != TouchPhase::Ended && !(pixels == state.pointer)) {
        touch->deltaPosition = touch->deltaPosition + (pixels - state.pointer);
        touch->position = pixels;
        // A touch that began this frame stays Began, so readers do not miss its start.
        if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
    }
    state.pointer = pixels;
}

void InputState::PressButton(int button) {
    ButtonState* state = Button(button);
    // A repeated press while held raises no new edge.
    if (!state || state->held) return;
    state->held = state->down = true;
    // Replaces any touch that ended this frame, so there is at most one. It starts at the stored
    // pointer, so set the position before pressing.
    if (button == 0) Current().touches.assign(1, Touch{0, Current().pointer, {}, TouchPhase::Began});
}

void InputState::ReleaseButton(int button) {
    ButtonState* state = Button(button);
    if (!state || !state->held) return;
    state->held = false;
    state->up = true;
    if (Touch* touch = button == 0 ? MouseTouch() : nullptr) touch->phase = TouchPhase::Ended;
}

void InputState::PressKey(int key) {
    InputData& state = Current();
    // Ignores key repeat: `keysDown` gets a key only when it was not held.
    if (Has(state.keysHeld, key)) return;
    state.keysHeld.push_back(key);
    state.keysDown.push_back(key);
}

void InputState::ReleaseKey(int key) {
    InputData& state = Current();
    // A release without a press leaves no edge.
    if (!Has(state.keysHeld, key)) return;
    Remove(state.keysHeld, key);
    state.keysUp.push_back(key);
}

void InputState::SetAcceleration(Vector3 acceleration) { Current().acceleration = acceleration; }

Vector3 InputState::mousePosition() { return Current().pointer; }

bool InputState::GetMouseButton(int button) {
    const ButtonState* state = Button(button);
    return state && state->held;
}

bool InputState::GetMouseButtonDown(int button) {
    const ButtonState* state = Button(button);
    return state && state->down;
}

bool InputState::GetMouseButtonUp(int button) {
    const ButtonState* state = Button(button);
    return state && state->up;
}

bool InputState::GetKey(int key) { return Has(Current().keysHeld, key); }
bool InputState::GetKeyDown(int key) { return Has(Current().keysDown, key); }
bool InputState::GetKeyUp(int key) { return Has(Current().keysUp, key); }

// Refers to the live list, which the next BeginFrame or press changes; copy it to keep it.
const std::vector<Touch>& InputState::touches() { return Current().touches; }
int InputState::touchCount() { return static_cast<int>(Current().touches.size()); }
Vector3 InputState::acceleration() { return Current().acceleration; }

}  // namespace engine
