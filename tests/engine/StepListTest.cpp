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

}  // namespace
