/*
 * Sends messages to a toast in a small scene built from text and checks what its text line and
 * animator do as game time is stepped. BuildToast has to come first in the timed tests, since it
 * creates the toast and runs the frame in which the animator enters its first state. Messages then
 * go in either through the static Show or through the component itself. RunUntil moves the clock
 * and records each change of the text, and the tests compare that record, or the animator's state,
 * with the expected order and times.
 */
#include "frontend/SystemMessaging.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "tests/support/ClipFolder.h"
#include "tests/support/EngineFixture.h"

namespace {

// A toast whose "SystemMesage" state lasts one second and then goes back to idle.
class Toasts : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A message is fitted to its line by measuring it, so the metrics have to be in place
        // before a test sends one.
        engine::TextMetrics::Set(std::make_shared<engine::TtfTextMetrics>());
        clips_.Write("toastIdle", R"(<clip length="1" wrap="loop"/>)");
        clips_.Write("toastShow", R"(<clip length="1"/>)");
    }
    void TearDown() override {
        // The metrics are global, so they are taken out again before the next test sets up its
        // own.
        engine::TextMetrics::Set(nullptr);
        EngineFixture::TearDown();
    }
    SystemMessaging* BuildToast() {
        // The part after ">" names the state that follows when the clip ends. The animator sits on
        // the panel, while the text and the collider that bounds it share one object below.
        engine::SceneLoader::BuildFromText(R"(<scene><object name="SystemMessages"><SystemMessaging/>
              <object name="panel"><Animator states="Idle=toastIdle;SystemMesage=toastShow>Idle"/>
                <object name="line"><TextMesh anchor="4"/><BoxCollider size="30 4 0"/></object>
              </object></object></scene>)",
                                           "toast");
        auto* toast = engine::GameObject::Find("SystemMessages")->GetComponent<SystemMessaging>();
        Step();  // the animator enters its first state
        return toast;
    }
    bool Showing(const SystemMessaging& toast) const {
        return toast.systemAnimator->GetCurrentAnimatorStateInfo(0).IsName(SystemMessaging::kShowState);
    }
    // Steps until the given game time, noting each new text the toast shows and when.
    void RunUntil(const SystemMessaging& toast, float seconds) {
        // The limit is an absolute game time, not a duration. A text that is replaced before the
        // next step is never seen here, and a text equal to the last one adds no entry.
        while (engine::Time::time < seconds) {
            Step();
            if (toast.systemText->text != lastText_) {
                lastText_ = toast.systemText->text;
                shown_.push_back({lastText_, engine::Time::time});
            }
        }
    }
    struct Shown {
        std::string text;
        float at;
    };

    ClipFolder clips_;
    std::vector<Shown> shown_;
    // Kept between calls of RunUntil, so a text that stays up across two calls is recorded once.
    std::string lastText_;
};

TEST_F(Toasts, SetUpPublishesTheInstanceWithItsTextAndAnimator) {
    SystemMessaging* toast = BuildToast();
    EXPECT_EQ(SystemMessaging::Show.current.get(), toast);
    EXPECT_EQ(toast->systemText.get(), engine::GameObject::Find("line")->GetComponent<engine::TextMesh>());
    EXPECT_EQ(toast->systemAnimator.get(), engine::GameObject::Find("panel")->GetComponent<engine::Animator>());
}

TEST_F(Toasts, AnIdleToastShowsTheMessageAtOnceFittedToItsLine) {
    SystemMessaging* toast = BuildToast();
    SystemMessaging::Show.RegularMessage("No Connection");
    // The text is set within the call itself, before any frame has run; the animator's state is
    // asked for only after the step below.
    EXPECT_EQ(toast->systemText->text, "No Connection");
    // Grown to nearly fill its box, never wrapped.
    EXPECT_GT(toast->systemText->characterSize, 1.0f);
    const engine::Vector3 box = toast->systemText->GetComponent<engine::BoxCollider>()->bounds().size;
    const engine::Vector3 text = toast->systemText->bounds().size;
    EXPECT_LE(text.x, box.x);
    EXPECT_LE(text.y, box.y);
    Step();
    EXPECT_TRUE(Showing(*toast));
}

