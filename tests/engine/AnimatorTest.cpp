/*
 * Drives an Animator through whole frames and checks which state it reports, what pose it writes
 * and which clip events it sends. The fixture writes small clips to a folder and builds a
 * one-object scene from text; tests then call Play, set bools or speeds, step the world and read
 * the state info and the object's position. Play is a request that the animator takes up at its
 * own tick, so a Step must come between a change and the check of its effect. A probe beside the
 * animator records event calls, and a watcher ticking before or after it samples its time. Tests
 * that loop over cases reset the world and build again for each one.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "tests/support/ClipFolder.h"
#include "tests/support/ClipTintProbe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Plays a state from its frame step and notes what the animator reports right after.
class StatePlayProbe : public Component {
    GEMFALL_COMPONENT(StatePlayProbe)
public:
    // Makes Mark callable by name, which is how the clips' events reach it through method="Mark".
    static void Describe(TypeBuilder<StatePlayProbe>& type) { type.Method("Mark", &StatePlayProbe::Mark); }
    // Runs ahead of the animation phase of the same frame, so a Play made here is still pending
    // when the state is read two lines below. Needs an Animator on the same object, as Build
    // provides.
    void FrameStep() override {
        auto* animator = GetComponent<Animator>();
        if (!toPlay.empty()) animator->Play(toPlay);
        // Makes the request a single one; left set, it would restart the state from its beginning
        // at every frame.
        toPlay.clear();
        seen.push_back(animator->GetCurrentAnimatorStateInfo(0).IsName("Show") ? "Show" : "other");
    }
    // Called by clip events, so a Play made here comes from inside the animator's own tick. Unlike
    // toPlay, playOnMark stays set and plays again at each later mark.
    void Mark(const std::string& what) {
        marks.push_back(what);
        if (!playOnMark.empty()) GetComponent<Animator>()->Play(playOnMark);
    }
    std::string toPlay;
    std::string playOnMark;
    std::vector<std::string> seen;
    std::vector<std::string> marks;
};

// Ticks in the animation phase around an animator: reads the animator's time at its tick and, at
// the frames given, hides or shows the animator's object or sets its speed.
class WaitWatcher : public Component, public Ticking {
    GEMFALL_COMPONENT(WaitWatcher)
public:
    static void Describe(TypeBuilder<WaitWatcher>& /*type*/) {}
    // Both watchers and the animator tick in the same phase, so their order within it decides
    // whether a reading or a change falls before or after the animator's turn.
    void SetUp() override { World::Current().AddTicking(TickPhase::Animation, *this); }
    void Tick(float deltaTime) override {
        // Counts from 1, since it goes up before the comparisons below; the default of -1 for the
        // frame fields therefore matches no frame.
        ++frame;
        deltas.push_back(deltaTime);
        // The reading comes before this watcher's own changes, and the expected values in the test
        // that uses it follow the same order.
        if (reads) seen.push_back(target->GetCurrentAnimatorStateInfo(0).normalizedTime);
        if (frame == hideAt) target->gameObject().SetActive(false);
        if (frame == showAt) target->gameObject().SetActive(true);
        if (frame == speedAt) target->speed = speed;
    }
    // Must be set after the scene is built and before the first frame, because Tick goes through
    // it as soon as reads is on.
    Animator* target = nullptr;
    int frame = 0, hideAt = -1, showAt = -1, speedAt = -1;
    float speed = 1;
    bool reads = true;
    std::vector<float> deltas, seen;
};

