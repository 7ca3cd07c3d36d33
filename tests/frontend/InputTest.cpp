/*
 * Checks how Input stands between callers and the engine's InputState. Tests put raw input into
 * InputState and call Step, which makes the gate component copy pointer, touches and acceleration
 * into Input's static fields; the button and key queries instead consult the on/off switch and the
 * engine at each call. Switching therefore changes query answers at once but the fields only at
 * the next step. Both classes keep static state that outlives a test, so the fixture resets it
 * before and after.
 */
#include "frontend/Input.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "tests/support/EngineFixture.h"

using engine::InputState;
using engine::Vector3;

namespace {

// Notes the gate's pointer in its own frame step; made before the gate, so it steps earlier in
// creation order and sees this frame's copy only if the gate steps first.
class PointerReader : public engine::Component {
    GEMFALL_COMPONENT(PointerReader)
public:
    // Adds one entry per step, so the index in seen is the frame number.
    void FrameStep() override { seen.push_back(Input::mousePosition); }
    std::vector<Vector3> seen;
};

class InputGate : public EngineFixture {
protected:
    // The reset comes before the gate is added because a gate takes its multi-touch setting when
    // it is set up. The reader is made first on purpose, to give the gate's earlier stepping
    // something to prove.
    void SetUp() override {
        EngineFixture::SetUp();
        InputState::Reset();
        Input::TurnOnUserInteraction();
        reader_ = engine::GameObject::Create("reader")->AddComponent<PointerReader>();
        engine::GameObject::Create("gate")->AddComponent<Input>();
    }
    // Some tests end with interaction off or keys held; without this, that static state would
    // carry over into whatever runs next.
    void TearDown() override {
        Input::TurnOnUserInteraction();
        InputState::Reset();
        EngineFixture::TearDown();
    }
    // A finger down at (100, 200), Escape pressed and held, the device tilted.
    static void PressEverything() {
        // The new frame begins before the presses, so that they count as going down in the frame
        // the tests then query.
        InputState::BeginFrame();
        InputState::SetPointer({100, 200});
        InputState::PressButton(0);
        InputState::PressKey(InputState::kBackKey);
        InputState::SetAcceleration({0.5f, -1, 0});
    }
    PointerReader* reader_ = nullptr;
};

// Pairs a query with a printable name, since a failed check inside a loop could not otherwise tell
// which call was wrong.
struct Query {
    const char* name;
    std::function<bool()> ask;
};

// Both the "went down" and the "is held" queries hold in the frame of PressEverything, so one loop
// can expect the same answer from all of them.
const std::vector<Query>& PressQueries() {
    static const std::vector<Query> queries = {
        {"GetMouseButtonDown(0)", [] { return Input::GetMouseButtonDown(0); }},
        {"GetMouseButton(0)", [] { return Input::GetMouseButton(0); }},
        {"GetKeyDown(27)", [] { return Input::GetKeyDown(InputState::kBackKey); }},
        {"GetKey(27)", [] { return Input::GetKey(InputState::kBackKey); }},
    };
    return queries;
}

const std::vector<Query>& ReleaseQueries() {
    static const std::vector<Query> queries = {
        {"GetMouseButtonUp(0)", [] { return Input::GetMouseButtonUp(0); }},
        {"GetKeyUp(27)", [] { return Input::GetKeyUp(InputState::kBackKey); }},
    };
    return queries;
}

TEST_F(InputGate, AnswersFromTheEngineWhileOn) {
    PressEverything();
    Step();
    for (const Query& query : PressQueries()) EXPECT_TRUE(query.ask()) << query.name;
    EXPECT_EQ(Input::mousePosition, Vector3(100, 200, 0));
    EXPECT_EQ(Input::touchCount, 1);
    // Stops the test here if the optional is empty, because the next line dereferences it.
    ASSERT_TRUE(Input::touches.has_value());
    ASSERT_EQ(Input::touches->size(), 1u);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(100, 200));
    EXPECT_EQ(Input::acceleration, Vector3(0.5f, -1, 0));

    InputState::BeginFrame();
    InputState::ReleaseButton(0);
    InputState::ReleaseKey(InputState::kBackKey);
    // No Step follows the releases: the queries read the engine directly and need no fresh copy.
    for (const Query& query : ReleaseQueries()) EXPECT_TRUE(query.ask()) << query.name;
}