TEST_F(Toasts, TwoMessagesInOneIdleFrameBothShowAndTheLastStays) {
    SystemMessaging* toast = BuildToast();
    SystemMessaging::Show.RegularMessage("Login successful!");
    SystemMessaging::Show.RegularMessage("User Registered!");
    // No frame has run between the two calls, so the second also finds the toast idle and replaces
    // the first text instead of waiting. Had a message waited, it would appear during the three
    // seconds below as a further entry.
    EXPECT_EQ(toast->systemText->text, "User Registered!");
    RunUntil(*toast, 3);
    ASSERT_EQ(shown_.size(), 1u) << "nothing else was shown after them";
    EXPECT_EQ(shown_[0].text, "User Registered!");
}

TEST_F(Toasts, AWaitingMessageShowsWithinHalfASecondOfTheToastLeaving) {
    SystemMessaging* toast = BuildToast();
    toast->RegularMessage("first");
    RunUntil(*toast, 0.2f);
    toast->RegularMessage("second");
    // Negative until the first frame in which the animator is found outside the show state.
    float left = -1;
    while (engine::Time::time < 3 && toast->systemText->text == "first") {
        Step();
        if (left < 0 && !Showing(*toast)) left = engine::Time::time;
    }
    ASSERT_EQ(toast->systemText->text, "second");
    // Rules out both a toast that left well before its one-second clip was over and a leaving that
    // was never seen, which would still be -1.
    ASSERT_GE(left, 0.9f);
    EXPECT_GE(engine::Time::time, left);
    // In the worst case the waiting message looked just before the toast left and has to wait one
    // whole retry interval; the last term allows for float rounding.
    EXPECT_LE(engine::Time::time, left + SystemMessaging::kRetrySeconds + 1e-3f);
}

struct OrderCase {
    const char* name;
    float secondAt, thirdAt;  // when the two waiting messages are sent, while "first" shows
    std::vector<std::string> expected;
};

class ToastOrder : public Toasts, public ::testing::WithParamInterface<OrderCase> {};

// Traced for sends at 0.1 and 0.3 s: the toast is idle again at about 1 s, second looks at 0.6 and
// 1.1 s and takes it, and third, looking at 0.8, 1.3, 1.8 and 2.3 s, gets it once second has left
// at about 2.1 s.
TEST_P(ToastOrder, WaitingMessagesShowInTheOrderTheirOwnTestsFindTheToastIdle) {
    const OrderCase& c = GetParam();
    SystemMessaging* toast = BuildToast();
    // BuildToast has already used a frame, so the case's times are counted from here.
    const float start = engine::Time::time;
    toast->RegularMessage("first");
    RunUntil(*toast, start + c.secondAt);
    toast->RegularMessage("second");
    RunUntil(*toast, start + c.thirdAt);
    toast->RegularMessage("third");
    RunUntil(*toast, start + 6);
    std::vector<std::string> order;
    order.reserve(shown_.size());
    for (const Shown& shown : shown_) order.push_back(shown.text);
    EXPECT_EQ(order, c.expected);
}

// The toast shows for a second. Each waiting message looks every 0.5 s from when it was sent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToastOrder,
    ::testing::Values(OrderCase{"InTheOrderSent", 0.1f, 0.3f, {"first", "second", "third"}},
                      // second looks at 0.8 and 1.3 s, third at 1.1 s: third finds the toast idle first.
                      OrderCase{"ALaterMessageOvertakes", 0.3f, 0.6f, {"first", "third", "second"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST_F(Toasts, AMessageWithNoToastObjectIsLoggedAndDropped) {
    SystemMessaging::Show.current = nullptr;
    SystemMessaging::Show.RegularMessage("No Connection!");
    EXPECT_TRUE(engine::Log::Contains("No Connection!"));

    // The toast of an unloaded scene is gone too.
    BuildToast();
    engine::Destroy(engine::GameObject::Find("SystemMessages"));
    Step();
    // Only what the next message logs can now satisfy the check.
    engine::Log::Clear();
    SystemMessaging::Show.RegularMessage("Login error!");
    EXPECT_TRUE(engine::Log::Contains("Login error!"));
}

TEST_F(Toasts, AToastWithoutItsChildrenSaysSoAndDropsMessages) {
    // The object has no children, and the complaint is expected as soon as the component is added,
    // without a step.
    auto* bare = engine::GameObject::Create("bare toast")->AddComponent<SystemMessaging>();
    EXPECT_TRUE(engine::Log::Contains("needs an animator"));
    bare->RegularMessage("Strange Error!");
    EXPECT_TRUE(engine::Log::Contains("dropped the message \"Strange Error!\""));
}

}  // namespace
