/*
 * Checks the coroutine scheduler and the delayed calls of components against exact frame numbers.
 * Worker supplies small routines that note their progress in a trace, a log or a frame number; a
 * test starts them, runs frames with Step and compares what was noted. The first Step after a
 * reset runs frame 0, so Step(n) covers frames 0 to n - 1, and frame f stands at f / 60 s. A
 * routine is started either by a described method's name or from a Routine made by a direct call,
 * with a free name that serves to stop it.
 */
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Worker : public Component {
    GEMFALL_COMPONENT(Worker)
public:
    // Steps, SelfStopping and Ping are listed because tests reach them by name through
    // StartRoutine or Invoke. The other routines are called directly and handed over as objects,
    // so they need no entry.
    static void Describe(TypeBuilder<Worker>& type) {
        type.Method("Steps", &Worker::Steps)
            .Method("SelfStopping", &Worker::SelfStopping)
            .Method("Ping", &Worker::Ping);
    }
    std::vector<std::string> trace;
    int pings = 0;

    Routine Steps(std::string label) {
        trace.push_back(label + ":0");
        co_await NextFrame{};
        trace.push_back(label + ":1");
        co_await NextFrame{};
        trace.push_back(label + ":2");
    }
    Routine SelfStopping() {
        trace.push_back("before");
        // The stop comes while the body is running, so it can't cut the body short here: the body
        // runs on to its next wait and ends there.
        StopRoutine("SelfStopping");
        co_await NextFrame{};
        trace.push_back("after");  // never reached
    }
    Routine WaitSeconds(float seconds, int64_t* resumedAt) {
        co_await Seconds{seconds};
        *resumedAt = Time::frameCount;
    }
    Routine WaitEndOfFrame(std::vector<std::string>* log) {
        co_await EndOfFrame{};
        log->push_back("end " + std::to_string(Time::frameCount));
        co_await NextFrame{};
        log->push_back("next " + std::to_string(Time::frameCount));
    }
    Routine Parent(std::vector<std::string>* log) {
        log->push_back("parent starts");
        // Starting the child runs it up to its own wait, and the handle that comes back is what
        // the parent waits on.
        co_await StartRoutine("child", Child(log));
        log->push_back("parent resumes " + std::to_string(Time::frameCount));
    }
    Routine Child(std::vector<std::string>* log) {
        co_await Seconds{0.5f};
        log->push_back("child done " + std::to_string(Time::frameCount));
    }
    Routine Awaits(RoutineHandle other, std::vector<std::string>* log) {
        co_await other;
        log->push_back("resumed " + std::to_string(Time::frameCount));
    }
    Routine WaitUntil(const bool* flag, int64_t* resumedAt) {
        // The condition holds the pointer, not the value, so it sees a flag changed after the wait
        // began.
        co_await Until{[flag] { return *flag; }};
        *resumedAt = Time::frameCount;
    }
    // After a frame, starts that many routines that wait a long while.
    Routine Spawns(int count) {
        co_await NextFrame{};
        // The address of a member is passed because these routines outlive this body, and the
        // member lives as long as the component that owns them.
        for (int i = 0; i < count; ++i) StartRoutine("idle", WaitSeconds(100, &idleResumedAt));
    }
    int64_t idleResumedAt = -1;
    void Ping() { ++pings; }
};

using Routines = EngineFixture;

TEST_F(Routines, BodyRunsSynchronouslyToItsFirstWait) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->StartRoutine("Steps", std::string("a"));
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"a:0"}));
    Step();  // frame 0 resumes nothing that waited in frame 0
    Step();
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"a:0", "a:1"}));
}

TEST_F(Routines, InstancesOfOneFrameResumeInStartOrderAndIndependently) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->StartRoutine("Steps", std::string("a"));
    worker->StartRoutine("Steps", std::string("b"));
    // Frame 0 resumes nothing, frame 1 writes the ":1" entries and frame 2 the ":2" entries; frame
    // 3 shows that nothing more comes.
    Step(4);
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"a:0", "b:0", "a:1", "b:1", "a:2", "b:2"}));
}