TEST_F(InputGate, SwitchedOffEveryQueryAnswersNothingFromTheVeryCall) {
    PressEverything();
    Step();
    Input::TurnOffUserInteraction();
    // The queries test the switch at the call; the copied fields wait for the next frame step.
    for (const Query& query : PressQueries()) EXPECT_FALSE(query.ask()) << query.name;
    EXPECT_EQ(Input::touchCount, 1);

    // The finger is still down and touchCount still says 1, yet the switch alone makes this a
    // blank touch.
    const engine::Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_EQ(none.position, engine::Vector2(0, 0));
    EXPECT_EQ(none.deltaPosition, engine::Vector2(0, 0));

    InputState::BeginFrame();
    // Differs from the tilt set by PressEverything, so the check below can tell a fresh copy from
    // a stale one.
    InputState::SetAcceleration({0, 0, -1});
    Step();
    EXPECT_EQ(Input::touchCount, 0);
    EXPECT_FALSE(Input::touches.has_value());
    // While off, the pointer field does not keep (100, 200) but takes this fixed value, which
    // readers must not treat as a real position. The reader sees it within the same step.
    EXPECT_EQ(Input::mousePosition, Vector3(-55555, 555555, 55555));
    EXPECT_EQ(reader_->seen.back(), Vector3(-55555, 555555, 55555));
    // The accelerometer and orientation are copied even while off.
    EXPECT_EQ(Input::acceleration, Vector3(0, 0, -1));
    EXPECT_EQ(Input::deviceOrientation, InputState::deviceOrientation);

    InputState::BeginFrame();
    InputState::ReleaseButton(0);
    InputState::ReleaseKey(InputState::kBackKey);
    // The releases did happen in this frame, but the switch hides them just as it hides presses.
    for (const Query& query : ReleaseQueries()) EXPECT_FALSE(query.ask()) << query.name;
}

TEST_F(InputGate, SwitchedBackOnItAnswersFromTheEngineAgain) {
    Input::TurnOffUserInteraction();
    PressEverything();
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Input::TurnOnUserInteraction();
    EXPECT_FALSE(Input::overRideNeeded);
    // The presses were recorded by the engine while the gate was off, so they show up before
    // another step. The pointer and touch fields need the Step below.
    for (const Query& query : PressQueries()) EXPECT_TRUE(query.ask()) << query.name;
    Step();
    EXPECT_EQ(Input::mousePosition, Vector3(100, 200, 0));
    EXPECT_EQ(Input::touchCount, 1);
}

// The host may switch interaction off twice in a row; one switch-on still gives it all back.
TEST_F(InputGate, SwitchedOffTwiceOneSwitchOnGivesInputBack) {
    // The switch must not count its calls: if it did, the single switch-on below would leave
    // interaction off.
    Input::TurnOffUserInteraction();
    Input::TurnOffUserInteraction();
    PressEverything();
    Step();
    EXPECT_EQ(Input::touchCount, 0);
    Input::TurnOnUserInteraction();
    for (const Query& query : PressQueries()) EXPECT_TRUE(query.ask()) << query.name;
    Step();
    EXPECT_EQ(Input::mousePosition, Vector3(100, 200, 0));
}

TEST_F(InputGate, SwitchingOnWithoutASwitchOffChangesNothing) {
    PressEverything();
    Step();
    Input::TurnOnUserInteraction();
    EXPECT_FALSE(Input::overRideNeeded);
    for (const Query& query : PressQueries()) EXPECT_TRUE(query.ask()) << query.name;
    // Still the copy from the step above, as switching on does not clear it.
    EXPECT_EQ(Input::touchCount, 1);
}

TEST_F(InputGate, StepsBeforeComponentsMadeEarlier) {
    InputState::SetPointer({10, 20});
    Step();
    InputState::SetPointer({30, 40});
    Step();
    // If the gate stepped after the reader, seen[1] would be (10, 20, 0), one frame late.
    ASSERT_EQ(reader_->seen.size(), 2u);
    EXPECT_EQ(reader_->seen[0], Vector3(10, 20, 0));
    EXPECT_EQ(reader_->seen[1], Vector3(30, 40, 0));
}

TEST_F(InputGate, TakesTheMultiTouchSettingAtSetUp) {
    // Tries both values, so a fixed default could not pass. No Step is needed, since adding the
    // component already takes the setting, and the newest gate overwrites the shared field.
    InputState::multiTouchEnabled = true;
    engine::GameObject::Create("second gate")->AddComponent<Input>();
    EXPECT_TRUE(Input::multiTouchEnabled);
    InputState::multiTouchEnabled = false;
    engine::GameObject::Create("third gate")->AddComponent<Input>();
    EXPECT_FALSE(Input::multiTouchEnabled);
}

TEST_F(InputGate, ATouchThatIsNotDownIsAllZero) {
    PressEverything();
    Step();
    // With one finger down only index 0 is valid. Below the range, just past it and far past it
    // all give a zero position instead of an error or the real (100, 200).
    for (int i : {-1, 1, 5}) EXPECT_EQ(Input::GetTouch(i).position, engine::Vector2(0, 0)) << i;
}

}  // namespace
