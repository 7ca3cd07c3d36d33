#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

namespace {

std::vector<std::string> calls;

class Stepper : public engine::Component {
    GEMFALL_COMPONENT(Stepper)
public:
    void FrameStep() override { calls.push_back("step " + name()); }
};

// Steps through the base class's FrameStep without one of its own.
class InheritedStepper : public Stepper {
    GEMFALL_COMPONENT(InheritedStepper)
};

class Starter : public engine::Component {
    GEMFALL_COMPONENT(Starter)
public:
    void Start() override { calls.push_back("start " + name()); }
    void FrameStep() override { calls.push_back("step " + name()); }
};

class Quiet : public engine::Component {
    GEMFALL_COMPONENT(Quiet)
};

// Switches other components in its own step.
class Switcher : public engine::Component {
    GEMFALL_COMPONENT(Switcher)
public:
    void FrameStep() override {
        calls.push_back("step " + name());
        if (off) off->enabled = false;
        if (on) on->enabled = true;
    }
    engine::Component* off = nullptr;
    engine::Component* on = nullptr;
};

class StepList : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
};

TEST_F(StepList, InheritedFrameStepsRunAndAStartComesBeforeTheFirstStep) {
    engine::GameObject::Create("a")->AddComponent<InheritedStepper>();
    engine::GameObject::Create("b")->AddComponent<Starter>();
    engine::GameObject::Create("c")->AddComponent<Quiet>();
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"start b", "step a", "step b", "step a", "step b"}));
}

TEST_F(StepList, AStepperAddedToAQuietObjectStepsAndStopsWhenItsComponentGoes) {
    engine::GameObject* object = engine::GameObject::Create("q");
    object->AddComponent<Quiet>();
    Step();
    auto* stepper = object->AddComponent<Stepper>();
    Step(2);
    engine::Destroy(stepper);  // gone at the end of the next frame
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"step q", "step q", "step q"}));
    object->SetActive(false);
    object->AddComponent<Stepper>();
    Step();
    EXPECT_EQ(calls.size(), 3u) << "an inactive object does not step";
    object->SetActive(true);
    Step();
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(StepList, DisabledComponentsLeaveTheStepsAtOnceAndComeBackInTheirPlace) {
    auto* a = engine::GameObject::Create("a")->AddComponent<Stepper>();
    auto* b = engine::GameObject::Create("b")->AddComponent<Stepper>();
    engine::GameObject* holder = engine::GameObject::Create("c");
    auto* c = holder->AddComponent<Stepper>();
    b->enabled = false;
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"step a", "step c"}));
    calls.clear();
    b->enabled = true;
    holder->SetActive(false);
    c->enabled = false;
    c->enabled = true;  // enabled on an inactive object: no step until it shows
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"step a", "step b"}));
    calls.clear();
    holder->SetActive(true);
    a->enabled = false;
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"step b", "step c"}));
}

TEST_F(StepList, AComponentSwitchedDuringTheStepsRunsWhenItsTurnComes) {
    auto* first = engine::GameObject::Create("first")->AddComponent<Switcher>();
    auto* later = engine::GameObject::Create("later")->AddComponent<Stepper>();
    auto* last = engine::GameObject::Create("last")->AddComponent<Stepper>();
    last->enabled = false;
    first->off = later;
    first->on = last;
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"step first", "step last"}));
    calls.clear();
    first->off = first;  // switching itself off ends its steps from the next frame
    first->on = later;
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"step first", "step later", "step last", "step later", "step last"}));
}

}  // namespace
