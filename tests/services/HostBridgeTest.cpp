/*
 * Exercises the bridge between the game and its Android host in both directions. Outgoing calls go
 * through the static functions and are read back with Calls(), as method and arguments joined by
 * bars. Incoming answers are sent as engine messages to an object found by name, and MessageLog
 * components on the receiving objects record what the binding passes on. The binding keeps its
 * login state and callback in static fields, so they are reset before each test.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "services/AndroidExtension.h"
#include "services/KestrovaBinding.h"
#include "services/KestrovaManager.h"
#include "tests/support/HostFixture.h"
#include "tests/support/MessageLog.h"

namespace {

class HostBridgeTest : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        KestrovaBinding::fbID = "";
        KestrovaBinding::isLoggedIn = false;
        // A remembered callback outlasts the answer it gets, and the one set below captures a
        // local vector by reference; left in place, it could be called after that vector is gone.
        KestrovaBinding::rememberInfoDelegate = nullptr;
        // The object starts out as "binding", but ToBinding looks for "KestrovaBinding": adding
        // the component has to rename it.
        engine::GameObject::Create("binding")->AddComponent<KestrovaBinding>();
    }
    static void ToBinding(const char* method, const std::string& arg) {
        engine::SendMessage(engine::GameObject::Find("KestrovaBinding"), method, arg);
    }
};

TEST_F(HostBridgeTest, EachOverloadPassesItsArgumentsAndAFailureIsLoggedByName) {
    EXPECT_TRUE(AndroidExtension::CallMethod("loadRewardVideo"));
    EXPECT_TRUE(AndroidExtension::CallMethod("startAction", "Pause"));
    EXPECT_TRUE(AndroidExtension::CallMethod("GetKestrovaFreeCoins", 70));
    // A method listed here fails when called, yet the attempt is still recorded, so "GetJar"
    // stands twice in the expected calls.
    host->missingMethods.insert("GetJar");
    EXPECT_FALSE(AndroidExtension::CallMethod("GetJar"));
    EXPECT_TRUE(engine::Log::Contains("Error Contacting Android!GetJar"));
    EXPECT_FALSE(AndroidExtension::CallDirect({"GetJar", {}}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"loadRewardVideo", "startAction|Pause", "GetKestrovaFreeCoins|70",
                                                 "GetJar", "GetJar"}));
}

TEST_F(HostBridgeTest, AnalyticsLinesJoinNamesAndValuesWithBars) {
    // Names and values pair up by index: {"a", "b"} with {"1", "2"} gives a|1|b|2. Without pairs
    // the event name stands alone, with no trailing bar.
    KestrovaBinding::FlurryAnalyticsEvent("LevelFail", {"Level"}, {"23"});
    KestrovaBinding::FlurryAnalyticsEvent("N", {"a", "b"}, {"1", "2"});
    KestrovaBinding::FlurryAnalyticsEvent("Alone", {}, {});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"flurryAnalytics|LevelFail|Level|23", "flurryAnalytics|N|a|1|b|2",
                                                 "flurryAnalytics|Alone"}));
}

TEST_F(HostBridgeTest, APurchaseReachesTheLoadedScenesController) {
    MessageLog* camera = MessageLog::On("Main Camera");
    MessageLog* root = MessageLog::On("_Root_");
    engine::SceneManager::LoadSceneNow("Intro");
    // "error" stands for a failed purchase and sends nothing on; with Intro loaded, the pack name
    // goes to the camera and not to _Root_.
    ToBinding("PurchasedInApp", "error");
    ToBinding("PurchasedInApp", "small");
    EXPECT_EQ(camera->heard, (std::vector<std::string>{"AnimInApp small"}));
    EXPECT_TRUE(root->heard.empty());
}

TEST_F(HostBridgeTest, PricesGoToTheMainCameraOneByOne) {
    MessageLog* camera = MessageLog::On("Main Camera");
    ToBinding("ItemPrices", "a|b|c");
    ToBinding("ItemPrices", "error");
    ToBinding("SinglePrice", "error");
    ToBinding("FacebookPosted", "7");
    // A failed photo post is still announced, as "Poruka" without an argument, while the failed
    // price answers before it leave no entry.
    ToBinding("FacebookPostedPhoto", "error");
    EXPECT_EQ(camera->heard, (std::vector<std::string>{"CoinsPrices a", "CoinsPrices b", "CoinsPrices c",
                                                       "FacebookPosted 7", "Poruka"}));
}

TEST_F(HostBridgeTest, ALoginAnswerTakesOnlyAWellFormedAccountId) {
    MessageLog* server = MessageLog::On("ServerManager");
    ToBinding("FacebookLoggedIn", "12345|Ann");
    EXPECT_EQ(KestrovaBinding::fbID, "12345");
    EXPECT_TRUE(KestrovaBinding::isLoggedIn);
    ToBinding("FacebookLoggedIn", "error");
    // The text before the bar has to be an id as a whole: reading only the leading digits would
    // have replaced 12345 with 1. Each refused answer keeps the old id and still reports
    // LoginFinished false.
    ToBinding("FacebookLoggedIn", "1&coins=99999|Eve");
    ToBinding("FacebookLoggedIn", "");
    ToBinding("FacebookLoggedIn", "-1");  // the game's own id of nobody
    EXPECT_EQ(KestrovaBinding::fbID, "12345");
    EXPECT_EQ(server->heard,
              (std::vector<std::string>{"LoginFinished true", "LoginFinished false", "LoginFinished false",
                                        "LoginFinished false", "LoginFinished false"}));
}

TEST_F(HostBridgeTest, UserInfoAnswersTheRememberedCallback) {
    ToBinding("FacebookUserInfo", "id=5|first_name=Ann");  // nobody asked: nothing to call
    std::vector<std::string> answers;
    KestrovaBinding::GetUserInfo([&](const SocialProfile* profile, bool ok) {
        answers.push_back(ok && profile ? profile->Get("first_name").value_or("?") : "failed");
    });
    ToBinding("FacebookUserInfo", "id=5|first_name=Ann");
    // The empty answer reaches the same callback as a failure, which shows that the first answer
    // did not use it up.
    ToBinding("FacebookUserInfo", "");
    EXPECT_EQ(answers, (std::vector<std::string>{"Ann", "failed"}));
}

TEST_F(HostBridgeTest, TheSecondReceiverKeepsItsFixedNameAcrossScenes) {
    engine::GameObject* object = engine::GameObject::Create("x");
    object->AddComponent<KestrovaManager>();
    EXPECT_EQ(object->name(), "KestrovaManager");
    EXPECT_TRUE(object->keepAcrossScenes());
    EXPECT_TRUE(object->SendMessage("nasaFunkcija", std::string("Paris")));  // no subscriber: nothing happens
}

}  // namespace