class AnimatorStates : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The three clips can be told apart by the x they leave: idle has no curve and leaves it
        // alone, show runs it from 0 to 10 in half a second (x = 20 * seconds), and shown holds it
        // at 20.
        clips_.Write("idle", R"(<clip length="1" wrap="loop"><event time="0.5" method="Mark" string="idle"/></clip>)");
        clips_.Write("show", R"(<clip length="0.5">
            <curve property="position.x"><key time="0" value="0"/><key time="0.5" value="10"/></curve>
            <event time="0.5" method="Mark" string="shown"/></clip>)");
        clips_.Write("shown", R"(<clip length="1" wrap="loop">
            <curve property="position.x"><key time="0" value="20"/></curve></clip>)");
    }
    // Takes states as "Name=clip" entries parted by semicolons. After the clip, "@2" sets a speed,
    // ">Next" a state to go to when the clip has run, and "?Flag>Next" or "?!Flag>Next" one to go
    // to when a bool is set or unset. The text goes unescaped into an XML attribute, so it can't
    // hold quotes, "<" or "&". Refreshes object_ and probe_, which a world reset leaves pointing
    // at objects that are gone.
    Animator* Build(const std::string& states) {
        SceneLoader::BuildFromText("<scene><object name=\"figure\"><StatePlayProbe/><Animator states=\"" + states +
                                       "\"/></object></scene>",
                                   "test");
        object_ = GameObject::Find("figure");
        probe_ = object_->GetComponent<StatePlayProbe>();
        return object_->GetComponent<Animator>();
    }
    float X() const { return object_->transform().localPosition.x; }

    ClipFolder clips_;
    GameObject* object_ = nullptr;
    StatePlayProbe* probe_ = nullptr;
};

constexpr const char* kPopup = "Idle=idle;Show=show>Shown;Shown=shown";

TEST_F(AnimatorStates, CurrentStateChangesOnlyAtTheNextTick) {
    Animator* animator = Build(kPopup);
    // The first state in the list is current straight after the build, before any tick.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step();
    probe_->toPlay = "Show";
    Step(2);
    // The middle entry is the frame that called Play: the probe read the state right after and
    // still saw the old one. The switch came in that frame's animation phase, so the third frame
    // sees Show.
    EXPECT_EQ(probe_->seen, (std::vector<std::string>{"other", "other", "Show"}));
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Show"));
    EXPECT_FALSE(info.IsName("Idle"));
    // The tick that takes up the Play shows the state at time 0 and the next adds 1/60 s. Over a
    // length of 0.5 s that is 2/60.
    EXPECT_NEAR(info.normalizedTime, 2.0f / 60, 1e-4);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // A direct call is not seen either until the animator's tick.
    animator->Play("Idle");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
}

TEST_F(AnimatorStates, StateMovesOnByItselfWhenItsClipHasRun) {
    Animator* animator = Build(kPopup);
    animator->Play("Show");
    // The first tick starts Show at 0, so 20 ticks bring it to 19/60 s, short of its 0.5 s. The 15
    // after that bring the total to 34/60 s, past the end.
    Step(20);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    Step(15);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(X(), 20);
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"shown"});
    // A looping state counts its loops in the normalised time.
    Step(90);
    // Of 125 ticks the first starts Show and 30 run it to its end, which leaves 94 for Shown. With
    // a length of 1 s that reads as 94/60, not wrapped at 1; the tolerance allows about three
    // frames.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 94.0f / 60, 0.05f);
}

