/*
 * Checks which components tick in a frame, and in what order, as they are hidden, disabled,
 * rested, woken or shown. A Ticker registers with the world in SetUp and writes its object's name
 * to the shared record on each tick; Frames() gives the names to compare. The tests change the
 * state between frames, or let one Ticker switch another during the phase.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/FrameRecordFixture.h"

namespace {

// Ticks in the animation phase; can rest, or switch others while it ticks.
class Ticker : public engine::Component, public engine::Ticking {
    GEMFALL_COMPONENT(Ticker)
public:
    void SetUp() override { engine::World::Current().AddTicking(engine::TickPhase::Animation, *this); }
    // The name is recorded before anything is switched, so a component that rests itself still
    // counts in that frame.
    void Tick(float) override {
        FrameRecordFixture::Record().push_back(name());
        if (restNow) engine::World::Current().Rest(*this);
        if (hide) hide->SetActive(false);
        if (show) show->SetActive(true);
    }
    bool restNow = false;
    engine::GameObject* hide = nullptr;
    engine::GameObject* show = nullptr;
};

class TickList : public FrameRecordFixture {
protected:
    static Ticker* Make(const std::string& name) { return engine::GameObject::Create(name)->AddComponent<Ticker>(); }
};

TEST_F(TickList, ComponentsLeavingAndRejoiningTickInTheOrderTheyRegistered) {
    Ticker* a = Make("a");
    Ticker* b = Make("b");
    Ticker* c = Make("c");
    EXPECT_EQ(Frames(), (Names{"a", "b", "c"}));
    a->gameObject().SetActive(false);
    c->enabled = false;
    EXPECT_EQ(Frames(), (Names{"b"}));
    // They come back in reverse, c before a, yet tick as a, b, c: the place comes from
    // registration, not from the return.
    c->enabled = true;
    a->gameObject().SetActive(true);
    EXPECT_EQ(Frames(), (Names{"a", "b", "c"}));
    // Under an inactive parent, and after its parent shows again.
    engine::GameObject* parent = engine::GameObject::Create("parent");
    b->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Frames(), (Names{"a", "c"}));
    parent->SetActive(true);
    EXPECT_EQ(Frames(), (Names{"a", "b", "c"}));
}

TEST_F(TickList, AWakeWhileHiddenOrDisabledTicksOnlyOnceItShows) {
    Ticker* a = Make("a");
    Ticker* b = Make("b");
    b->restNow = true;
    EXPECT_EQ(Frames(), (Names{"a", "b"}));
    EXPECT_EQ(Frames(), (Names{"a"})) << "a resting component is left out";
    b->restNow = false;
    b->gameObject().SetActive(false);
    // The wake ends the rest but does not override the hidden object; b ticks only after
    // SetActive(true).
    engine::World::Current().Wake(*b);
    EXPECT_EQ(Frames(), (Names{"a"}));
    b->gameObject().SetActive(true);
    EXPECT_EQ(Frames(), (Names{"a", "b"}));
    // Hidden, then resting: showing it again does not bring it back until woken.
    b->gameObject().SetActive(false);
    engine::World::Current().Rest(*b);
    b->gameObject().SetActive(true);
    // The wake that follows does not bring a back while it is disabled, and b is shown but still
    // rests, so the frame is empty.
    a->enabled = false;
    engine::World::Current().Rest(*a);
    engine::World::Current().Wake(*a);
    EXPECT_EQ(Frames(), (Names{}));
    engine::World::Current().Wake(*b);
    a->enabled = true;
    EXPECT_EQ(Frames(), (Names{"a", "b"}));
}

TEST_F(TickList, AComponentShownDuringThePhaseTicksWhenItsTurnIsStillAhead) {
    Ticker* first = Make("first");
    Ticker* ahead = Make("ahead");
    Ticker* last = Make("last");
    ahead->gameObject().SetActive(false);
    first->show = &ahead->gameObject();
    // This one is hidden before its turn, so it already misses this frame, though it was active
    // when the phase began.
    first->hide = &last->gameObject();
    EXPECT_EQ(Frames(), (Names{"first", "ahead"}));
    first->show = nullptr;
    first->hide = nullptr;
    // Shown by one behind it: its turn has passed, it ticks from the next frame.
    last->gameObject().SetActive(true);
    first->gameObject().SetActive(false);
    last->show = &first->gameObject();
    EXPECT_EQ(Frames(), (Names{"ahead", "last"}));
    last->show = nullptr;
    EXPECT_EQ(Frames(), (Names{"first", "ahead", "last"}));
}

TEST_F(TickList, ComponentsOfAHiddenObjectRegisterWhenItFirstShowsAndTickInThatOrder) {
    // Inside the build the object is hidden before its component is set up; a set-up at
    // AddComponent would put "hidden" ahead of "shown" in the order.
    engine::World::Current().BeginBuild();
    engine::GameObject* hidden = engine::GameObject::Create("hidden");
    hidden->AddComponent<Ticker>();
    hidden->SetActive(false);
    engine::World::Current().EndBuild();
    Make("shown");
    EXPECT_EQ(Frames(), (Names{"shown"}));
    hidden->SetActive(true);
    EXPECT_EQ(Frames(), (Names{"shown", "hidden"})) << "registered at its first show, after the other";
}

}  // namespace