// The first routine due in a frame grows the routine table: the others due with it still resume
// once each, in start order.
TEST_F(Routines, RoutinesStartedByAResumeLeaveTheOthersDueInThatFrameAsTheyWere) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    // Started first, so its resume in frame 1 adds 500 routines while a and b are still due in
    // that frame. By frame 3 these three have ended and the 500 waits of 100 s remain.
    worker->StartRoutine("spawn", worker->Spawns(500));
    worker->StartRoutine("Steps", std::string("a"));
    worker->StartRoutine("Steps", std::string("b"));
    Step(4);
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"a:0", "b:0", "a:1", "b:1", "a:2", "b:2"}));
    EXPECT_EQ(World::Current().routines().runningCount(), 500u);
    EXPECT_EQ(worker->idleResumedAt, -1);
}

TEST_F(Routines, StopByNameFromInsideEndsAtTheNextWait) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->StartRoutine("SelfStopping");
    Step(3);
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"before"}));
    EXPECT_EQ(World::Current().routines().runningCount(), 0u);
}

TEST_F(Routines, StopByNameEndsEveryInstanceOfThatNameOnly) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->StartRoutine("Steps", std::string("a"));
    worker->StartRoutine("Steps", std::string("b"));
    // Same body, but started under another name: stopping goes by the name given at the start, so
    // c runs to its end. The ":0" entries of a and b stay, as they were written before the stop.
    worker->StartRoutine("other", worker->Steps("c"));
    worker->StopRoutine("Steps");
    Step(4);
    EXPECT_EQ(worker->trace, (std::vector<std::string>{"a:0", "b:0", "c:0", "c:1", "c:2"}));
}

TEST_F(Routines, SecondsWaitResumesInTheFirstFrameAtOrPastItsTime) {
    struct Case {
        float seconds;
        int64_t frame;
    };
    // At 60 frames a second 1.7 s falls on frame 102. A wait of 0.01 s is shorter than a frame and
    // resumes in frame 1, and so does a wait of zero, which does not resume in the frame where it
    // began.
    for (const Case& c : {Case{1.0f, 60}, Case{0.5f, 30}, Case{0.0f, 1}, Case{0.01f, 1}, Case{1.7f, 102}}) {
        ResetEngine();
        auto* worker = GameObject::Create("w")->AddComponent<Worker>();
        int64_t resumedAt = -1;
        worker->StartRoutine("wait", worker->WaitSeconds(c.seconds, &resumedAt));
        Step(130);
        EXPECT_EQ(resumedAt, c.frame) << c.seconds << " s";
    }
}

TEST_F(Routines, EndOfFrameAndNextFrameAreKeptApart) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    std::vector<std::string> log;
    Step();
    worker->StartRoutine("eof", worker->WaitEndOfFrame(&log));
    EXPECT_TRUE(log.empty());
    World::Current().routines().ResumeEndOfFrame();  // the end of the frame in which it started
    EXPECT_EQ(log, (std::vector<std::string>{"end 0"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"end 0", "next 1"}));
}

TEST_F(Routines, AwaitingAStartedRoutineResumesWhenItEnds) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    std::vector<std::string> log;
    worker->StartRoutine("parent", worker->Parent(&log));
    // 0.5 s is frame 30, and the parent goes on in that same frame, not in the one after.
    Step(40);
    EXPECT_EQ(log, (std::vector<std::string>{"parent starts", "child done 30", "parent resumes 30"}));
}

