#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/StepWorkFlag.h"
#include "engine/World.h"
#include "tests/support/EngineFixture.h"

namespace {

std::vector<std::string> calls;

// Steps while it has work, and leaves the step list once it has none; `wake` is given work in
// its step. Its flag is bound once, at set-up, as a piece binds its own.
class Worker : public engine::Component {
    GEMFALL_COMPONENT(Worker)
public:
    void SetUp() override { work.Bind({this}); }
    void FrameStep() override {
        calls.push_back("step " + name());
        if (wake) wake->work = true;
        wake = nullptr;
        if (work) {
            work = false;
            return;
        }
        engine::World::Current().RestStep(*this);
    }
    engine::StepWorkFlag work = true;
    Worker* wake = nullptr;
};

class RestingStep : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
        for (const char* name : {"a", "b", "c"})
            workers_.push_back(engine::GameObject::Create(name)->AddComponent<Worker>());
    }
    std::vector<std::string> Frame() {
        calls.clear();
        Step();
        return calls;
    }
    std::vector<Worker*> workers_;
};

using Calls = std::vector<std::string>;

TEST_F(RestingStep, AWokenComponentStepsAtItsPlaceAndInThisWalkOnlyWhenItsPlaceIsAhead) {
    EXPECT_EQ(Frame(), (Calls{"step a", "step b", "step c"}));  // the work each had
    EXPECT_EQ(Frame(), (Calls{"step a", "step b", "step c"}));  // none left: each rests
    EXPECT_EQ(Frame(), Calls{});

    workers_[2]->work = true;
    workers_[2]->wake = workers_[0];  // behind c: a waits for the next frame
    EXPECT_EQ(Frame(), (Calls{"step c"}));
    EXPECT_EQ(Frame(), (Calls{"step a", "step c"}));
    EXPECT_EQ(Frame(), (Calls{"step a"}));

    workers_[0]->work = true;
    workers_[0]->wake = workers_[2];  // ahead of a: c steps in the same walk, after b's place
    workers_[1]->work = true;
    EXPECT_EQ(Frame(), (Calls{"step a", "step b", "step c"}));
}

TEST_F(RestingStep, ARestingComponentStaysOutWhenShownAgainAndComesBackWhenGivenWork) {
    Step(2);
    engine::GameObject& b = workers_[1]->gameObject();
    b.SetActive(false);
    b.SetActive(true);
    workers_[1]->enabled = false;
    workers_[1]->enabled = true;
    EXPECT_EQ(Frame(), Calls{}) << "showing or enabling gives no work";

    b.SetActive(false);
    workers_[1]->work = true;
    EXPECT_EQ(Frame(), Calls{}) << "an inactive object does not step, with work or not";
    b.SetActive(true);
    EXPECT_EQ(Frame(), (Calls{"step b"}));

    // A copy starts in the list, and its flag wakes the copy, not the original.
    Step(2);
    auto* copy = engine::Instantiate(b)->GetComponent<Worker>();
    EXPECT_EQ(Frame(), (Calls{"step b(Clone)"}));
    copy->work = true;
    EXPECT_EQ(Frame(), (Calls{"step b(Clone)"}));
}

}  // namespace
