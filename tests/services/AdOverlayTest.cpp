/*
 * Shows the ad overlay over an otherwise empty start scene and drives it with pointer and key
 * input, one frame at a time. The tests read three things: the overlay's animOut flag, the calls
 * it makes to the host, and the messages that reach an object named "_Root_". Out brings the
 * overlay on screen, and Press and Release then form a click over two frames. The input state is
 * static, so it is reset both before and after a test.
 */
#include "services/NewQuibbetAds.h"

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "frontend/Input.h"
#include "tests/support/HostFixture.h"
#include "tests/support/MessageLog.h"

namespace {

using engine::InputState;

class AdOverlayTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // The input gate and the main camera of the start scene; its screen is put away, so that
        // only the overlay stands under the pointer.
        engine::SceneManager::LoadSceneNow("Intro");
        // Switching off the top objects takes their children along. "Input" has to stay for the
        // pointer to work and "Main Camera" for ScreenOf to convert positions.
        for (const auto& object : engine::World::Current().objects())
            if (!object->transform().parent() && object->name() != "Input" && object->name() != "Main Camera")
                object->SetActive(false);
        InputState::Reset();
        // A fresh host: the start scene's own calls at its set-up are not the overlay's.
        UseFreshHost();
        engine::GameObject* overlay = engine::Instantiate("QuibbetAds");
        ads = overlay->GetComponent<NewQuibbetAds>();
        root = MessageLog::On("_Root_");
        Frame();
        overlay->transform().localPosition = {0, 0, 0};  // as if it had slid in
    }
    void TearDown() override {
        InputState::Reset();
        HostFixture::TearDown();
    }
    // The input is set after BeginFrame and within the same step, so the components meet it in
    // this very frame.
    static void Frame(std::function<void()> input = {}) {
        Step(1, {[&] {
                     InputState::BeginFrame();
                     if (input) input();
                 },
                 {}});
    }
    // The pointer works in screen coordinates while objects stand in world coordinates, so the
    // camera has to convert between them.
    static engine::Vector3 ScreenOf(const char* name) {
        const engine::Vector3 world = engine::GameObject::Find(name)->transform().position();
        return engine::Camera::main()->WorldToScreenPoint(world);
    }
    static void Press(engine::Vector3 at) {
        Frame([at] {
            InputState::SetPointer({at.x, at.y});
            InputState::PressButton(0);
        });
    }
    static void Release(engine::Vector3 at) {
        Frame([at] {
            InputState::SetPointer({at.x, at.y});
            InputState::ReleaseButton(0);
        });
    }
    // PlayAd shows nothing unless hasAd is set. The position is set by hand because ScreenOf would
    // otherwise give the place of a button that has not slid in yet.
    void Out() {
        ads->hasAd = true;
        ads->PlayAd(false);
        ads->transform().localPosition = {0, 0, 0};
    }
    NewQuibbetAds* ads = nullptr;
    MessageLog* root = nullptr;
};

TEST_F(AdOverlayTest, ItAsksForTheCountryAndNeverShowsWithoutAnAd) {
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetCountryCode"}));
    engine::SendMessage(&ads->gameObject(), "ReturnedCC", std::string("NO"));
    EXPECT_EQ(ads->countryCodes, "NO");
    // A code that does not read as a country is dropped, and the earlier "NO" stays.
    engine::SendMessage(&ads->gameObject(), "ReturnedCC", std::string("x&y"));
    EXPECT_EQ(ads->countryCodes, "NO");
    Step(150);
    // hasAd was not set, so even a direct call must neither bring the overlay out nor block the
    // input beneath it.
    ads->PlayAd(true);
    Step(2);
    EXPECT_FALSE(ads->animOut);
    EXPECT_FALSE(NewQuibbetAds::Blocks());
}

// A button acts on release and only if the pointer is still over it. Moving away before letting go
// is the player's way to take a press back, so the button regains its size and the overlay stays.
TEST_F(AdOverlayTest, APressMovedOffTheCancelButtonRestoresItAndKeepsTheOverlay) {
    Out();
    EXPECT_TRUE(NewQuibbetAds::Blocks());
    engine::GameObject* cancel = engine::GameObject::Find("Dugmici okrugli_cancel");
    const engine::Vector3 scale = cancel->transform().localScale;
    Press(ScreenOf("Dugmici okrugli_cancel"));
    EXPECT_FLOAT_EQ(cancel->transform().localScale.x, scale.x * 0.8f);
    Release({5, 5, 0});
    EXPECT_FLOAT_EQ(cancel->transform().localScale.x, scale.x);
    EXPECT_TRUE(ads->animOut);
    Press(ScreenOf("Dugmici okrugli_cancel"));
    Release(ScreenOf("Dugmici okrugli_cancel"));
    EXPECT_FALSE(ads->animOut);
    EXPECT_EQ(root->heard, (std::vector<std::string>{"CloseReklama"}));
}

// Out passes false to PlayAd, so the back key closes the overlay without a word to "_Root_". The
// cancel button sends CloseReklama after the same call.
TEST_F(AdOverlayTest, TheBackKeyTellsTheLevelOnlyWhenAsked) {
    Out();
    Frame([] { InputState::PressKey(InputState::kBackKey); });
    Frame([] { InputState::ReleaseKey(InputState::kBackKey); });
    EXPECT_FALSE(ads->animOut);
    EXPECT_TRUE(root->heard.empty());
}

// The overlay hands either address to OpenURL and closes. The refusal of the second shows in the
// log, not as a missing host call, and the level hears CloseReklama both times so that it can go
// on.
TEST_F(AdOverlayTest, TheImageOpensOnlyAWebLink) {
    for (const char* link : {"https://example.org/game", "javascript:alert(1)"}) {
        Out();
        ads->urlToOpen = link;
        Press(ScreenOf("QuibbetImage"));
        Release(ScreenOf("QuibbetImage"));
        EXPECT_FALSE(ads->animOut);
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"GetCountryCode", "OpenURL|https://example.org/game",
                                                 "OpenURL|javascript:alert(1)"}));
    EXPECT_TRUE(engine::Log::Contains("Not opening a link that is not a plain http or https address"));
    EXPECT_EQ(root->heard, (std::vector<std::string>{"CloseReklama", "CloseReklama"}));
}

}  // namespace