// The awaited routine stopped from outside, in each way a routine ends early: the awaiting one
// carries on in the next routine phase, unless it was stopped with it.
TEST_F(Routines, AwaitingAStoppedRoutineResumesAsIfItHadEnded) {
    struct Case {
        const char* how;
        bool sameOwner;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"StopRoutine", false, {"resumed 5"}},     {"StopRoutine", true, {"resumed 5"}},
        {"StopAllRoutines", false, {"resumed 5"}}, {"StopAllRoutines", true, {}},
        {"Destroy", false, {"resumed 6"}},  // destroyed at the end of frame 5
    };
    for (const Case& c : cases) {
        World::Current().Reset();
        auto* waiter = GameObject::Create("waiter")->AddComponent<Worker>();
        // With one owner both routines sit on the same component, so StopAllRoutines ends the
        // waiting one as well and the log stays empty.
        GameObject* childObject = c.sameOwner ? &waiter->gameObject() : GameObject::Create("child");
        auto* child = c.sameOwner ? waiter : childObject->AddComponent<Worker>();
        std::vector<std::string> log;
        const RoutineHandle handle = child->StartRoutine("child", child->Child(&log));
        waiter->StartRoutine("waits", waiter->Awaits(handle, &log));
        // Frames 0 to 4 pass, far short of the child's own end at frame 30, so a "child done" in
        // the log would mean that the stop had failed.
        Step(5);
        const std::string how = c.how;
        if (how == "StopRoutine")
            child->StopRoutine("child");
        else if (how == "StopAllRoutines")
            child->StopAllRoutines();
        else
            Destroy(childObject);
        Step(60);
        EXPECT_EQ(log, c.expected) << c.how << (c.sameOwner ? " on the same component" : "");
        EXPECT_EQ(World::Current().routines().runningCount(), 0u) << c.how;
    }
}

TEST_F(Routines, UntilResumesOnceTheConditionHolds) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    bool flag = false;
    int64_t resumedAt = -1;
    worker->StartRoutine("until", worker->WaitUntil(&flag, &resumedAt));
    Step(5);
    EXPECT_EQ(resumedAt, -1);
    flag = true;
    Step();
    EXPECT_EQ(resumedAt, 5);
}

TEST_F(Routines, DestroyedOwnerEndsItsRoutinesAndDelayedCalls) {
    GameObject* object = GameObject::Create("w");
    auto* worker = object->AddComponent<Worker>();
    worker->StartRoutine("Steps", std::string("a"));
    worker->Invoke("Ping", 0.5f);
    Destroy(object);
    // The object goes during the first of these frames, so worker must not be used afterwards. The
    // sixty frames run past 0.5 s, when Ping would have been due.
    Step(60);
    EXPECT_EQ(World::Current().routines().runningCount(), 0u);
}

TEST_F(Routines, UnknownRoutineNameIsALoggedNoOp) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->StartRoutine("NoSuchRoutine");
    EXPECT_TRUE(Log::Contains("NoSuchRoutine"));
}

using DelayedCallsTest = EngineFixture;

TEST_F(DelayedCallsTest, SeveralPendingCallsOfOneNameAndCancel) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->Invoke("Ping", 0.1f);
    worker->Invoke("Ping", 0.2f);
    worker->Invoke("Ping", 0.3f);
    EXPECT_TRUE(worker->IsInvoking("Ping"));
    Step(14);  // up to 0.2166 s
    EXPECT_EQ(worker->pings, 2);
    worker->CancelInvoke("Ping");
    EXPECT_FALSE(worker->IsInvoking("Ping"));
    Step(30);
    EXPECT_EQ(worker->pings, 2);
}

TEST_F(DelayedCallsTest, RepeatingCallsKeepTheirRateUntilCancelled) {
    auto* worker = GameObject::Create("w")->AddComponent<Worker>();
    worker->InvokeRepeating("Ping", 1.0f, 1.0f);
    // 181 frames, 0 to 180: the calls fall due at frames 60, 120 and 180, and one frame fewer
    // would miss the third.
    Step(61 + 60 + 60);  // 0 .. 3 s
    EXPECT_EQ(worker->pings, 3);
    // Without a name it cancels what the component has pending; the two seconds that follow would
    // otherwise add two calls.
    worker->CancelInvoke();
    Step(120);
    EXPECT_EQ(worker->pings, 3);
}

}  // namespace

GEMFALL_REGISTER_COMPONENT(Worker);
