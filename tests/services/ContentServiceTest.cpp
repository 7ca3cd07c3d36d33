/*
 * Checks the bridge between the host's content service and the game in both directions. Answers
 * come in as messages with one string, sent to an object found by its name, and the tests follow
 * them into the status text, the lives or the purchase controller. Requests go out as host calls
 * whose recorded text is compared.
 */
#include "services/KestrovaCMS.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/LifeManager.h"
#include "services/PurchaseCredit.h"
#include "tests/support/HostFixture.h"
#include "tests/support/MessageLog.h"

namespace {

class ContentServiceTest : public HostFixture {
protected:
    // Lives are set to 2 in the static and in the prefs before the life manager is made, so it
    // starts from 2 whichever of them it reads.
    void SetUp() override {
        HostFixture::SetUp();
        engine::Instantiate("KestrovaCMS");
        cms = KestrovaCMS::Instance();
        LifeManager::lifeLeft = 2;
        engine::PrefsStore::SetInt("LIVES", 2);
        engine::Instantiate("LifeManagerAndroid");
    }
    void Send(const char* method, const char* arg) {
        engine::SendMessage(engine::GameObject::Find("KestrovaCMS"), method, std::string(arg));
    }
    KestrovaCMS* cms = nullptr;
};

// Messages are addressed by object name and may arrive after a scene change, so a renamed or
// destroyed bridge would miss them.
TEST_F(ContentServiceTest, TheBridgeIsFoundByItsFixedNameAndKeptAcrossScenes) {
    ASSERT_NE(cms, nullptr);
    EXPECT_EQ(cms->gameObject().name(), "KestrovaCMS");
    EXPECT_TRUE(cms->gameObject().keepAcrossScenes());
}

// An empty reward changes the status but gives no life. The "1" and the video reward give one life
// apiece: 2 + 1 + 1 = 4.
TEST_F(ContentServiceTest, RewardsGiveOneLifeEach) {
    Send("RewardFinished", "");
    EXPECT_EQ(cms->statusText, "Reward finnished ");
    EXPECT_EQ(LifeManager::lifeLeft, 2);
    Send("RewardFinished", "1");
    Send("VideoADAlert", "Reward");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
}

// The parts of an answer are split at "#". An unknown state such as "Maybe" or a missing part
// leaves the earlier status standing, so a bad answer cannot replace a good one.
TEST_F(ContentServiceTest, HashAnswersSetTheStatusOnlyWhenTheyRead) {
    Send("isActionLoadedResult", "Ready#Level");
    EXPECT_EQ(cms->statusText, "Action sa imenom: Level je dostupan");
    Send("isActionLoadedResult", "Maybe#Level");
    Send("InterstitialStatus", "Ready");
    EXPECT_EQ(cms->statusText, "Action sa imenom: Level je dostupan");
    // Cleared so that the check below shows that the field 83 passes without a log line; the same
    // answer with 84 then leaves the status as it was.
    engine::Log::Clear();
    Send("ReturnedValueFromServer", "5#10#83");
    EXPECT_EQ(cms->statusText, "Procitana vrednost 1 sa servera je: 5 , za optionID: 10 , za fieldID: 83");
    EXPECT_TRUE(engine::Log::Lines().empty());
    Send("ReturnedValueFromServer", "5#10#84");
    Send("CurrentTime", "not a time");
    EXPECT_EQ(cms->statusText, "Procitana vrednost 1 sa servera je: 5 , za optionID: 10 , za fieldID: 83");
    // The day comes first: 03.05.2024 is read as the 3rd of May.
    Send("CurrentTime", "03.05.2024 14:07:09");
    EXPECT_EQ(cms->statusText, "Trenutno vreme na serveru je: 2024-05-03 14:07:09");
}

TEST_F(ContentServiceTest, CallsCarryTheirArgumentsAndAFailureKeepsTheStatus) {
    cms->SetOptionID(1);
    cms->SetFieldID(2);
    cms->ShowBanner(3);
    // The call carries its own 4 and 7, while the status names the stored option 1 and field 2.
    cms->GetValueFromServerWithValues(4, 7);
    EXPECT_EQ(cms->statusText, "Kliknut je GetValueFromServer sa optionID-jem: 1 , i fieldID-jem: 2");
    cms->StartCMSAction("Pause");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"showBanner", "getValueFromServer|4|7", "startAction|Pause"}));
    // Makes the host call fail. The status is then not touched and still names the action before
    // it.
    host->missingMethods.insert("hideBanner");
    cms->HideBanner();
    EXPECT_EQ(cms->statusText, "Kliknut je StartCMSAction za Pause");
    EXPECT_TRUE(engine::Log::Contains("Error Contacting Android!"));
}

TEST_F(ContentServiceTest, AnActionGoesToTheBridgeAndWithoutOneIsLogged) {
    KestrovaCMS::Action("Pause");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"startAction|Pause"}));
    engine::Destroy(&cms->gameObject());
    // The destroyed bridge is gone only after a frame, so the second action has to wait for this
    // step.
    Step();
    KestrovaCMS::Action("Exit");
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("KestrovaCMS: no content service for the action Exit"));
}

// The bridge does not credit the purchase itself but passes the product on to whichever object
// bears the receiver's name; the log joins the method and its argument with a space.
TEST_F(ContentServiceTest, APurchaseThroughTheServiceReachesTheSceneController) {
    MessageLog* controller = MessageLog::On(PurchaseCredit::ReceiverName());
    Send("InAppPurchased", "vrellgiga");
    EXPECT_EQ(controller->heard, (std::vector<std::string>{"AnimInApp vrellgiga"}));
}

}  // namespace
