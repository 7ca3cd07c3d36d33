/*
 * Pins down the order of events in a frame by letting a Recorder component and two frame hooks
 * append words to one shared trace. The fixture clears the trace before each test, and Step runs
 * the frames. The other tests cover when SetUp and Start come, what an inactive parent holds back,
 * and how frame count and time advance.
 */
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_trace;

class Recorder : public Component {
    GEMFALL_COMPONENT(Recorder)
public:
    static void Describe(TypeBuilder<Recorder>& type) {
        // StartRoutine and InvokeRepeating are given these names as text, so a method must be
        // listed here to be found.
        type.Method("Waiter", &Recorder::Waiter)
            .Method("EndWaiter", &Recorder::EndWaiter)
            .Method("Called", &Recorder::Called);
    }
    void SetUp() override { g_trace.push_back("SetUp"); }
    void Start() override { g_trace.push_back("Start"); }
    void FrameStep() override { g_trace.push_back("FrameStep"); }
    Routine Waiter() {
        for (;;) {
            // The wait comes before the entry, so starting the routine records nothing; the first
            // word appears once a wait has ended.
            co_await NextFrame{};
            g_trace.push_back("routine");
        }
    }
    Routine EndWaiter() {
        for (;;) {
            co_await EndOfFrame{};
            g_trace.push_back("endOfFrame");
        }
    }
    void Called() { g_trace.push_back("invoke"); }
};

class FrameLoop : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_trace.clear();
    }
};

TEST_F(FrameLoop, PhasesRunInTheirOrder) {
    GameObject* object = GameObject::Create("recorder");
    auto* recorder = object->AddComponent<Recorder>();
    recorder->StartRoutine("Waiter");
    recorder->StartRoutine("EndWaiter");
    // No delay and a period of one 60th of a second, the length of a frame, so the call falls due
    // in each of the two frames.
    recorder->InvokeRepeating("Called", 0, 1.0f / 60.0f);
    // Drops the SetUp entry that AddComponent made, leaving only what the frames record.
    g_trace.clear();
    World::FrameHooks hooks{[] { g_trace.push_back("input"); }, [] { g_trace.push_back("draw"); }};
    Step(1, hooks);  // frame 0: nothing waited a frame yet
    Step(1, hooks);
    const std::vector<std::string> frame1 = {"input", "FrameStep", "routine", "invoke", "draw", "endOfFrame"};
    // The last six entries are the whole of the second frame.
    const std::vector<std::string> tail(g_trace.end() - static_cast<long>(frame1.size()), g_trace.end());
    EXPECT_EQ(tail, frame1);
    // Frame 0 has Start in front of the first FrameStep, and goes from there to "invoke" because
    // the routine has not yet waited a frame.
    EXPECT_EQ(std::vector<std::string>(g_trace.begin(), g_trace.begin() + 4),
              (std::vector<std::string>{"input", "Start", "FrameStep", "invoke"}));
}

TEST_F(FrameLoop, SetUpBeforeStartBeforeFirstFrameStep) {
    GameObject::Create("a")->AddComponent<Recorder>();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"SetUp"}));
    Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"SetUp", "Start", "FrameStep"}));
}

TEST_F(FrameLoop, InactiveObjectGetsSetUpWhenFirstShownAndIsNotStepped) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Recorder>();
    Step(2);
    EXPECT_TRUE(g_trace.empty());
    parent->SetActive(true);
    // SetUp comes inside SetActive itself, while Start waits for the next frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"SetUp"}));
    Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"SetUp", "Start", "FrameStep"}));
}

TEST_F(FrameLoop, ClockAdvancesOneFixedStepPerFrame) {
    Step();
    // The first frame has number 0 and time 0, so 60 more end at frame 60 and 60 / 60 = 1 s.
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FLOAT_EQ(Time::time, 0);
    Step(60);
    EXPECT_EQ(Time::frameCount, 60);
    EXPECT_NEAR(Time::time, 1.0f, 1e-5);
}

}  // namespace

GEMFALL_REGISTER_COMPONENT(Recorder);
