/*
 * Plays the part of the platform layer: the tests feed pointer, button and key changes into the
 * static InputState, then read back what game code would see. BeginFrame marks the frame boundary,
 * so edges and touch phases are read before the next call to it and held states after it. State is
 * shared by the whole class, so the order of calls within a test is what gives each reading its
 * meaning.
 */
#include <gtest/gtest.h>

#include "engine/InputState.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputStateFrames : public EngineFixture {};

TEST_F(InputStateFrames, ButtonEdgesLastOneFrameAndHoldLastsUntilRelease) {
    InputState::BeginFrame();
    InputState::SetPointer({10, 20});
    InputState::PressButton(0);
    EXPECT_TRUE(InputState::GetMouseButtonDown(0));
    EXPECT_TRUE(InputState::GetMouseButton(0));
    EXPECT_FALSE(InputState::GetMouseButtonDown(1));
    // A new frame drops the down edge but keeps the held state, which goes on until ReleaseButton.
    InputState::BeginFrame();
    EXPECT_FALSE(InputState::GetMouseButtonDown(0));
    EXPECT_TRUE(InputState::GetMouseButton(0));
    InputState::ReleaseButton(0);
    EXPECT_TRUE(InputState::GetMouseButtonUp(0));
    EXPECT_FALSE(InputState::GetMouseButton(0));
    InputState::BeginFrame();
    EXPECT_FALSE(InputState::GetMouseButtonUp(0));
    EXPECT_FALSE(InputState::GetMouseButton(7));  // no such button
    EXPECT_EQ(InputState::mousePosition(), Vector3(10, 20, 0));
}

TEST_F(InputStateFrames, TheMouseIsFingerZeroThroughItsPhases) {
    InputState::SetPointer({5, 5});
    InputState::PressButton(0);
    ASSERT_EQ(InputState::touchCount(), 1);
    EXPECT_EQ(InputState::touches()[0].phase, TouchPhase::Began);
    InputState::BeginFrame();
    EXPECT_EQ(InputState::touches()[0].phase, TouchPhase::Stationary);
    InputState::BeginFrame();
    InputState::SetPointer({8, 1});
    // The phase is read in the same frame as the move; the delta is new minus old position, (8 -
    // 5, 1 - 5) = (3, -4).
    EXPECT_EQ(InputState::touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(InputState::touches()[0].deltaPosition, Vector2(3, -4));
    InputState::BeginFrame();
    InputState::ReleaseButton(0);
    EXPECT_EQ(InputState::touches()[0].phase, TouchPhase::Ended);
    // The ended touch is still listed in the frame of its release and is dropped here.
    InputState::BeginFrame();
    EXPECT_EQ(InputState::touchCount(), 0);
    InputState::SetPointer({1, 1});
    EXPECT_EQ(InputState::touchCount(), 0);  // moving without a press is no touch
}

TEST_F(InputStateFrames, KeyPressedAndReleasedInOneFrameReadsAsReleased) {
    InputState::PressKey(InputState::kBackKey);
    InputState::ReleaseKey(InputState::kBackKey);
    EXPECT_TRUE(InputState::GetKeyDown(InputState::kBackKey));
    EXPECT_TRUE(InputState::GetKeyUp(InputState::kBackKey));
    EXPECT_FALSE(InputState::GetKey(InputState::kBackKey));
    InputState::BeginFrame();
    EXPECT_FALSE(InputState::GetKeyUp(InputState::kBackKey));
    InputState::ReleaseKey(InputState::kBackKey);  // not held: no second release
    EXPECT_FALSE(InputState::GetKeyUp(InputState::kBackKey));
}

}  // namespace