TEST_F(AnimatorStates, PlayAtANormalisedTimeShowsThatPose) {
    Animator* animator = Build("Idle=idle;Show=show");
    // The last argument is the normalised start time: 1 is the clip's end, where x is 10. Playing
    // the same state again without it restarts from 0 rather than being ignored as already
    // current.
    animator->Play("Show", 0, 1);
    Step();
    EXPECT_FLOAT_EQ(X(), 10);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
    animator->Play("Show");
    Step();
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimatorStates, BoolParametersMoveBetweenStates) {
    // The two conditions are opposites, so exactly one state fits each value of the bool and the
    // animator can't bounce between them while it stays unchanged.
    Animator* animator = Build("Idle=idle?Stunned>Stun;Stun=shown?!Stunned>Idle");
    Step(3);
    EXPECT_FALSE(animator->GetBool("Stunned"));
    animator->SetBool("Stunned", true);
    EXPECT_TRUE(animator->GetBool("Stunned"));
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stun"));
    Step(5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stun"));
    animator->SetBool("Stunned", false);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// A playing state sends each of its events once a pass: a looping one once a loop, the one at the
// start too, at any speed, and one that plays once a single time, the one at its end too.
TEST_F(AnimatorStates, APlayingStateSendsEachEventOnceAPass) {
    const char* events = R"(<event time="0" method="Mark" string="start"/>
        <event time="0.25" method="Mark" string="quarter"/>
        <event time="0.75" method="Mark" string="late"/>
        <event time="1" method="Mark" string="end"/></clip>)";
    clips_.Write("ticker", std::string(R"(<clip length="1" wrap="loop">)") + events);
    clips_.Write("once", std::string(R"(<clip length="1">)") + events);
    struct Case {
        const char* states;
        int frames;              // 2.4 s of clip time
        std::vector<long> sent;  // start, quarter, late, end
    };
    // Frames times speed over 60 gives 2.4 s in each row, e.g. 72 * 2 / 60. A looping clip then
    // passes start at 0, 1 and 2, quarter at 0.25, 1.25 and 2.25, late at 0.75 and 1.75, and end
    // at 1 and 2, hence 3, 3, 2, 2.
    const Case cases[] = {
        {"Loop=ticker", 144, {3, 3, 2, 2}},
        {"Loop=ticker@2", 72, {3, 3, 2, 2}},
        {"Loop=ticker@0.5", 288, {3, 3, 2, 2}},
        {"Once=once", 144, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.states);
        // A fresh world gives each case a new probe with no marks; otherwise the counts would add
        // up across cases.
        World::Current().Reset();
        Build(c.states);
        Step(c.frames);
        std::vector<long> sent;
        for (const char* mark : {"start", "quarter", "late", "end"})
            sent.push_back(std::count(probe_->marks.begin(), probe_->marks.end(), mark));
        EXPECT_EQ(sent, c.sent);
    }
}

TEST_F(AnimatorStates, SpeedScalesAndZeroFreezes) {
    Animator* animator = Build("Show=show@2");
    Step(15);
    EXPECT_NEAR(X(), 10, 1e-3);  // twice as fast: done in a quarter second
    animator->Play("Show");
    // One tick to start and five at double speed reach about 0.167 s, so the clip is frozen in
    // mid-move with x near 3.3, where any drift would show.
    Step(6);
    animator->speed = 0;
    const float held = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    const float x = X();
    Step(30);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, held);
    EXPECT_FLOAT_EQ(X(), x);
    // The single mark is from the first run, which reached the event at 0.5 s. The second was
    // frozen before it.
    EXPECT_EQ(probe_->marks.size(), 1u);
}

TEST_F(AnimatorStates, AStateAtItsEndKeepsWritingItsPoseAndCountingItsTime) {
    Animator* animator = Build("Show=show?Go>Shown;Shown=shown");
    Step(40);
    EXPECT_FLOAT_EQ(X(), 10);
    object_->transform().localPosition.x = 3;
    Step();
    EXPECT_FLOAT_EQ(X(), 10) << "the last pose is written over what moved the object";
    float elapsed = 0;
    // Adds up 41 frames one at a time because the check below is for exact equality, and a single
    // 41 / 60 could round differently. The time goes on counting past the clip's length although
    // the pose stays at the end.
    for (int frame = 0; frame < 41; ++frame) elapsed = std::max(elapsed + 1.0f / 60, 0.0f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, elapsed / 0.5f);
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"shown"});
    // Backwards it leaves the end, and a bool set moves it on.
    animator->speed = -1;
    // Going backwards starts from the clip's end at 0.5 s, not from the 41/60 s counted so far:
    // 0.5 - 15/60 = 0.25 s, where x is 5. The next 30 frames would go below 0, and the pose stops
    // at the start.
    Step(15);
    EXPECT_NEAR(X(), 5, 1e-3);
    Step(30);
    EXPECT_FLOAT_EQ(X(), 0);
    animator->speed = 1;
    animator->SetBool("Go", true);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(X(), 20);
}

