/*
 * Runs the map's popups (heart shop, coin shop, rate prompt and daily reward) against a scripted
 * host that keeps the calls made to it. Enter stores coins and lives and loads the map; Release
 * then sends a button to the map's camera object as a message of the same name. The tests check
 * that the flags on the map, the place or scale of the popup and the contents of the wallet agree
 * after each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PrefsStore.h"
#include "levelflow/ShopPopups.h"
#include "platform/ScriptedHost.h"
#include "services/CoinManager.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "services/PurchaseCredit.h"
#include "tests/support/HostFixture.h"
#include "tests/worldmap/MapFixture.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {

// The map with its popups and a scripted host. The map's release hands the object both pressed and
// released to the handler of its name, as Release does here.
class MapPopups : public WithScriptedHost<MapFixture> {
protected:
    // Coins and lives are stored before LoadMap so that the map comes up with them.
    void Enter(int coins, int lives) {
        PrefsStore::SetInt("coins", coins);
        PrefsStore::SetInt("LIVES", lives);
        ASSERT_NE(LoadMap(), nullptr);
        Play("", 2);
    }
    void Release(GameObject* button) {
        // A null button stops here, before its name is read. The ASSERT leaves only this helper,
        // not the test that called it.
        ASSERT_NE(button, nullptr);
        engine::SendMessage(GameObject::Find("Main Camera"), button->name(), engine::Ref<GameObject>(button));
        Play("", 30);
    }
    void Release(const char* name) { Release(GameObject::Find(name)); }
    // Names such as "cancel" occur under more than one popup, so the button is looked up below its
    // own parent. The parent must exist, as it is dereferenced at once; a missing child gives
    // null, which Release reports.
    static GameObject* In(const char* parent, const char* child) {
        engine::Transform* found = GameObject::Find(parent)->transform().Find(child);
        return found ? &found->gameObject() : nullptr;
    }
    // Closed screens wait to the right of the view, so only the right bound is tested. The heart
    // shop is hidden by scale 0 instead, which HeartScale reads.
    static bool OnScreen(const char* name) { return GameObject::Find(name)->transform().position().x < 4.5f; }
    static float HeartScale() { return GameObject::Find("Srce Kupovna")->transform().localScale.x; }
};

TEST_F(MapPopups, EveryPopupAndItsButtonsStandInTheMap) {
    Enter(300, 5);
    for (const char* name :
         {"inAppScreen", "zivot kupovina", "Srce Kupovna",  "buyLife",         "DailyScreen",  "RateScreen",
          "RateButton",  "ConfirmScreen",  "ButtonConfirm", "cancelLife",      "addLife",      "AddCoins",
          "fortumo",     "small",          "medium",        "large",           "mega",         "giga",
          "tera",        "getJarCoins",    "tapJoyCoins",   "SponsorPayCoins", "freeCoinsCms", "collectDaily",
          "lifeTimer",   "coins partikli", "coinsText"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_FALSE(OnScreen("inAppScreen"));
    EXPECT_FALSE(OnScreen("DailyScreen"));
    EXPECT_FALSE(OnScreen("RateScreen"));
    EXPECT_FLOAT_EQ(HeartScale(), 0);
    EXPECT_EQ(Text("coinsText"), "300");
}

// The screens' layer is drawn by the curtain's camera alone, which sees what the map's camera sees.
TEST_F(MapPopups, ThePopupsAreDrawnOnceWhereTheMapsTapsFindThem) {
    Enter(300, 5);
    auto* view = Extensions::Find<engine::Camera>("Main Camera");
    auto* overlay = Extensions::Find<engine::Camera>("Camera");
    ASSERT_NE(overlay, nullptr);
    // A culling mask has one bit per layer, so shifting 1 by the layer number gives the bit to
    // look for. If both cameras had it, the popups would be drawn twice; with it in neither, not
    // at all.
    const int screens = 1 << GameObject::Find("inAppScreen")->layer;
    EXPECT_EQ(view->cullingMask & screens, 0);
    EXPECT_NE(overlay->cullingMask & screens, 0);
    // Equal size and position make a popup appear exactly where a tap through the map's camera
    // lands.
    EXPECT_FLOAT_EQ(overlay->orthographicSize, view->orthographicSize);
    EXPECT_EQ(overlay->transform().position(), view->transform().position());
}

TEST_F(MapPopups, TheHeartShopSellsLivesUntilTheFifthClosesIt) {
    Enter(300, 3);
    Release("addLife");
    ASSERT_TRUE(map->kupovinaSrca);
    EXPECT_FLOAT_EQ(HeartScale(), 1);
    Release("buyLife");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
    EXPECT_TRUE(map->kupovinaSrca);
    Release("buyLife");
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    // Two lives at 50 coins each: 300 - 2 * 50 = 200. The store and the text on screen must both
    // show it.
    EXPECT_EQ(PrefsStore::GetInt("coins"), 200);
    EXPECT_EQ(Text("coinsText"), "200");
    // The fifth life fills the count, and the shop closes without a cancel.
    EXPECT_FALSE(map->kupovinaSrca);
    EXPECT_FLOAT_EQ(HeartScale(), 0);
}

TEST_F(MapPopups, TooFewCoinsForALifeOpenTheCoinShopAndTakeNothing) {
    Enter(20, 2);
    Release("addLife");
    // With 20 coins the heart shop is passed over and the coin shop opens directly.
    EXPECT_FALSE(map->kupovinaSrca);
    EXPECT_TRUE(map->inAppOut);
    EXPECT_TRUE(OnScreen("inAppScreen"));
    Release(In("inAppScreen", "cancel"));
    EXPECT_FALSE(map->inAppOut);
    EXPECT_FALSE(OnScreen("inAppScreen"));
    // Shown with enough coins, bought with too few.
    CoinManager::coins = 80;
    Release("addLife");
    CoinManager::coins = 20;
    // Cleared so that the message found below belongs to this purchase.
    engine::Log::Clear();
    Release("buyLife");
    EXPECT_EQ(CoinManager::coins, 20);
    EXPECT_EQ(LifeManager::lifeLeft, 2);
    EXPECT_FALSE(map->kupovinaSrca);
    EXPECT_TRUE(map->inAppOut);
    EXPECT_TRUE(engine::Log::Contains("a life costs 50 coins, the wallet holds 20"));
}

TEST_F(MapPopups, TheRatePromptClosesOnTheMapAndRatesOnce) {
    Enter(300, 5);
    // The screen is moved by playing its clip directly, without waiting for the map to ask for a
    // rating.
    GameObject::Find("RateScreen")->GetComponent<engine::Animator>()->Play("Inapp izlazi");
    Play("", 30);
    Release(In("RateScreen", "RateCancel/cancel"));
    EXPECT_FALSE(OnScreen("RateScreen"));
    // Cancelling stores nothing; the key appears only after RateButton.
    EXPECT_FALSE(PrefsStore::HasKey("Rate"));
    // The map's script is still on the camera, so the cancel closed the popup and did not leave
    // the map.
    EXPECT_NE(GameObject::Find("Main Camera")->GetComponent<LevelSelectionScript>(), nullptr);
    Release("RateButton");
    EXPECT_EQ(PrefsStore::GetInt("Rate"), 1);
    EXPECT_EQ(host->calls().back().Line(), "OpenURL|https://gemfall.example/store");
}

TEST_F(MapPopups, TheDailyRewardPaysByTheDigitOfItsDay) {
    Enter(0, 5);
    GameObject::Find("DailyScreen")->GetComponent<engine::Animator>()->Play("dailyIzlazi");
    // Playing the clip by hand does not stand for the whole opening, so the flag that collecting
    // must clear is set here.
    NotificationManager::dailyOut = true;
    Play("", 30);
    // The number in the parent's name picks the reward: the button under "day4" pays 80.
    Release(In("day4", "collectDaily"));
    EXPECT_EQ(PrefsStore::GetInt("coins"), 80);
    EXPECT_FALSE(NotificationManager::dailyOut);
    EXPECT_FALSE(OnScreen("DailyScreen"));
}

TEST_F(MapPopups, PackButtonsCloseTheShopSilentlyAndABoughtPackIsCredited) {
    Enter(100, 5);
    map->Popups().OpenCoinShop();
    Play("", 30);
    engine::Log::Clear();
    Release(In("inAppScreen", "small"));
    // Pressing a pack button closes the shop and logs the request; it credits nothing by itself.
    // Coins come with Announce.
    EXPECT_FALSE(map->inAppOut);
    EXPECT_TRUE(engine::Log::Contains("AAAAAAAAAAAAAAA2"));
    EXPECT_TRUE(engine::Log::Contains("MakePurchase: vrellsmall"));
    EXPECT_TRUE(PurchaseCredit::Announce("giga"));
    // The 100 coins from Enter plus 23000 for this pack.
    EXPECT_EQ(PrefsStore::GetInt("coins"), 23100);
    EXPECT_EQ(GameObject::Find("coins partikli")->GetComponent<engine::ParticleSystem>()->particleCount(), 20);
    // True comes back for an unknown pack too, so the result does not tell whether coins were
    // paid.
    EXPECT_TRUE(PurchaseCredit::Announce("not.a.pack"));
    EXPECT_EQ(PrefsStore::GetInt("coins"), 23100);
}

}  // namespace
