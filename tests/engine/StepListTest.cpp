/*
 * Checks which components get a FrameStep in a frame and in what order. Small components write
 * "step" or "start" with their object's name into the record shared by FrameRecordFixture, and a
 * test compares the lines after some frames. Steps follow the order in which the objects were
 * made, also after a component was switched off and on again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/FrameRecordFixture.h"

namespace {

class Stepper : public engine::Component {
    GEMFALL_COMPONENT(Stepper)
public:
    void FrameStep() override { FrameRecordFixture::Record().push_back("step " + name()); }
};

// Steps through the base class's FrameStep without one of its own.
class InheritedStepper : public Stepper {
    GEMFALL_COMPONENT(InheritedStepper)
};

class Starter : public engine::Component {
    GEMFALL_COMPONENT(Starter)
public:
    void Start() override { FrameRecordFixture::Record().push_back("start " + name()); }
    void FrameStep() override { FrameRecordFixture::Record().push_back("step " + name()); }
};

// Has no FrameStep of its own, so it must leave no line in the record.
class Quiet : public engine::Component {
    GEMFALL_COMPONENT(Quiet)
};

// Switches other components in its own step.
class Switcher : public engine::Component {
    GEMFALL_COMPONENT(Switcher)
public:
    void FrameStep() override {
        FrameRecordFixture::Record().push_back("step " + name());
        // The component's own line is already written, so switching itself off does not lose this
        // step.
        if (off) off->enabled = false;
        if (on) on->enabled = true;
    }
    // Null means that nothing is switched. The pointers are not owned and must name living
    // components when the step runs.
    engine::Component* off = nullptr;
    engine::Component* on = nullptr;
};

using StepList = FrameRecordFixture;

TEST_F(StepList, InheritedFrameStepsRunAndAStartComesBeforeTheFirstStep) {
    engine::GameObject::Create("a")->AddComponent<InheritedStepper>();
    engine::GameObject::Create("b")->AddComponent<Starter>();
    engine::GameObject::Create("c")->AddComponent<Quiet>();
    // The start of b comes before the step of a, though a was made first: pending starts run ahead
    // of the frame's steps.
    EXPECT_EQ(Frames(2), (Names{"start b", "step a", "step b", "step a", "step b"}));
}

TEST_F(StepList, AStepperAddedToAQuietObjectStepsAndStopsWhenItsComponentGoes) {
    engine::GameObject* object = engine::GameObject::Create("q");
    object->AddComponent<Quiet>();
    Step();
    auto* stepper = object->AddComponent<Stepper>();
    Step(2);
    engine::Destroy(stepper);  // gone at the end of the next frame
    Step(2);
    // Two steps before the Destroy and one more in the frame at whose end the component goes.
    EXPECT_EQ(Record(), (Names{"step q", "step q", "step q"}));
    object->SetActive(false);
    object->AddComponent<Stepper>();
    Step();
    EXPECT_EQ(Record().size(), 3u) << "an inactive object does not step";
    object->SetActive(true);
    Step();
    EXPECT_EQ(Record().size(), 4u);
}

TEST_F(StepList, DisabledComponentsLeaveTheStepsAtOnceAndComeBackInTheirPlace) {
    auto* a = engine::GameObject::Create("a")->AddComponent<Stepper>();
    auto* b = engine::GameObject::Create("b")->AddComponent<Stepper>();
    engine::GameObject* holder = engine::GameObject::Create("c");
    auto* c = holder->AddComponent<Stepper>();
    b->enabled = false;
    EXPECT_EQ(Frames(), (Names{"step a", "step c"}));
    b->enabled = true;
    holder->SetActive(false);
    c->enabled = false;
    c->enabled = true;  // enabled on an inactive object: no step until it shows
    EXPECT_EQ(Frames(), (Names{"step a", "step b"}));
    holder->SetActive(true);
    a->enabled = false;
    EXPECT_EQ(Frames(), (Names{"step b", "step c"}));
}

TEST_F(StepList, AComponentSwitchedDuringTheStepsRunsWhenItsTurnComes) {
    auto* first = engine::GameObject::Create("first")->AddComponent<Switcher>();
    auto* later = engine::GameObject::Create("later")->AddComponent<Stepper>();
    auto* last = engine::GameObject::Create("last")->AddComponent<Stepper>();
    last->enabled = false;
    first->off = later;
    first->on = last;
    // The one named later was switched off before its turn and loses its step; last was switched
    // on before its turn and gets one in this very frame.
    EXPECT_EQ(Frames(), (Names{"step first", "step last"}));
    first->off = first;  // switching itself off ends its steps from the next frame
    first->on = later;
    // In the first of the two frames, first still steps, then takes itself out and lets later in;
    // the second frame has the other two alone.
    EXPECT_EQ(Frames(2), (Names{"step first", "step later", "step last", "step later", "step last"}));
}

}  // namespace