// Whatever changes what a held pose drives, the next tick writes the pose over it again.
TEST_F(AnimatorStates, AHeldPoseIsWrittenAgainOverAnyChangeToWhatItDrives) {
    // Covers a curve on the object's transform, two on a component and one on a child found by
    // path, each with an end value that the changes below disturb.
    clips_.Write("lit", R"(<clip length="0.5" wrap="clampforever">
        <curve property="position.x"><key time="0" value="0"/><key time="0.5" value="10"/></curve>
        <curve property="color.a"><key time="0" value="1"/><key time="0.5" value="0.2"/></curve>
        <curve property="enabled"><key time="0" value="1"/></curve>
        <curve path="lamp" property="scale.x"><key time="0" value="1"/><key time="0.5" value="2"/></curve></clip>)");
    struct Case {
        const char* what;
        void (*change)(GameObject& figure, ClipTintProbe& tint);
    };
    const Case cases[] = {
        {"moved", [](GameObject& figure, ClipTintProbe&) { figure.transform().localPosition.x = 3; }},
        {"tinted", [](GameObject&, ClipTintProbe& tint) { tint.tint.a = 1; }},
        {"switched off", [](GameObject&, ClipTintProbe& tint) { tint.enabled = false; }},
        {"child scaled", [](GameObject& figure, ClipTintProbe&) { figure.transform().Find("lamp")->localScale.x = 5; }},
        {"child replaced",
         [](GameObject& figure, ClipTintProbe&) {
             // The new child has the same name but is another object, so the pose reaches it only
             // if the path is resolved again rather than kept from the first lookup.
             Destroy(&figure.transform().Find("lamp")->gameObject());
             GameObject::Create("lamp", &figure);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Current().Reset();
        Animator* animator = Build("Lit=lit");
        // Added before the first step, so that the curves on the lamp and the tint have their
        // targets from the first sample on.
        GameObject::Create("lamp", object_);
        auto* tint = object_->AddComponent<ClipTintProbe>();
        Step(40);
        c.change(*object_, *tint);
        Step(2);
        EXPECT_FLOAT_EQ(X(), 10);
        EXPECT_FLOAT_EQ(tint->tint.a, 0.2f);
        EXPECT_TRUE(tint->enabled);
        Transform* lamp = object_->transform().Find("lamp");
        ASSERT_NE(lamp, nullptr);
        EXPECT_FLOAT_EQ(lamp->localScale.x, 2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Lit"));
    }
}

// A state played by an event at the end of a clip starts at the next tick, though the clip holds there.
TEST_F(AnimatorStates, AStatePlayedByAnEventAtTheEndStartsAtTheNextTick) {
    // Show has no ">" part and wouldn't leave by itself, so reaching Shown proves that the Play
    // made during the event was kept. The shown clip has no events, which is why one mark is
    // expected.
    Animator* animator = Build("Show=show;Shown=shown");
    probe_->playOnMark = "Shown";
    Step(40);
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"shown"});
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(X(), 20);
}

// A colour holder added to an object after its held pose was sampled takes the pose at the next tick.
TEST_F(AnimatorStates, AHeldPoseReachesAColourHolderAddedLater) {
    struct Case {
        const char* clip;
        const char* curve;
        bool (*posed)(const ClipTintProbe& holder);
    };
    const Case cases[] = {
        {"fade", R"(<curve property="color.a"><key time="0" value="1"/><key time="0.5" value="0.2"/></curve>)",
         [](const ClipTintProbe& holder) { return std::abs(holder.tint.a - 0.2f) < 1e-6f; }},
        {"switchoff", R"(<curve property="enabled" interpolation="step"><key time="0" value="0"/></curve>)",
         [](const ClipTintProbe& holder) { return !holder.enabled; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        World::Current().Reset();
        clips_.Write(c.clip, std::string(R"(<clip length="0.5" wrap="clampforever">)") + c.curve + "</clip>");
        Build(std::string("Held=") + c.clip);
        // By now the clip has been at its end for several frames with no holder to write to. One
        // more step must find the newcomer.
        Step(40);
        auto* holder = object_->AddComponent<ClipTintProbe>();
        Step();
        EXPECT_TRUE(c.posed(*holder));
    }
}

// A copy of an animator that holds a pose writes it over its own object, also once the original is gone.
TEST_F(AnimatorStates, ACopyOfAHeldAnimatorHoldsThePoseOnItsOwnObject) {
    clips_.Write("lit", R"(<clip length="0.5" wrap="clampforever">
        <curve property="position.x"><key time="0" value="0"/><key time="0.5" value="10"/></curve></clip>)");
    Build("Lit=lit");
    Step(40);
    GameObject* copy = Instantiate(*object_, nullptr);
    copy->transform().localPosition.x = 3;
    Step();
    EXPECT_FLOAT_EQ(copy->transform().localPosition.x, 10);
    // From here on the checks read the copy directly, because X() goes through object_, whose
    // object is destroyed.
    Destroy(object_);
    Step(2);
    copy->transform().localPosition.x = 4;
    Step();
    EXPECT_FLOAT_EQ(copy->transform().localPosition.x, 10);
}

// A state held at its end rests between ticks, but a Play or a new list of states takes it
// elsewhere at the next one.
TEST_F(AnimatorStates, AHeldStateLeavesItsRestForAPlayOrANewListOfStates) {
    Animator* animator = Build("Show=show;Shown=shown");
    Step(40);
    ASSERT_FLOAT_EQ(X(), 10);
    animator->Play("Shown");
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(X(), 20);
    animator->Play("Show");
    Step(40);
    ASSERT_FLOAT_EQ(X(), 10);
    // Assigning the public list is enough; no call tells the animator about it. The old x of 10
    // and the new 20 make the change visible in the pose as well.
    animator->states = {"Other=shown"};
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other")) << "a new list starts its first state";
    EXPECT_FLOAT_EQ(X(), 20);
}

TEST_F(AnimatorStates, AStillStateKeepsItsTimeAndMovesOnWhenItHasRun) {
    clips_.Write("wait", R"(<clip length="0.5"></clip>)");
    Animator* animator = Build("Wait=wait>Shown;Shown=shown");
    object_->transform().localPosition.x = 7;
    // 16 frames are 0.267 s, a normalised 0.533 and so within the tolerance. After 16 more the 0.5
    // s are over and the state moves on, though the clip has no curves or events to sample.
    Step(16);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wait"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(X(), 7) << "a clip with nothing in it poses nothing";
    Step(16);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(X(), 20);
}

// A still state that neither moves on nor waits on a bool only counts its time, at the speeds in
// force frame by frame, until a Play or a new list of states takes it elsewhere.
TEST_F(AnimatorStates, AWaitingStateCountsItsTimeUntilPlayedOrGivenNewStates) {
    clips_.Write("wait", R"(<clip length="0.5"></clip>)");
    Animator* animator = Build("Wait=wait@2;Show=show");
    Step(3);
    // Normalised time back to seconds. Multiplying by 0.5 undoes the division by 0.5 without
    // rounding, so the exact comparisons below can start from it.
    float elapsed = animator->GetCurrentAnimatorStateInfo(0).normalizedTime * 0.5f;
    // Changes speed while the state waits, without a Play. At -4 the time falls by 8/60 s a frame
    // from about 0.35 s and is held at 0 from the third frame, and 3 then counts up from 0 rather
    // than from a negative time.
    for (const float speed : {1.0f, 0.0f, 0.5f, -4.0f, 3.0f}) {
        animator->speed = speed;
        for (int frame = 0; frame < 5; ++frame) {
            Step();
            // Repeats the count frame by frame in float, the animator's speed times the state's
            // own 2, since the result is compared exactly.
            elapsed = std::max(elapsed + 1.0f / 60.0f * speed * 2, 0.0f);
            ASSERT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, elapsed / 0.5f) << speed;
        }
    }
    animator->speed = 1;
    animator->Play("Show");
    Step(40);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show"));
    EXPECT_FLOAT_EQ(X(), 10);
    animator->Play("Wait");
    Step(5);
    animator->states = {"Other=show"};
    Step(40);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other")) << "a new list starts its first state";
    EXPECT_FLOAT_EQ(X(), 10);
}

// A waiting state's time reads, frame by frame, as ticks at its place in the animation phase
// would have counted it: read by a member ticking before it and by one after it, while something
// ticking on either side hides and shows it or changes its speed, and while the frame time changes.
TEST_F(AnimatorStates, AWaitingStatesTimeReadsAsItsTicksWouldHaveCountedIt) {
    struct Case {
        const char* what;
        bool byTheEarlierOne;
        int hideAt, showAt, speedAt;
        float speed;
        bool varyingFrameTime;
        bool readEachFrame = true;
    };
    const Case cases[] = {
        {"only read", true, -1, -1, -1, 1, false},
        {"hidden and shown before its turn", true, 4, 9, -1, 1, false},
        {"hidden and shown after its turn", false, 4, 9, -1, 1, false},
        {"slowed before its turn", true, -1, -1, 6, 0.5f, false},
        {"turned back after its turn", false, -1, -1, 6, -1.5f, false},
        {"frame time changing", true, 5, 8, 3, 3, true},
        {"frame time changing, read at the end", false, 5, 8, 3, 3, true, false},
    };
    clips_.Write("wait", R"(<clip length="0.5"></clip>)");
    for (const Case& test : cases) {
        World::Current().Reset();
        // The order of the objects sets the order of ticks: early, then the animator, then late.
        // The expected values rely on the animator keeping that place after it has been hidden and
        // shown.
        SceneLoader::BuildFromText(R"(<scene><object name="early"><WaitWatcher/></object>
            <object name="figure"><Animator states="Wait=wait@2;Show=show"/></object>
            <object name="late"><WaitWatcher/></object></scene>)",
                                   "test");
        auto* animator = GameObject::Find("figure")->GetComponent<Animator>();
        auto* early = GameObject::Find("early")->GetComponent<WaitWatcher>();
        auto* late = GameObject::Find("late")->GetComponent<WaitWatcher>();
        // A change by the early watcher counts in the same frame, one by the late watcher from the
        // next. Hidden at 4 and shown at 9, the animator misses frames 4 to 8 in the first case
        // and 5 to 9 in the second.
        WaitWatcher& actor = test.byTheEarlierOne ? *early : *late;
        early->target = late->target = animator;
        actor.hideAt = test.hideAt;
        actor.showAt = test.showAt;
        actor.speedAt = test.speedAt;
        actor.speed = test.speed;
        early->reads = late->reads = test.readEachFrame;
        constexpr int kFrames = 14;
        // The varying frame times repeat as 1/30, 1/45 and 1/60 s, so multiplying the latest one
        // by a number of frames would give a wrong time.
        for (int frame = 0; frame < kFrames; ++frame)
            World::Current().RunFrame(
                test.varyingFrameTime ? 1.0f / static_cast<float>(30 + 15 * (frame % 3)) : 1.0f / 60, {});
        // The same frames counted tick by tick.
        float elapsed = 0, speed = 1;
        bool shown = true;
        // Mirrors the changes made in WaitWatcher::Tick on the model's own variables, with the
        // same frame numbers counted from 1.
        const auto act = [&](int frame) {
            if (frame == test.hideAt) shown = false;
            if (frame == test.showAt) shown = true;
            if (frame == test.speedAt) speed = test.speed;
        };
        // Stops the test before the loop below indexes into readings that aren't there.
        ASSERT_EQ(early->seen.size(), test.readEachFrame ? static_cast<size_t>(kFrames) : 0) << test.what;
        for (int frame = 1; frame <= kFrames; ++frame) {
            const auto at = static_cast<size_t>(frame - 1);
            if (test.readEachFrame) {
                EXPECT_EQ(early->seen[at], elapsed / 0.5f) << test.what << ", frame " << frame << ", read before it";
            }
            if (test.byTheEarlierOne) act(frame);
            // Uses the frame time the early watcher was handed. That watcher is never hidden, so
            // it has one for each frame, also for those the animator misses.
            if (shown) elapsed = std::max(elapsed + early->deltas[at] * speed * 2, 0.0f);
            if (test.readEachFrame) {
                EXPECT_EQ(late->seen[at], elapsed / 0.5f) << test.what << ", frame " << frame << ", read after it";
            }
            if (!test.byTheEarlierOne) act(frame);
        }
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, elapsed / 0.5f) << test.what;
        animator->Play("Show");
        Step(2);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Show")) << test.what << ": a Play wakes it";
    }
}

