/*
 * Exercises clip playback from the XML text of a clip to its effect on game objects. Tests write
 * clips into a temporary folder, then either play them through an Animation and step the world, or
 * sample a clip directly at chosen times. Results are read from transforms, from a tint probe that
 * stands for a renderer, and from the list of events a probe component received. Loaded clips are
 * kept by name, so a test that rewrites a file must forget the loaded ones before loading it
 * again. Frame counts rest on 60 steps to a second: Step(30) is half of a one-second clip.
 */
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "tests/support/ClipFolder.h"
#include "tests/support/ClipTintProbe.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records the animation events it receives.
class ClipEventProbe : public Component {
    GEMFALL_COMPONENT(ClipEventProbe)
public:
    // The names given here are the ones a clip's event may use as its method. The parameter type
    // goes with the event's attribute: string for Mark, int for Count, float for Scale. PlayClip
    // and StopClip let an event change what its own Animation plays in the middle of a tick.
    static void Describe(TypeBuilder<ClipEventProbe>& type) {
        type.Method("Mark", &ClipEventProbe::Mark)
            .Method("Freeze", &ClipEventProbe::Freeze)
            .Method("Count", &ClipEventProbe::Count)
            .Method("Scale", &ClipEventProbe::Scale)
            .Method("PlayClip", &ClipEventProbe::PlayClip)
            .Method("StopClip", &ClipEventProbe::StopClip);
    }
    void Mark(const std::string& what) { marks.push_back(what); }
    void Count(int n) { marks.push_back("count " + std::to_string(n)); }
    // std::to_string writes a float with six decimals, so 1.5 is recorded as "scale 1.500000".
    void Scale(float f) { marks.push_back("scale " + std::to_string(f)); }
    // Holds the clip where the event stands.
    void Freeze(const std::string& clip) { GetComponent<Animation>()->State(clip)->speed = 0; }
    // The Animation is looked up at the time of the call, so it may be added to the object after
    // the probe.
    void PlayClip(const std::string& clip) { GetComponent<Animation>()->Play(clip); }
    void StopClip(const std::string& clip) { GetComponent<Animation>()->Stop(clip); }
    // Kept in order of arrival with repeats, so comparing the whole list also catches an event
    // that fires twice or out of turn.
    std::vector<std::string> marks;
};

// Over its one second x is ten times the time, so X() reads directly as progress. The length is
// the first "1" in quotes, which is what the tests that turn it into "2" rely on.
constexpr const char* kSlide = R"(<clip length="1">
  <curve property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve>
</clip>)";

// Shared ground for the playback tests. object_ and probe_ follow the latest call of Animated, so
// a test that makes several animated objects sees only the newest through them.
class AnimationClips : public EngineFixture {
protected:
    // An object with an Animation (no default clip) and an event probe.
    Animation* Animated(const char* name = "animated") {
        object_ = GameObject::Create(name);
        probe_ = object_->AddComponent<ClipEventProbe>();
        return object_->AddComponent<Animation>();
    }
    // Needs an earlier call of Animated, since object_ is null until then.
    float X() const { return object_->transform().localPosition.x; }
    static void ExpectVector(const Vector3& actual, const Vector3& expected) {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }
    // Built hidden with the list given, then shown: its clips are loaded at SetUp.
    static Animation* Shown(const char* name, const ClipNames& list) {
        // Leaves object_ and probe_ alone, so X() does not follow an object made here; tests read
        // its transform through the returned Animation.
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        auto* animation = object->AddComponent<Animation>();
        animation->clips = list;
        object->SetActive(true);
        return animation;
    }

    // A clip written here takes the place of a shipped one of the same name for as long as this
    // folder is on the search path.
    ClipFolder clips_;
    GameObject* object_ = nullptr;
    ClipEventProbe* probe_ = nullptr;
};

// startNormalized is a fraction of the clip's length, 0 for the start and 1 for the end; frames is
// how long the clip runs before the marks are compared.
struct CrossingCase {
    const char* wrap;
    float speed;
    float startNormalized;
    int frames;
    std::vector<std::string> expected;
};

