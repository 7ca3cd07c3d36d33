/*
 * Checks that coins from store packs, pay-by-mobile and offer walls are credited once, and only
 * for input that reads as a valid amount or pack. A scripted store records what it is asked and
 * lets a test fire its events by hand, while the other payments arrive as text messages sent to
 * objects by name. A store purchase is credited through a scene controller, noted as credited, and
 * only then consumed, so a repeated delivery adds nothing. Balances start from the 100 coins set
 * in the fixture.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "platform/ScriptedStore.h"
#include "services/CoinPacks.h"
#include "services/GetJarReciverManager.h"
#include "services/KestrovaBinding.h"
#include "services/OpenIABGoogleInappManager.h"
#include "services/PurchaseCredit.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/TestWallet.h"

namespace {

using engine::PrefsStore;

// A scene controller's credit of a bought pack.
class PackCreditor : public engine::Component {
    GEMFALL_COMPONENT(PackCreditor)
public:
    // Registering the method by name lets a message sent as text reach it.
    static void Describe(engine::TypeBuilder<PackCreditor>& type) {
        type.Method("AnimInApp", &PackCreditor::AnimInApp);
    }
    void AnimInApp(const std::string& id) { CoinPacks::Credit(id); }
};

class PurchasesTest : public HostFixture {
protected:
    // StoreBilling owns the scripted store; the raw pointer kept here is only borrowed, and is
    // good until the store is replaced in TearDown.
    void SetUp() override {
        HostFixture::SetUp();
        auto scripted = std::make_unique<ScriptedStore>();
        store = scripted.get();
        StoreBilling::Use(std::move(scripted));
        TestWallet::Install();
        PrefsStore::SetInt("coins", 100);
        PrefsStore::SetString("storeKey", "KEY-FROM-SETTINGS");
    }
    void TearDown() override {
        StoreBilling::Use(nullptr);
        TestWallet::Uninstall();
        HostFixture::TearDown();
    }
    // The stepped frame lets the component start, which is why Start is the first entry in the
    // store's asks.
    OpenIABGoogleInappManager* Billing() {
        auto* billing = engine::GameObject::Create("billing")->AddComponent<OpenIABGoogleInappManager>();
        Step();
        return billing;
    }
    // Kept apart from Billing so that a test can deliver a purchase while nobody is there to
    // credit it. The object must carry the receiver's name to get the message.
    static void Controller() {
        engine::GameObject::Create(PurchaseCredit::ReceiverName())->AddComponent<PackCreditor>();
    }
    ScriptedStore* store = nullptr;
};

TEST_F(PurchasesTest, ShopAmountsBuyTheirPacks) {
    OpenIABGoogleInappManager* billing = Billing();
    EXPECT_EQ(store->key, "KEY-FROM-SETTINGS");
    EXPECT_FALSE(engine::Log::Contains("KEY-FROM-SETTINGS"));
    // 999 is no pack's amount and still buys the small pack, as 600 does.
    for (int amount : {600, 999, 1800, 46500}) billing->MakePurchase(amount);
    EXPECT_EQ(store->asks, (std::vector<std::string>{"Start", "Purchase vrellsmall", "Purchase vrellsmall",
                                                     "Purchase vrellmedium", "Purchase vrelltera"}));
}

TEST_F(PurchasesTest, APackIsCreditedOnceAndConsumedOnlyAfterItsCredit) {
    Billing();
    const StorePurchase bought{"vrellmedium", "order-1"};
    store->events.purchaseSucceeded(bought);  // no controller: a scene is loading
    EXPECT_EQ(TestWallet::Balance(), 100);
    EXPECT_EQ(store->asks.back(), "Start");
    Controller();
    // The purchase stayed unconsumed, so the store lists it again, and now a controller can take
    // it: 100 + 1800 = 1900.
    store->events.inventorySucceeded({bought});
    EXPECT_EQ(TestWallet::Balance(), 1900);
    EXPECT_EQ(store->asks.back(), "Consume order-1");
    // The consumption failed; the next inventory consumes it again without a second credit.
    store->events.consumeFailed("busy");
    store->events.inventorySucceeded({bought});
    EXPECT_EQ(TestWallet::Balance(), 1900);
    store->events.consumeSucceeded(bought);
    // The note of credited purchases is needed only while the store can still deliver them, so it
    // is dropped once the consumption succeeds.
    EXPECT_FALSE(PrefsStore::HasKey("creditedPurchases"));
}

// The store delivers a purchase until it is consumed: a game killed at the save of its coins must
// have saved with them that they were credited, or the next start credits them again.
TEST_F(PurchasesTest, AStorePurchaseKilledAtItsSaveIsCreditedOnce) {
    const ScratchDirectory folder("purchase-kill");
    const std::string file = (folder / "prefs.txt").string();
    PrefsStore::Open(file);
    PrefsStore::SetInt("coins", 100);
    PrefsStore::Save();
    Billing();
    Controller();
    const StorePurchase bought{"vrellmedium", "order-1"};
    // The child shares the prefs file but has its own copy of memory, so it can die in the middle
    // of a credit while the parent lives on to play the next start.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Log::SetEcho(false);
        // The first write ends the child with kStoppedExitCode. The _exit(0) below is reached only
        // if nothing was saved, and it leaves without running the test program's exit handlers a
        // second time.
        PrefsStore::StopAfterWrites(1);
        store->events.purchaseSucceeded(bought);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), PrefsStore::kStoppedExitCode) << "the purchase saved nothing";

    PrefsStore::Open(file);  // started again, and the store delivers the purchase once more
    store->events.inventorySucceeded({bought});
    // Had the child saved the coins without the note of the credit, this delivery would add 1800
    // again and give 3700.
    EXPECT_EQ(TestWallet::Balance(), 1900);
    EXPECT_EQ(store->asks.back(), "Consume order-1");
    PrefsStore::Open("");
}

TEST_F(PurchasesTest, OnlyTablePacksChangeCoins) {
    // An id outside the table returns false and adds nothing, while both a prefixed id and a bare
    // pack name are found.
    EXPECT_FALSE(CoinPacks::Credit("android.test.purchased"));
    EXPECT_TRUE(CoinPacks::Credit("pelmo.large"));
    EXPECT_TRUE(CoinPacks::Credit("tera"));
    EXPECT_EQ(TestWallet::Balance(), 100 + 4200 + 46500);
    EXPECT_EQ(CoinPacks::ForProduct("Tressavin.Medium")->storeTag, "WP8");
}

TEST_F(PurchasesTest, APackButtonBuysItsPackAndOtherNamesBuyNothing) {
    const struct {
        const char* button;
        std::optional<int> coins;
    } cases[] = {{"small", 600},    {"medium", 1800}, {"large", 4200},         {"mega", 8500},
                 {"giga", 23000},   {"tera", 46500},  {"Small", std::nullopt}, {"vrellsmall", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        // Cleared on each pass, so a line logged for an earlier button cannot satisfy the check.
        // No billing object exists in this test, so a recognised button shows itself by the logged
        // refusal with its coin amount. Names must match exactly: a capital letter or a store
        // product id buys nothing.
        engine::Log::Clear();
        EXPECT_EQ(CoinPacks::CoinsOfButton(c.button), c.coins) << c.button;
        EXPECT_EQ(CoinPacks::Buy(c.button), c.coins.has_value()) << c.button;
        EXPECT_EQ(engine::Log::Contains("no store billing to buy " + std::to_string(c.coins.value_or(0)) + " coins"),
                  c.coins.has_value())
            << c.button;
    }
}

TEST_F(PurchasesTest, PayByMobileCreditsWhatReads) {
    engine::GameObject::Create("binding")->AddComponent<KestrovaBinding>();
    // An answer is an amount and a price split by a bar. Empty, non-numeric, zero and oversized
    // amounts are refused, and so is an amount with no price.
    for (const char* answer : {"", "abc|1.99", "0|1", "99999999|1", "600"})
        engine::SendMessage(engine::GameObject::Find("KestrovaBinding"), "FortumoFinished", std::string(answer));
    EXPECT_EQ(TestWallet::Balance(), 100);
    engine::SendMessage(engine::GameObject::Find("KestrovaBinding"), "FortumoFinished", std::string("600|1.99"));
    EXPECT_EQ(TestWallet::Balance(), 700);
}

class OfferWallsTest : public PurchasesTest {
protected:
    void Send(const char* method, const char* amount) {
        engine::SendMessage(engine::GameObject::Find("GetJarReciverManager"), method, std::string(amount));
    }
    // The object is created under another name, yet Send finds it as GetJarReciverManager once the
    // component is added.
    void Receiver() { engine::GameObject::Create("walls")->AddComponent<GetJarReciverManager>(); }
};

TEST_F(OfferWallsTest, TheMakersWallPaysSeventyAUnitAndResetsTheHostsCount) {
    Receiver();
    Send("ReciveKestrovaFreeCoins", "3");
    // Three units at 70 coins make 210, on top of the starting 100.
    EXPECT_EQ(TestWallet::Balance(), 310);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"flurryAnalytics|AddedCoins|Method|CmsWall|Amount|210",
                                                 "ResetKestrovaFreeCoins"}));
    EXPECT_FALSE(PrefsStore::HasKey("freeCoinsResetOwed"));
}

TEST_F(OfferWallsTest, AResetThatDidNotHappenIsOwedAcrossAKill) {
    host->missingMethods.insert("ResetKestrovaFreeCoins");
    Receiver();
    Send("ReciveKestrovaFreeCoins", "1");
    EXPECT_EQ(TestWallet::Balance(), 170);
    EXPECT_EQ(PrefsStore::GetInt("freeCoinsResetOwed"), 1);
    // Only the world is cleared; the saved settings stay, so the owed reset is still known when
    // the receiver is built again. That retries the reset alone, and the balance stays at 100 +
    // 70.
    engine::World::Current().Reset();  // a new run
    host->missingMethods.clear();
    Receiver();
    EXPECT_FALSE(PrefsStore::HasKey("freeCoinsResetOwed"));
    EXPECT_EQ(Calls().back(), "ResetKestrovaFreeCoins");
    EXPECT_EQ(TestWallet::Balance(), 170);
}

TEST_F(OfferWallsTest, AmountsThatDoNotReadCreditNothing) {
    Receiver();
    // The first SponsorPay reward is withheld, so without this flag its first amount would go
    // uncredited for a reason other than being unreadable.
    PrefsStore::SetInt("fistAppOpen", 1);
    for (const char* amount : {"", "x", "-5", "0", "1e3", "99999999", " 5"}) {
        Send("ReciveKestrovaFreeCoins", amount);
        Send("ReciveSponsorPay", amount);
        Send("ReciveJar", amount);
    }
    EXPECT_EQ(TestWallet::Balance(), 100);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(OfferWallsTest, SponsorPayPaysFromTheSecondRewardAndGetJarEveryTime) {
    Receiver();
    Send("ReciveSponsorPay", "50");
    EXPECT_EQ(TestWallet::Balance(), 100);
    EXPECT_EQ(PrefsStore::GetInt("fistAppOpen"), 1);
    Send("ReciveSponsorPay", "50");
    Send("ReciveJar", "25");
    Send("ReciveJar", "25");
    // The first 50 only sets the flag; the second 50 and two jars of 25 add 100 to the starting
    // 100. Equal amounts in a row are separate rewards, not repeats.
    EXPECT_EQ(TestWallet::Balance(), 200);
}

}  // namespace