TEST_F(AnimatorStates, ACopyOfAWaitingAnimatorTakesTheTimeItHasCounted) {
    clips_.Write("wait", R"(<clip length="0.5"></clip>)");
    Animator* animator = Build("Wait=wait@2;Show=show");
    Step(20);
    GameObject* copy = Instantiate(*object_, nullptr);
    auto* copied = copy->GetComponent<Animator>();
    // The copy must start from the time counted so far, 20 * 2 / 60 s or a normalised 1.33, and
    // not from 0. Seven frames later both should still agree exactly, near 1.8.
    EXPECT_EQ(copied->GetCurrentAnimatorStateInfo(0).normalizedTime,
              animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    Step(7);
    EXPECT_EQ(copied->GetCurrentAnimatorStateInfo(0).normalizedTime,
              animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    EXPECT_GT(copied->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorStates, AnAnimatorBuiltHiddenStartsItsFirstStateWhenShown) {
    SceneLoader::BuildFromText(R"(<scene><object name="holder" active="false">
        <object name="figure"><Animator states="Shown=shown;Show=show"/></object></object></scene>)",
                               "test");
    // The holder is inactive at this point, so it is looked up with FindAny; figure is looked up
    // after it has been shown.
    GameObject* holder = World::Current().FindAny("holder");
    ASSERT_NE(holder, nullptr);
    Step(30);
    holder->SetActive(true);
    object_ = GameObject::Find("figure");
    auto* animator = object_->GetComponent<Animator>();
    // Checked before any step: showing the object is enough to make the first state current, while
    // its pose is written at the tick that follows.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0) << "no time passes while hidden";
    Step();
    EXPECT_FLOAT_EQ(X(), 20);
}

TEST_F(AnimatorStates, BadStatesAndUnknownNamesAreLogged) {
    // Three faults in one list: a next state that doesn't exist, an entry without "=", and a speed
    // that isn't a number. Each is logged, and the animator still runs Idle.
    Animator* animator = Build("Idle=idle>Nowhere;broken;Show=show@fast");
    EXPECT_TRUE(Log::Contains("bad state \"broken\""));
    EXPECT_TRUE(Log::Contains("leads to unknown state Nowhere"));
    EXPECT_TRUE(Log::Contains("bad speed"));
    animator->Play("Missing");
    EXPECT_TRUE(Log::Contains("has no state Missing"));
    // The refused Play leaves nothing pending, so Idle is still current after further ticks.
    Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace

// The scene texts above name both types as elements, so they are registered here.
GEMFALL_REGISTER_COMPONENT(StatePlayProbe);
GEMFALL_REGISTER_COMPONENT(WaitWatcher);
