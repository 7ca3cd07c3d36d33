/*
 * Plays the level scene's popups through scripted taps and back keys: the coin and heart shops,
 * the rating prompt, the daily reward, the free life and the out-of-lives mode. Enter comes first
 * in each test, because it saves coins and lives before loading the scene that reads them. Tap
 * then turns an object's current position into input and plays enough frames for the popup to
 * move. Purchases are reported by firing the scripted store's events by hand, and calls to the
 * host are read back as text. Wallet results are checked in the managers, in PrefsStore or in
 * both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "engine/headless/Dumps.h"
#include "frontend/SystemMessaging.h"
#include "levelflow/LevelScreens.h"
#include "platform/ScriptedHost.h"
#include "platform/ScriptedStore.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "services/OpenIABGoogleInappManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/GameServer.h"
#include "tests/support/HostFixture.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {

// The level scene with its popups, a scripted host and store, and the test server as the network.
class LevelPopups : public WithScriptedHost<GameSceneFixture> {
protected:
    void SetUp() override {
        WithScriptedHost::SetUp();
        auto billing = std::make_unique<ScriptedStore>();
        // Ownership passes to StoreBilling on the next line, so the raw pointer is taken first;
        // through it the tests read the store's requests and fire its events.
        store = billing.get();
        StoreBilling::Use(std::move(billing));
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        // StoreBilling is reached statically, so the scripted store has to be taken out here or it
        // would outlast the test.
        StoreBilling::Use(nullptr);
        server.Stop();
        WithScriptedHost::TearDown();
    }
    // The level with coins and lives saved; online only when asked, through the test server.
    void Enter(int coins, int lives, bool online = false) {
        // Coins and lives are saved before the load so that the scene starts with them; values
        // saved later would not be what it loaded.
        PrefsStore::SetInt("coins", coins);
        PrefsStore::SetInt("LIVES", lives);
        if (online) PrefsStore::SetString("serverHost", server.host());
        // A fatal assertion in a helper leaves only the helper. The test would still run on, so
        // this failure is the first one to look at in a log.
        ASSERT_NE(Load(2, 3, QuietTable()), nullptr);
        Play("", 60);
    }
    // Taps an object where it stands, then lets its popup's clip play out.
    void Tap(const GameObject* object, int frames = 30) {
        ASSERT_NE(object, nullptr);
        // The position is read at the moment of the tap, so a popup still sliding must first be
        // given frames to come to rest.
        const engine::Vector3 at = object->transform().position();
        Play("at " + std::to_string(engine::Time::frameCount + 1) + " tap " + std::to_string(at.x) + " " +
                 std::to_string(at.y) + "\n",
             frames);
    }
    void Tap(const char* name, int frames = 30) { Tap(GameObject::Find(name), frames); }
    // Several popups have children of the same name, such as cancel, so the search starts at the
    // parent. A missing parent or child gives null, which Tap reports as a failure.
    static GameObject* In(const char* parent, const char* child) {
        GameObject* object = GameObject::Find(parent);
        engine::Transform* found = object ? object->transform().Find(child) : nullptr;
        return found ? &found->gameObject() : nullptr;
    }
    // Shows a popup by its clip alone, without the game code that would normally open it; flags
    // such as dailyOut must then be set by the test.
    static void PlayState(const char* object, const char* state) {
        GameObject::Find(object)->GetComponent<engine::Animator>()->Play(state);
    }
    // A popup waiting off to the right is out of the player's view.
    static bool OnScreen(const char* name) { return GameObject::Find(name)->transform().position().x < 9; }
    // One call per line with its fields joined by bars, so a test can search for a call and its
    // arguments as a single string.
    std::string HostDump() const {
        std::string lines;
        for (const std::string& call : Calls()) lines += call + "\n";
        return lines;
    }
    // Counts the particles alive right now. The tests read it straight after the credit, with no
    // frame played in between that could let some die.
    static int Burst() {
        return GameObject::Find("coins partikli")->GetComponent<engine::ParticleSystem>()->particleCount();
    }

    ScriptedStore* store = nullptr;
    GameServer server;
};

TEST_F(LevelPopups, TheCoinShopOpensOnlineAndClosesByItsCancel) {
    Enter(300, 5, true);
    Tap("AddCoins");
    EXPECT_TRUE(root->inAppOut);
    EXPECT_TRUE(OnScreen("inAppScreen"));
    EXPECT_EQ(PrefsStore::GetInt("fistAppOpen"), 1);
    EXPECT_NE(HostDump().find("flurryAnalytics|OpenFreeCoins|Method|TapJoy"), std::string::npos);
    Tap(In("inAppScreen", "cancel"));
    EXPECT_FALSE(root->inAppOut);
    EXPECT_FALSE(OnScreen("inAppScreen"));
    EXPECT_EQ(CoinManager::coins, 300);
}

TEST_F(LevelPopups, OfflineTheShopStaysClosedButItsFirstUseIsRecorded) {
    // Without the third argument no server host is saved, which is what makes this level offline.
    Enter(300, 5);
    Tap("AddCoins");
    EXPECT_FALSE(root->inAppOut);
    EXPECT_FALSE(OnScreen("inAppScreen"));
    // The first use is recorded even though the shop never opened, so the record does not depend
    // on the connection.
    EXPECT_EQ(PrefsStore::GetInt("fistAppOpen"), 1);
    ASSERT_TRUE(SystemMessaging::Show.current);
    EXPECT_EQ(SystemMessaging::Show.current->systemText->text, "No Connection");
}

TEST_F(LevelPopups, TheHeartShopSellsLivesUntilTheFifthClosesIt) {
    Enter(300, 3);
    Tap("addLife");
    ASSERT_TRUE(root->kupovinaSrca);
    // This popup is shown and hidden by its scale and not by sliding aside, so OnScreen would not
    // tell whether it is open.
    EXPECT_FLOAT_EQ(GameObject::Find("Srce Kupovna")->transform().localScale.x, 1);
    // A life costs 50 coins: 300 becomes 250 with the fourth life and 200 with the fifth, which
    // also closes the shop.
    Tap("buyLife");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
    EXPECT_EQ(CoinManager::coins, 250);
    EXPECT_TRUE(root->kupovinaSrca);
    Tap("buyLife");
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 200);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 5);
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_FLOAT_EQ(GameObject::Find("Srce Kupovna")->transform().localScale.x, 0);
    // At five lives the button only beats the timer.
    Tap("addLife");
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_FALSE(root->inAppOut);
}

TEST_F(LevelPopups, ATapBesideTheHeartShopClosesIt) {
    Enter(300, 3);
    Tap("addLife");
    ASSERT_TRUE(root->kupovinaSrca);
    // A bare point is tapped, since no object is meant to be hit; the unchanged lives show that
    // the tap bought nothing.
    Play("at " + std::to_string(engine::Time::frameCount + 1) + " tap 4 12\n", 30);
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_EQ(LifeManager::lifeLeft, 3);
}

TEST_F(LevelPopups, TooFewCoinsForALifeOpenTheCoinShopAndTakeNothing) {
    // 30 coins are less than the price of 50, so the button leads to the coin shop instead of the
    // heart shop.
    Enter(30, 3);
    Tap("addLife");
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_TRUE(root->inAppOut);
    Tap(In("inAppScreen", "cancel"));
    // The heart shop was opened with enough coins, which went before the purchase.
    CoinManager::coins = 100;
    Tap("addLife");
    ASSERT_TRUE(root->kupovinaSrca);
    // Lowers the wallet behind the open shop, so the purchase has to check the price again and not
    // rely on the check made at opening.
    CoinManager::coins = 30;
    // Cleared so that the message found below can only come from this purchase.
    engine::Log::Clear();
    Tap("buyLife");
    EXPECT_EQ(CoinManager::coins, 30);
    EXPECT_EQ(LifeManager::lifeLeft, 3);
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_TRUE(root->inAppOut);
    EXPECT_TRUE(engine::Log::Contains("a life costs 50 coins, the wallet holds 30"));
}

TEST_F(LevelPopups, TheArmedHammerKeepsTheHeartShopShut) {
    Enter(300, 3);
    // With three lives and 300 coins the same tap opens the heart shop in the tests above, so the
    // flag alone makes the difference.
    root->killSwitch = true;
    Tap("addLife");
    EXPECT_FALSE(root->kupovinaSrca);
    EXPECT_FALSE(root->inAppOut);
}

TEST_F(LevelPopups, APackButtonStartsItsPurchaseAndTheCreditComesOnce) {
    Enter(300, 5, true);
    // The billing manager is added and given two frames before the shop is used, so that it is
    // there to take the store's events.
    GameObject::Create("billing")->AddComponent<OpenIABGoogleInappManager>();
    Play("", 2);
    Tap("AddCoins");
    Tap(In("inAppScreen", "medium"));
    EXPECT_FALSE(root->inAppOut);
    EXPECT_EQ(store->asks.back(), "Purchase vrellmedium");
    const StorePurchase bought{"vrellmedium", "order-7"};
    store->events.purchaseSucceeded(bought);
    // 300 coins held plus 1800 for the medium pack.
    EXPECT_EQ(CoinManager::coins, 2100);
    EXPECT_EQ(Burst(), 10);
    // The store tells of it again before the consumption is confirmed: no second credit.
    store->events.inventorySucceeded({bought});
    EXPECT_EQ(CoinManager::coins, 2100);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 2100);
}

TEST_F(LevelPopups, APackBoughtWhileTheSceneReloadsIsCreditedOnce) {
    Enter(300, 5);
    GameObject::Create("billing")->AddComponent<OpenIABGoogleInappManager>();
    Play("", 2);
    const StorePurchase bought{"mega", "order-8"};
    engine::SceneManager::LoadScene("GameScene");
    // Fired after the reload is requested but before another frame is played, so the purchase
    // arrives while the scene is changing.
    store->events.purchaseSucceeded(bought);
    Play("", 3);
    // The reload replaced the manager, so root has to be looked up again.
    root = Extensions::Find<InGameManager>("_Root_");
    // The store repeats the purchase to the new scene. The total stays at 300 + 8500 = 8800; a
    // second credit would make it 17300.
    store->events.inventorySucceeded({bought});
    EXPECT_EQ(CoinManager::coins, 8800);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 8800);
}

struct PackCase {
    const char* id;
    int coins;
    int particles;
};

class LevelPackCredit : public LevelPopups, public ::testing::WithParamInterface<PackCase> {};

TEST_P(LevelPackCredit, CreditsThePackWithItsBurst) {
    Enter(0, 5);
    // Sent by method name with the pack's id as a std::string, so this path credits the pack
    // without the store or the billing manager.
    engine::SendMessage(GameObject::Find("_Root_"), "AnimInApp", std::string(GetParam().id));
    EXPECT_EQ(PrefsStore::GetInt("coins"), GetParam().coins);
    EXPECT_EQ(Burst(), GetParam().particles);
}

// The burst does not follow from the coins: vrellmega and mega both pay 8500 but throw 5 and 20
// particles. The last id pays nothing and throws none.
INSTANTIATE_TEST_SUITE_P(Packs, LevelPackCredit,
                         ::testing::Values(PackCase{"vrellmega", 8500, 5}, PackCase{"mega", 8500, 20},
                                           PackCase{"SamsungLarge", 4200, 20}, PackCase{"Brimmolt.Medium", 1800, 5},
                                           PackCase{"android.test.purchased", 0, 0}));

TEST_F(LevelPopups, TheRatePromptRatesOnceAndGoesOnToTheNextLevel) {
    Enter(300, 5);
    PlayState("RateScreen", "Inapp izlazi");
    Play("", 30);
    // Keeps hold of the manager of the level just played; it turns false when that level's scene
    // is replaced.
    const engine::Ref<InGameManager> played = root;
    // Ten frames are enough to record the rating and open the page but leave the old scene
    // standing, which the check of played relies on. The 75 after them bring in the next level.
    Tap("RateButton", 10);
    EXPECT_EQ(PrefsStore::GetInt("Rate"), 1);
    EXPECT_NE(HostDump().find(std::string("OpenURL|") + "https://gemfall.example/store"), std::string::npos);
    EXPECT_TRUE(played);
    Play("", 75);
    EXPECT_FALSE(played);  // the next level's scene replaced it
    EXPECT_NE(GameObject::Find("_Root_"), nullptr);
}

TEST_F(LevelPopups, TheRatePromptsCancelGoesOnWithoutRating) {
    Enter(300, 5);
    PlayState("RateScreen", "Inapp izlazi");
    Play("", 30);
    const engine::Ref<InGameManager> played = root;
    Tap(In("RateScreen", "RateCancel/cancel"), 85);
    // Asks for the key itself, since reading a number could not tell a rating never saved from a
    // saved zero.
    EXPECT_FALSE(PrefsStore::HasKey("Rate"));
    EXPECT_FALSE(played);
}

struct DailyCase {
    const char* day;
    int coins;
};

class LevelDailyReward : public LevelPopups, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(LevelDailyReward, PaysByTheDayAndLeaves) {
    Enter(0, 5);
    PlayState("DailyScreen", "dailyIzlazi");
    // The clip alone does not set this flag, so it is raised by hand for the collect button to
    // clear.
    NotificationManager::dailyOut = true;
    Play("", 30);
    Tap(In(GetParam().day, "collectDaily"));
    EXPECT_EQ(PrefsStore::GetInt("coins"), GetParam().coins);
    EXPECT_FALSE(NotificationManager::dailyOut);
    EXPECT_FALSE(OnScreen("DailyScreen"));
}

// The reward is 20 coins times the day: day 4 pays 80. Starting from an empty wallet, the saved
// total equals the reward.
INSTANTIATE_TEST_SUITE_P(Days, LevelDailyReward,
                         ::testing::Values(DailyCase{"day1", 20}, DailyCase{"day2", 40}, DailyCase{"day4", 80},
                                           DailyCase{"day5", 100}));

TEST_F(LevelPopups, TheConfirmScreenGivesALifeFree) {
    Enter(300, 2);
    LevelScreens::Show("ConfirmScreen", "CoinsbuY");
    Play("", 30);
    Tap("ButtonConfirm");
    EXPECT_EQ(LifeManager::lifeLeft, 3);
    // The life comes without a charge: lives go from 2 to 3 and the coins stay at 300.
    EXPECT_EQ(CoinManager::coins, 300);
    EXPECT_FLOAT_EQ(GameObject::Find("ConfirmScreen")->transform().localScale.x, 0);
}

TEST_F(LevelPopups, TheBackKeyClosesTheDailyRewardFirstAndThenTheShop) {
    // With 20 coins the life button opens the coin shop, and it does so without a connection,
    // unlike the AddCoins button.
    Enter(20, 3);
    Tap("addLife");
    ASSERT_TRUE(root->inAppOut);
    PlayState("DailyScreen", "dailyIzlazi");
    NotificationManager::dailyOut = true;
    PrefsStore::SetInt("DailyRewardOwed-1", 2);  // as the showing keeps it
    Play("at " + std::to_string(engine::Time::frameCount + 1) + " key back\n", 30);
    EXPECT_FALSE(NotificationManager::dailyOut);
    EXPECT_FALSE(OnScreen("DailyScreen"));
    EXPECT_FALSE(PrefsStore::HasKey("DailyRewardOwed-1")) << "a closed reward is still owed";
    // Closing the reward with the back key pays nothing, and the shop beneath it stays open until
    // the second press.
    EXPECT_EQ(CoinManager::coins, 20);
    EXPECT_TRUE(root->inAppOut);
    Play("at " + std::to_string(engine::Time::frameCount + 1) + " key back\n", 30);
    EXPECT_FALSE(root->inAppOut);
    EXPECT_FALSE(OnScreen("inAppScreen"));
    EXPECT_FALSE(InGameManager::paused);
}

// The out-of-lives screen routes its own buttons to these handlers.
TEST_F(LevelPopups, OutOfLivesTheShopButtonsGoStraightToTheOffersAndTheLifeIsSoldForCoins) {
    Enter(60, 0, true);
    root->outOfLives = true;
    root->AddCoins();
    EXPECT_FALSE(root->inAppOut);
    EXPECT_NE(HostDump().find("ShowOffers"), std::string::npos);
    // The first call sells a life and takes 60 coins down to 10. The second finds 10 too few,
    // changes nothing and opens the coin shop.
    root->GetButton();
    EXPECT_EQ(LifeManager::lifeLeft, 1);
    EXPECT_EQ(CoinManager::coins, 10);
    engine::Log::Clear();
    root->GetButton();
    EXPECT_EQ(LifeManager::lifeLeft, 1);
    EXPECT_EQ(CoinManager::coins, 10);
    EXPECT_TRUE(root->inAppOut);
    EXPECT_TRUE(engine::Log::Contains("a life costs"));
}

TEST_F(LevelPopups, TheAdsCloseLeavesTheOutOfLivesModeForTheMap) {
    Enter(300, 0);
    root->outOfLives = true;
    engine::SendMessage(GameObject::Find("_Root_"), "CloseReklama");
    EXPECT_FALSE(root->outOfLives);
    // The mode is left within the message itself, but the change to the map needs further frames.
    Play("", 240);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MAPA scena");
}

}  // namespace