TEST_F(AnimationClips, EventsFireOncePerCrossingInEitherDirection) {
    // The looping case runs 140 frames, 2.33 seconds: two full passes, then a third as far as
    // 0.33, which adds a and b. The ping-pong case takes as long but turns back at 1, so d fires
    // once at the turn, c, b and a follow on the way down, and b comes again on the way up. At
    // half speed 70 frames reach only 0.58, past c but short of d.
    const CrossingCase cases[] = {
        {"once", 1, 0, 70, {"a", "b", "c", "d"}},
        {"once", -1, 1, 70, {"d", "c", "b", "a"}},
        {"loop", 1, 0, 140, {"a", "b", "c", "d", "a", "b", "c", "d", "a", "b"}},
        {"loop", -1, 1, 80, {"d", "c", "b", "a", "d"}},
        {"pingpong", 1, 0, 140, {"a", "b", "c", "d", "c", "b", "a", "b"}},
        {"once", 0.5f, 0, 70, {"a", "b", "c"}},
    };
    for (const CrossingCase& c : cases) {
        SCOPED_TRACE(std::string(c.wrap) + " at speed " + std::to_string(c.speed));
        // Clears away the object of the previous case. The loaded clips must be forgotten too,
        // since each case writes its own wrap mode under the same name "marks".
        World::Current().Reset();
        AnimationClip::ForgetLoaded();
        clips_.Write("marks", std::string(R"(<clip length="1" wrap=")") + c.wrap + R"(">
            <event time="0" method="Mark" string="a"/> <event time="0.25" method="Mark" string="b"/>
            <event time="0.5" method="Mark" string="c"/> <event time="1" method="Mark" string="d"/>
          </clip>)");
        Animation* animation = Animated();
        // Asking for the state by name loads the clip, so speed and start time can be set before
        // Play, which keeps them.
        AnimationState& state = (*animation)["marks"];
        state.speed = c.speed;
        state.SetNormalizedTime(c.startNormalized);
        ASSERT_TRUE(animation->Play("marks"));
        Step(c.frames);
        EXPECT_EQ(probe_->marks, c.expected);
    }
}

// The events dump lists each event raised once, by the object that raised it, whether or not a
// component answers it; a fresh run forgets them.
TEST_F(AnimationClips, RaisedEventsAreListedOnceByTheirObject) {
    clips_.Write("raised", R"(<clip length="0.5" wrap="loop">
        <event time="0.25" method="Mark" string="a"/> <event time="0.5" method="Unanswered"/></clip>)");
    // Recording has to be switched on before the clip plays.
    AnimationClip::RecordRaised();
    ASSERT_TRUE(Animated("raiser")->Play("raised"));
    // No event has been reached yet: playing alone does not list what the clip contains.
    EXPECT_EQ(AnimationClip::RaisedEvents(), "");
    // 80 frames are 1.33 seconds of a half-second loop, so Mark is passed at 0.25, 0.75 and 1.25
    // and Unanswered at 0.5 and 1.
    Step(80);
    // Shows that Mark really was raised more than once, without which the single line below would
    // prove nothing.
    EXPECT_GT(probe_->marks.size(), 1u);
    EXPECT_EQ(AnimationClip::RaisedEvents(), "raiser | Mark\nraiser | Unanswered\n");
    AnimationClip::ForgetRaised();
    EXPECT_EQ(AnimationClip::RaisedEvents(), "");
}

TEST_F(AnimationClips, SpeedZeroHoldsTimeAndPoseWhilePlaying) {
    clips_.Write("slide", kSlide);
    Animation* animation = Animated();
    AnimationState& state = (*animation)["slide"];
    // With speed 0 the clip still counts as playing and its pose is still applied: half of the
    // slide puts x at 5 and ten frames do not move it.
    state.speed = 0;
    state.SetNormalizedTime(0.5f);
    animation->Play("slide");
    Step(10);
    EXPECT_TRUE(animation->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(state.normalizedTime(), 0.5f);
    EXPECT_FLOAT_EQ(state.time(), 0.5f);
    EXPECT_FLOAT_EQ(X(), 5);
    // Play again at another held time: the time set is kept, and the pose follows it.
    state.SetNormalizedTime(0.25f);
    animation->Play("slide");
    Step();
    EXPECT_FLOAT_EQ(X(), 2.5f);
    state.speed = 1;
    // From 0.25 there are 0.75 seconds left, 45 frames, so 50 are enough to finish.
    Step(50);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(AnimationClips, AnEventCanHoldItsClipWithoutFiringAgain) {
    // Both events stand at the same time with Freeze first, so the test also shows that stopping
    // the clock does not swallow the event after it.
    clips_.Write("hint", R"(<clip length="1">
        <curve property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve>
        <event time="0.5" method="Freeze" string="hint"/> <event time="0.5" method="Mark" string="half"/>
      </clip>)");
    Animation* animation = Animated();
    animation->Play("hint");
    // Long enough for the whole clip, had the event not stopped it halfway.
    Step(60);
    const float held = (*animation)["hint"].normalizedTime();
    // The frame that crosses the event may land a little beyond it, so the held time is allowed
    // one and a half frames of slack.
    EXPECT_NEAR(held, 0.5f, 1.5f / 60);
    EXPECT_TRUE(animation->IsPlaying("hint"));
    (*animation)["hint"].speed = 1;
    // The remaining half takes about 30 frames. Starting again from the held time must not cross
    // the event a second time, so "half" stays the only mark.
    Step(60);
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"half"});
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(AnimationClips, FinishedClipKeepsLastPoseAndPlaysAgainFromItsStart) {
    clips_.Write("slide", kSlide);
    Animation* animation = Animated();
    animation->Play("slide");
    Step(30);
    EXPECT_NEAR(X(), 5, 0.2);
    // Play of a clip already playing does not rewind it.
    animation->Play("slide");
    // 30 and 40 frames make 70, past the end at 60. Had the second Play rewound the clip, it would
    // still be running at frame 40.
    Step(40);
    EXPECT_FALSE(animation->IsPlaying("slide"));
    EXPECT_FLOAT_EQ(X(), 10);
    // Time goes back to 0 at the end while the object stays at the last pose, which is why the
    // next Play begins at the start.
    EXPECT_FLOAT_EQ((*animation)["slide"].time(), 0);
    animation->Play("slide");
    Step(1);
    EXPECT_NEAR(X(), 10.0f / 60, 1e-4);
}

TEST_F(AnimationClips, BackwardsFromTheEndReturnsToTheStartPose) {
    clips_.Write("slide", kSlide);
    Animation* animation = Animated();
    AnimationState& state = (*animation)["slide"];
    state.speed = -1;
    // Puts the clip at its end, so that 30 frames at speed -1 bring it to the middle and the next
    // 40 carry it past its start.
    state.SetTime(state.length());
    animation->Play("slide");
    Step(30);
    EXPECT_NEAR(state.normalizedTime(), 0.5f, 0.02f);
    Step(40);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(AnimationClips, PlayStopsOnlyTheClipsOfItsLayer) {
    clips_.Write("one", kSlide);
    clips_.Write("two", kSlide);
    clips_.Write("three", kSlide);
    Animation* animation = Animated();
    animation->Play("one");
    (*animation)["three"].layer = 1;
    // This clip sits on layer 1, so it neither stops "one" nor is stopped when "two" starts on
    // layer 0.
    animation->Play("three");
    animation->Play("two");
    EXPECT_FALSE(animation->IsPlaying("one"));
    EXPECT_TRUE(animation->IsPlaying("two"));
    EXPECT_TRUE(animation->IsPlaying("three"));
    animation->Stop("three");
    EXPECT_FALSE(animation->IsPlaying("three"));
    // Without a name Stop ends whatever is playing, here "two", the last one left.
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
}

// Clips that end or are stopped leave the others playing on, and play again when asked.
TEST_F(AnimationClips, ClipsThatEndOrStopLeaveTheOthersPlaying) {
    // Each clip drives an axis of its own, so the progress of one can be read without the others
    // disturbing it.
    clips_.Write("long", R"(<clip length="1">
        <curve property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve></clip>)");
    clips_.Write("short", R"(<clip length="0.1">
        <curve property="position.y"><key time="0" value="0"/><key time="0.1" value="1"/></curve></clip>)");
    clips_.Write("other", R"(<clip length="1" wrap="loop">
        <curve property="position.z"><key time="0" value="0"/><key time="1" value="1"/></curve></clip>)");
    Animation* animation = Animated();
    (*animation)["short"].layer = 1;
    (*animation)["other"].layer = 2;
    for (const char* clip : {"other", "long", "short"}) animation->Play(clip);
    // 12 frames are 0.2 seconds, twice the length of the short clip.
    Step(12);
    EXPECT_FALSE(animation->IsPlaying("short"));
    animation->Stop("other");
    // 24 frames in all put the long clip at 0.4, hence x = 4. A clip skipped for a tick when
    // another ends or stops would fall short of it.
    Step(12);
    EXPECT_NEAR(X(), 4, 1e-3) << "the long clip runs on past the short one's end and the other's stop";
    animation->Play("short");
    // 36 frames in all give x = 6, and the short clip has had time to run to its end again.
    Step(12);
    EXPECT_FLOAT_EQ(object_->transform().localPosition.y, 1);
    EXPECT_NEAR(X(), 6, 1e-3);
    EXPECT_TRUE(animation->IsPlaying("long"));
}

TEST_F(AnimationClips, QueuedClipStartsWhenTheRunningOnesComplete) {
    clips_.Write("press", R"(<clip length="0.5"><event time="0.5" method="Mark" string="pressed"/></clip>)");
    clips_.Write("idle", R"(<clip length="1">
        <curve property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve>
        <event time="1" method="Mark" string="idle end"/></clip>)");
    Animation* animation = Animated();
    animation->Play("press");
    // The returned state belongs to a clip that is still waiting, so its speed can be set before
    // it starts.
    AnimationState* idle = animation->PlayQueued("idle");
    ASSERT_NE(idle, nullptr);
    idle->speed = -1;  // queued to run backwards: it starts from its end
    int frames = 0;
    // The limit of 40 frames ends the loop even if the queue never moves on. Inside it, "press"
    // must be playing whenever "idle" is not, so there is no idle frame between the two.
    while (!animation->IsPlaying("idle") && frames < 40) {
        EXPECT_TRUE(animation->IsPlaying("press"));
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    // "idle" has been started but not yet advanced, so its event at the end has not fired.
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"pressed"});
    Step();
    // One frame backwards from the end: 10 - 10 / 60 is about 9.83. The event at time 1 fires in
    // this step, because the clip sets out from that time.
    EXPECT_NEAR(X(), 10 - 10.0f / 60, 1e-3);
    EXPECT_EQ(probe_->marks, (std::vector<std::string>{"pressed", "idle end"}));
    // With nothing playing, a queued clip starts at once.
    animation->Stop();
    animation->PlayQueued("press");
    EXPECT_TRUE(animation->IsPlaying("press"));
}

// After a tick, the queue moves on only when no clip plays: one left running on another layer
// holds it, and a message sent at a clip's end or midway may have played or stopped clips.
TEST_F(AnimationClips, QueueMovesOnWhenNothingPlaysAfterTheTicksMessages) {
    clips_.Write("short", R"(<clip length="0.25"></clip>)");
    clips_.Write("long", R"(<clip length="1"></clip>)");
    clips_.Write("hand on", R"(<clip length="0.25"><event time="0.25" method="PlayClip" string="long"/></clip>)");
    clips_.Write("halt", R"(<clip length="1"><event time="0.25" method="StopClip" string="halt"/></clip>)");
    // Long enough to be still playing when the 20 frames are over, so IsPlaying tells whether it
    // was started.
    clips_.Write("next", R"(<clip length="5"></clip>)");
    struct Case {
        const char* name;
        std::vector<const char*> played;  // the first on layer 0, the others each on a layer of its own
        bool nextStarted;                 // after 20 frames
    };
    // 20 frames are 0.33 seconds, just past the ends and events at 0.25. In "hand on" the message
    // sent at the end starts "long", so something plays after the tick and the queue waits; in
    // "halt" the message stops the only clip, so the queue moves on well before that clip's full
    // length.
    const Case cases[] = {
        {"the only clip ends", {"short"}, true},
        {"a clip on another layer still runs", {"short", "long"}, false},
        {"the ending clip's message plays another", {"hand on"}, false},
        {"a message midway stops its clip", {"halt"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation* animation = Animated(c.name);
        for (size_t i = 0; i < c.played.size(); ++i) {
            // The layer has to be set before Play, or the second clip would stop the first on
            // their common layer 0.
            animation->State(c.played[i])->layer = static_cast<int>(i);
            animation->Play(c.played[i]);
        }
        animation->PlayQueued("next");
        Step(20);
        EXPECT_EQ(animation->IsPlaying("next"), c.nextStarted);
        // True for every case: either "next" has started or "long" is still running.
        EXPECT_TRUE(animation->isPlaying());
        // The world is not reset between cases, so this case's object is switched off before the
        // next one makes its own.
        object_->SetActive(false);
    }
}

TEST_F(AnimationClips, CurvesDriveChildrenByPathAndTheirRenderers) {
    // The curve for "a/missing" names a child that is never made; it drives nothing and leaves the
    // others working.
    clips_.Write("fade", R"(<clip length="1">
        <curve property="scale"><key time="0" value="1 1 1"/><key time="1" value="3 2 1"/></curve>
        <curve path="a" property="rotation.z"><key time="0" value="0"/><key time="1" value="90"/></curve>
        <curve path="a/b" property="color"><key time="0" value="1 0 0"/><key time="1" value="0 0 1"/></curve>
        <curve path="a/b" property="alpha"><key time="0" value="1"/><key time="1" value="0"/></curve>
        <curve path="a/b" property="enabled"><key time="0" value="1"/><key time="0.5" value="0"/></curve>
        <curve path="a/missing" property="alpha"><key time="0" value="1"/></curve>
        <curve property="position.y" interpolation="step"><key time="0" value="0"/><key time="0.4" value="7"/></curve>
      </clip>)");
    Animation* animation = Animated();
    GameObject* a = GameObject::Create("a", object_);
    GameObject* b = GameObject::Create("b", a);
    auto* renderer = b->AddComponent<ClipTintProbe>();
    // A tint unlike either key, so the colours read later must have come from the curve.
    renderer->tint = {0.5f, 0.5f, 0.5f, 1};
    animation->Play("fade");
    Step(15);  // a quarter in
    // At 0.25 the scale is 1 + 0.25 * 2 = 1.5 and the rotation a quarter of 90, 22.5. The colour
    // curve has three parts and alpha has a curve of its own, and both reach the same tint.
    EXPECT_NEAR(object_->transform().localScale.x, 1.5f, 1e-3);
    EXPECT_NEAR(a->transform().localEulerAngles.z, 22.5f, 1e-2);
    EXPECT_NEAR(renderer->tint.r, 0.75f, 1e-3);
    EXPECT_NEAR(renderer->tint.b, 0.25f, 1e-3);
    EXPECT_NEAR(renderer->tint.a, 0.75f, 1e-3);
    EXPECT_TRUE(renderer->enabled);
    // A step curve keeps the earlier key's value until the next key at 0.4.
    EXPECT_FLOAT_EQ(object_->transform().localPosition.y, 0);
    // 45 frames in all reach 0.75, past the step at 0.4 and the switching off at 0.5.
    Step(30);
    EXPECT_FALSE(renderer->enabled);
    EXPECT_FLOAT_EQ(object_->transform().localPosition.y, 7);
}

// Curves of one object side by side, some with the same key times and some not: each is read
// at its own keys.
TEST_F(AnimationClips, EachCurveIsReadAtItsOwnKeysBesideItsNeighbours) {
    clips_.Write("mixed", R"(<clip length="1">
        <curve property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve>
        <curve property="scale"><key time="0" value="1 1"/><key time="0.5" value="3 5"/></curve>
        <curve property="rotation.z" interpolation="step"><key time="0" value="0"/><key time="0.5" value="90"/></curve>
        <curve property="position.y"><key time="0.25" value="4"/><key time="0.5" value="8"/><key time="1" value="0"/></curve>
      </clip>)");
    // The clip is sampled directly, without an Animation, so exact times can be asked for.
    const std::shared_ptr<const AnimationClip> clip = AnimationClip::Load("mixed");
    ASSERT_NE(clip, nullptr);
    GameObject* object = GameObject::Create("posed");
    AnimationClipTargets targets;
    struct Case {
        float time;
        Vector3 position, scale;
        float rotation;
    };
    // At 0.25 the scale is midway between its keys, {2, 3}, and y is at its first key. Before that
    // key y holds 4, and after 0.5 the scale holds its last value. The stepped rotation is already
    // 90 at exactly 0.5. The scale's keys have two numbers, so z stays 1.
    const Case cases[] = {
        {0, {0, 4, 0}, {1, 1, 1}, 0},         {0.25f, {2.5f, 4, 0}, {2, 3, 1}, 0}, {0.5f, {5, 8, 0}, {3, 5, 1}, 90},
        {0.75f, {7.5f, 4, 0}, {3, 5, 1}, 90}, {1, {10, 0, 0}, {3, 5, 1}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        clip->Sample(*object, c.time, 1, targets);
        const Transform& transform = object->transform();
        EXPECT_FLOAT_EQ(transform.localPosition.x, c.position.x);
        EXPECT_FLOAT_EQ(transform.localPosition.y, c.position.y);
        EXPECT_FLOAT_EQ(transform.localScale.x, c.scale.x);
        EXPECT_FLOAT_EQ(transform.localScale.y, c.scale.y);
        EXPECT_FLOAT_EQ(transform.localScale.z, c.scale.z);
        EXPECT_FLOAT_EQ(transform.localEulerAngles.z, c.rotation);
    }
}

// Curves with the same key times that write different things (a position and a scale, a colour
// and the enabled flag), more of them than one vector has, and curves that write one value twice,
// where the later curve wins.
TEST_F(AnimationClips, CurvesSharingKeyTimesWriteTheirOwnValuesInCurveOrder) {
    const std::shared_ptr<const AnimationClip> clip = AnimationClip::Parse(R"(<clip length="1">
        <curve property="position.y"><key time="0" value="0"/><key time="1" value="4"/></curve>
        <curve property="scale.x"><key time="0" value="1"/><key time="1" value="3"/></curve>
        <curve property="position"><key time="0" value="0 0 0"/><key time="0.5" value="2 6 0"/></curve>
        <curve property="position.z"><key time="0" value="1"/><key time="0.5" value="3"/></curve>
        <curve property="color" interpolation="step"><key time="0" value="1 1 1 1"/><key time="1" value="0 0.5 0 0"/></curve>
        <curve property="enabled"><key time="0" value="1"/><key time="1" value="0"/></curve>
        <curve property="position.x"><key time="0.5" value="8"/><key time="1" value="10"/></curve>
      </clip>)",
                                                                           "shared.xml", "shared");
    ASSERT_NE(clip, nullptr);
    GameObject* object = GameObject::Create("posed");
    auto* renderer = object->AddComponent<ClipTintProbe>();
    AnimationClipTargets targets;
    struct Case {
        float time;
        Vector3 position;
        float scaleX;
        Color tint;
        bool enabled;
    };
    // At 0.25 the first curve gives y = 1, but the later position curve overwrites it with 3; that
    // curve's x = 1 and z = 0 are in turn replaced by 8 and 2 from the single-axis curves after
    // it. The last case goes back to time 0 after the end, so the tint and the flag must return
    // too.
    const Case cases[] = {
        {0.25f, {8, 3, 2}, 1.5f, {1, 1, 1, 1}, true},
        {0.75f, {9, 6, 3}, 2.5f, {1, 1, 1, 1}, true},
        {1, {10, 6, 3}, 3, {0, 0.5f, 0, 0}, false},
        {0, {8, 0, 1}, 1, {1, 1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        clip->Sample(*object, c.time, 1, targets);
        ExpectVector(object->transform().localPosition, c.position);
        // Only scale.x has a curve; y and z must keep the object's own 1.
        ExpectVector(object->transform().localScale, {c.scaleX, 1, 1});
        EXPECT_EQ(renderer->tint, c.tint);
        EXPECT_EQ(static_cast<bool>(renderer->enabled), c.enabled);
    }
}

// A weight blends each value from what the object holds towards the clip's; any weight above 0
// sets the enabled flag, none leaves it.
TEST_F(AnimationClips, AWeightBlendsTowardsThePoseAndOnlyAWeightSetsTheFlag) {
    const std::shared_ptr<const AnimationClip> clip = AnimationClip::Parse(R"(<clip length="1">
        <curve path="arm" property="position.x"><key time="0" value="0"/><key time="1" value="10"/></curve>
        <curve property="alpha"><key time="0" value="0"/></curve>
        <curve property="enabled"><key time="0" value="0"/></curve>
      </clip>)",
                                                                           "weighed.xml", "weighed");
    ASSERT_NE(clip, nullptr);
    struct Case {
        float weight;
        float x, alpha;
        bool enabled;
    };
    // At time 0.5 the clip wants x = 5 and the arm starts at 2, so half a weight gives 2 + 0.5 * 3
    // = 3.5. Weight 0 leaves x, alpha and the flag as they were.
    const Case cases[] = {{1, 5, 0, false}, {0.5f, 3.5f, 0.5f, false}, {0, 2, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        // Blending starts from what the object holds, so each case needs a new object; on a reused
        // one the previous case's result would be the starting point.
        GameObject* object = GameObject::Create("weighed");
        auto* renderer = object->AddComponent<ClipTintProbe>();
        GameObject* arm = GameObject::Create("arm", object);
        arm->transform().localPosition.x = 2;
        AnimationClipTargets targets;
        clip->Sample(*object, 0.5f, c.weight, targets);
        EXPECT_FLOAT_EQ(arm->transform().localPosition.x, c.x);
        EXPECT_FLOAT_EQ(renderer->tint.a, c.alpha);
        EXPECT_EQ(static_cast<bool>(renderer->enabled), c.enabled);
    }
}

TEST_F(AnimationClips, MalformedEntriesAreLoggedWithFileAndLineAndTheRestLoads) {
    clips_.Write("broken", R"(<clip length="1">
  <curve property="position.x">
    <key time="zero" value="1"/>
    <key time="1" value="4"/>
  </curve>
  <curve property="wobble"><key time="0" value="1"/></curve>
  <event time="0.5"/>
  <event time="0.5" method="Mark" string="kept"/>
  <event time="2" method="Mark" string="late"/>
  <curve property="position"><key time="0" value="1 2"/><key time="1" value="1 2 3"/></curve>
  <event time="0.2" method="Mark" int="x1"/>
</clip>)");
    std::shared_ptr<const AnimationClip> clip = AnimationClip::Load("broken");
    ASSERT_NE(clip, nullptr);
    for (const char* where : {"clips/broken.xml:3:", "clips/broken.xml:6:", "clips/broken.xml:7:",
                              "clips/broken.xml:9:", "clips/broken.xml:10:", "clips/broken.xml:11:"})
        EXPECT_TRUE(Log::Contains(where)) << where;
    // The unknown property adds nothing, and the remaining curves all drive the object itself, so
    // they share one binding.
    ASSERT_EQ(clip->bindings.size(), 1u);
    EXPECT_EQ(clip->bindings[0].curves.size(), 3u);  // position.x, then position x and y
    ASSERT_EQ(clip->events.size(), 1u);
    Animation* animation = Animated();
    animation->Play("broken");
    Step(40);
    EXPECT_EQ(probe_->marks, std::vector<std::string>{"kept"});
    // The first curve is left with its single key, 4, but the position curve comes later and
    // writes x = 1 over it.
    EXPECT_FLOAT_EQ(X(), 1);

    // The curve is never closed, so the text is not well-formed XML. Unlike a bad entry, that
    // costs the whole clip, and the load returns null.
    clips_.Write("torn", "<clip length=\"1\">\n<curve property=\"alpha\">\n</clip>");
    EXPECT_EQ(AnimationClip::Load("torn"), nullptr);
    EXPECT_TRUE(Log::Contains("clips/torn.xml:3:"));
}

TEST_F(AnimationClips, EventArgumentsReachTheMethod) {
    clips_.Write("args", R"(<clip length="0.1">
        <event time="0" method="Count" int="-3"/> <event time="0.05" method="Scale" float="1.5"/>
        <event time="0.1" method="Mark"/> <event time="0.1" method="Mark" colour="red"/></clip>)");
    Animation* animation = Animated();
    animation->Play("args");
    Step(10);
    // Count and Scale show the number they were given, and a Mark without a string receives an
    // empty one. There is only one empty mark: the event with the unknown attribute is logged and
    // not sent.
    EXPECT_EQ(probe_->marks, (std::vector<std::string>{"count -3", "scale 1.500000", ""}));
    EXPECT_TRUE(Log::Contains("clips/args.xml:3: event Mark has an unknown attribute colour"));
}

TEST_F(AnimationClips, MissingClipIsLoggedAndHarmless) {
    // Each way of asking for the clip gives a mild answer: Play returns false, PlayQueued returns
    // null, and the state reached by name can still be written to without anything starting to
    // play.
    Animation* animation = Animated();
    EXPECT_FALSE(animation->Play("nowhere"));
    EXPECT_TRUE(Log::Contains("Clip not found: clips/nowhere.xml"));
    (*animation)["nowhere"].speed = 3;
    EXPECT_EQ(animation->PlayQueued("nowhere"), nullptr);
    Step(2);
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationClips, SceneFieldsListClipsAndPlayTheDefault) {
    clips_.Write("slide", kSlide);
    clips_.Write("other", kSlide);
    // The clips attribute separates names with semicolons. The first object's default clip is not
    // in its list, and it plays all the same.
    SceneLoader::BuildFromText(R"(<scene>
        <object name="auto"><Animation clips="other" clip="slide"/></object>
        <object name="manual"><Animation clips="slide;other" clip="slide" playAutomatically="false"/></object>
      </scene>)",
                               "test");
    auto* automatic = GameObject::Find("auto")->GetComponent<Animation>();
    auto* manual = GameObject::Find("manual")->GetComponent<Animation>();
    // Checked without a step: the default clip is already playing once the scene is built.
    EXPECT_TRUE(automatic->IsPlaying("slide"));
    EXPECT_FALSE(manual->isPlaying());
    EXPECT_NE(manual->State("other"), nullptr);
    // Play without a name starts the default clip.
    EXPECT_TRUE(manual->Play());
    EXPECT_TRUE(manual->IsPlaying("slide"));
}

TEST_F(AnimationClips, ForgetLoadedKeepsOnlyAClipWhoseFileIsUnchanged) {
    // A shipped clip, its file old and unchanged: the same clip again.
    const auto shipped = AnimationClip::Load("Armor otpada");
    ASSERT_NE(shipped, nullptr);
    AnimationClip::ForgetLoaded();
    // Compares pointers: the very same clip object must come back, not an equal one read anew.
    EXPECT_EQ(AnimationClip::Load("Armor otpada"), shipped);

    // A file written over with the same size: read again.
    clips_.Write("slide", kSlide);
    EXPECT_EQ(AnimationClip::Load("slide")->length, 1);
    AnimationClip::ForgetLoaded();
    // Replacing "1" by "2" keeps the file's size, so the change cannot be noticed from the size
    // alone.
    clips_.Write("slide", std::string(kSlide).replace(std::string(kSlide).find("\"1\""), 3, "\"2\""));
    EXPECT_EQ(AnimationClip::Load("slide")->length, 2);

    // The overlay's copy of a shipped clip, then the shipped one again once the overlay is gone.
    AnimationClip::ForgetLoaded();
    clips_.Write("Armor otpada", kSlide);
    EXPECT_EQ(AnimationClip::Load("Armor otpada")->length, 1);
    // Leaves only the shipped folder on the search path, which takes the written copy out of
    // reach.
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    AnimationClip::ForgetLoaded();
    const auto again = AnimationClip::Load("Armor otpada");
    ASSERT_NE(again, nullptr);
    // The clip is compared with the first one by content, since its length and bindings show that
    // the shipped file was read and not the one-second copy.
    EXPECT_EQ(again->length, shipped->length);
    EXPECT_EQ(again->bindings.size(), shipped->bindings.size());
}

TEST_F(AnimationClips, AnimationsOfOneClipListShareItsClipsUntilTheyAreForgotten) {
    clips_.Write("slide", kSlide);
    clips_.Write("other", kSlide);
    const ClipNames list{"slide", "other"};
    Animation* first = Shown("first", list);
    Animation* second = Shown("second", list);
    ASSERT_NE(second->State("slide"), nullptr);
    // Compares addresses: both animations must point at one clip object, not at two equal ones.
    EXPECT_EQ(&second->State("slide")->clip(), &first->State("slide")->clip());
    EXPECT_EQ(&second->State("other")->clip(), &first->State("other")->clip());
    EXPECT_TRUE(second->Play("other"));

    // Once the loaded clips are forgotten, a changed file is read for the next animation of the list.
    AnimationClip::ForgetLoaded();
    // Forgetting comes before the next load, and the list has the same names as before, so a
    // remembered list must not bring back the old clip.
    clips_.Write("slide", std::string(kSlide).replace(std::string(kSlide).find("\"1\""), 3, "\"2\""));
    EXPECT_EQ(Shown("third", list)->State("slide")->length(), 2);
    EXPECT_EQ(first->State("slide")->length(), 1) << "a state keeps the clip it was made with";

    // A list with a missing clip: every animation of it says so.
    const ClipNames gappy{"slide", "nowhere", "slide"};
    // Two animations with one list, so the message has to appear for the second as well, even if
    // the first has already looked the names up.
    Shown("gappy1", gappy);
    Shown("gappy2", gappy);
    EXPECT_TRUE(Log::Contains("Animation on gappy1 has no clip nowhere"));
    EXPECT_TRUE(Log::Contains("Animation on gappy2 has no clip nowhere"));
}

TEST_F(AnimationClips, AnAnimationOfASharedListStartsFreshAndMovesOnlyItsOwnObject) {
    clips_.Write("slide", kSlide);
    clips_.Write("other", kSlide);
    const ClipNames list{"slide", "other"};
    Animation* first = Shown("first", list);
    first->State("slide")->speed = 0.5f;
    first->State("other")->layer = 1;
    ASSERT_TRUE(first->Play("slide"));
    // 12 frames at half speed move the first object to x = 1.
    Step(12);
    const float firstX = first->transform().localPosition.x;
    ASSERT_GT(firstX, 0);

    // Made after the first has played: its states are new ones, whatever the first's became.
    Animation* second = Shown("second", list);
    // The first animation's speed of 0.5 and layer of 1 must not show up here: only clips are
    // shared, while each animation has its own states.
    for (const char* clip : {"slide", "other"}) {
        const AnimationState* state = second->State(clip);
        ASSERT_NE(state, nullptr) << clip;
        EXPECT_FALSE(state->enabled()) << clip;
        EXPECT_EQ(state->time(), 0) << clip;
        EXPECT_EQ(state->speed, 1) << clip;
        EXPECT_EQ(state->layer, 0) << clip;
    }
    EXPECT_TRUE(first->IsPlaying("slide"));
    ASSERT_TRUE(second->Play("slide"));
    // After 6 more frames the first object stands near 1.5 and the second near 1, so the two
    // positions differ as the last check demands.
    Step(6);
    EXPECT_GT(second->transform().localPosition.x, 0) << "the second's clip moves the second's object";
    EXPECT_GT(first->transform().localPosition.x, firstX);
    EXPECT_NE(first->transform().localPosition.x, second->transform().localPosition.x);
}

}  // namespace

// The probe sits in the unnamed namespace, so its name can be used only within this translation
// unit, and its registration has to stand here too.
GEMFALL_REGISTER_COMPONENT(ClipEventProbe);
// This probe comes from a shared header, but its registration stands in this source file.
GEMFALL_REGISTER_COMPONENT(ClipTintProbe);
