/*
 * Drives the coin, purchase and progress reports through the real client against the in-process
 * server, with faults queued for chosen endpoints. A change is first kept in the settings under a
 * key that ends in the account's id, then sent, and its key is removed once the server confirms
 * it. The tests therefore compare three things after each Settle: the server's account, the
 * device's balance and the keys still pending. Calling AddCoins(0) changes nothing itself but
 * starts a sync that sends what is pending.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/CoinManager.h"
#include "services/CoinPacks.h"
#include "services/KestrovaBinding.h"
#include "services/WalletBridge.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;
using Fault = GameServer::Fault;

// An account the server knows, signed in and synced.
class ServerReportsTest : public ServerFixture {
protected:
    // Both sides start at 1000, so a later difference comes from the test itself. The sign-in and
    // the first sync are replaced by setting userID and serverReady directly, after Launch;
    // reports are held back while serverReady is false.
    void SetUp() override {
        ServerFixture::SetUp();
        GameServer::Account account;
        account.coins = 1000;
        server.Put("7", account);
        PrefsStore::SetInt("coins", 1000);
        Launch();
        ServerManager::userID = "7";
        ServerManager::serverReady = true;
    }
    // Reads the account without checking that it exists, which holds because SetUp puts account
    // "7" on the server.
    int ServerCoins() const { return server.Find("7")->coins; }
};

TEST_F(ServerReportsTest, ACoinChangeReachesTheServerOnce) {
    TestWallet::Spend(50);
    TestWallet::Install();
    WalletBridge::AddCoins(20);
    Settle();
    EXPECT_EQ(ServerCoins(), 970);
    EXPECT_EQ(TestWallet::Balance(), 970);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
    // The second change waited for the first reply and went out on its own.
    const auto requests = GameRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The 32 characters reach up to the cache buster, whose value varies. The first request
    // carries -50 alone, not the net -30.
    EXPECT_EQ(requests[0].substr(0, 32), "addCoins.php?fbId=7&coins=-50&d=");
}

TEST_F(ServerReportsTest, TheGamesWalletReportsWhatItSpendsAndEarns) {
    TestWallet::Uninstall();  // the sync now reaches CoinManager itself
    // The game's own wallet counts in this static field, so it is set to the account's 1000 by
    // hand before anything is spent.
    CoinManager::coins = 1000;
    ASSERT_TRUE(CoinManager::ReduceCoins(50));
    WalletBridge::AddCoins(20);
    Settle();
    EXPECT_EQ(ServerCoins(), 970);
    EXPECT_EQ(CoinManager::coins, 970);
    EXPECT_EQ(PrefsStore::GetInt("coins"), 970);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
}

TEST_F(ServerReportsTest, AFailedReportStaysPendingAndGoesWithTheNext) {
    // These three faults leave the server's balance untouched, so nothing is booked twice when the
    // change goes again. The change of -50 waits, the next one brings +10, and both sides end at
    // 1000 - 50 + 10 = 960.
    for (Fault fault : {Fault::Refuse, Fault::TransportError, Fault::ShortReply}) {
        server.Queue("addCoins.php", fault);
        TestWallet::Spend(50);
        Settle();
        EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), -50);
        EXPECT_EQ(ServerCoins(), 1000);
        WalletBridge::AddCoins(10);
        Settle();
        EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
        EXPECT_EQ(ServerCoins(), 960);
        EXPECT_EQ(TestWallet::Balance(), 960);
        // Puts both sides back to 1000 so that the next fault starts from the same balance.
        server.Put("7", GameServer::Account{{}, 1000, {}, 0, {}});
        PrefsStore::SetInt("coins", 1000);
    }
}

TEST_F(ServerReportsTest, ARequestPastItsTimeLimitFailsAndKeepsItsDelta) {
    ServerManager::requestSeconds = 0.3;
    server.Queue("addCoins.php", Fault::Hang);
    TestWallet::Spend(30);
    Settle();
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), -30);
    EXPECT_TRUE(engine::Log::Contains("addCoins.php: no answer within 0.3 s"));
}

// The server booked the report, but the device never got its confirmation: the report goes again
// with the next sync, and the server, honouring its id, books it once.
TEST_F(ServerReportsTest, AReportWhoseReplyIsLostIsBookedOnce) {
    struct Case {
        const char* name;
        const char* endpoint;
        Fault fault;
        int coins;  // what the report brings
    };
    const Case cases[] = {
        {"coins, reply dropped", "addCoins.php", Fault::DropReply, 40},
        {"coins, reply past the limit", "addCoins.php", Fault::Late, 40},
        {"coins, reply cut", "addCoins.php", Fault::CutReply, 40},
        {"coins, reset after booking", "addCoins.php", Fault::ResetAfterDone, 40},
        {"purchase, reply dropped", "addInApp.php", Fault::DropReply, 600},
        {"purchase, reply past the limit", "addInApp.php", Fault::Late, 600},
        {"purchase, reply cut", "addInApp.php", Fault::CutReply, 600},
        {"purchase, reset after booking", "addInApp.php", Fault::ResetAfterDone, 600},
    };
    // The client gives up after 300 ms, while a late answer takes 600 ms, so the late cases really
    // lose their reply.
    ServerManager::requestSeconds = 0.3;
    server.lateMilliseconds = 600;
    server.holdMilliseconds = 600;  // a dropped reply's connection is let go soon after the client gave up
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Put("7", GameServer::Account{{}, 1000, {}, 0, {}});
        PrefsStore::SetInt("coins", 1000);
        server.Queue(c.endpoint, c.fault);
        // The string_view makes this a comparison of text; two const char pointers would be
        // compared by address.
        if (std::string_view(c.endpoint) == "addCoins.php")
            WalletBridge::AddCoins(c.coins);
        else
            CoinPacks::Credit("vrellsmall");
        // The client can be done while the server is still working on the late answer. The loop
        // below waits for it, so the repeated report does not overtake the first.
        Settle();
        while (server.busy() > 0 && c.fault == Fault::Late) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        manager->AddCoins(0);  // the next sync
        Settle();
        const GameServer::Account kept = *server.Find("7");
        EXPECT_EQ(kept.coins, 1000 + c.coins);
        EXPECT_EQ(TestWallet::Balance(), kept.coins);
        // The purchase was sent twice but must count as one; a report booked twice would also
        // leave 2200 coins instead of 1600.
        EXPECT_EQ(kept.purchases, std::string_view(c.endpoint) == "addInApp.php" ? 1 : 0);
        for (const char* key : {"coinsToAdd7", "coinsReport7", "pendingInApp7"})
            EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    }
}

// A reply that names another account than the one that asked changes nothing on the device; what
// it was to confirm goes again.
TEST_F(ServerReportsTest, AReplyForAnotherAccountIsRefused) {
    // The other account is given a huge balance and finished levels, so taking its reply by
    // mistake would show at once on the device.
    GameServer::Account other;
    other.coins = 999999;
    other.levels = {{1, {3, 5000}}, {2, {3, 5000}}};
    server.Put("other", other);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"addCoins.php", [] { WalletBridge::AddCoins(40); }},
        {"addInApp.php", [] { CoinPacks::Credit("vrellsmall"); }},
        {"startInfo.php", [this] { manager->StartRoutine("SyncStars"); }},
    };
    for (const auto& [endpoint, act] : cases) {
        SCOPED_TRACE(endpoint);
        // The log is emptied for each endpoint, so the message found below belongs to this one and
        // not to the round before.
        engine::Log::Clear();
        server.Queue(endpoint, Fault::OtherAccount);
        act();
        Settle();
        EXPECT_TRUE(engine::Log::Contains(std::string(endpoint) + ": the reply is for another account; refused"));
        // The device's own coins reach at most 1000 + 40 + 600 = 1640, so 2000 separates them from
        // the other account's 999999.
        EXPECT_LT(TestWallet::Balance(), 2000);
        EXPECT_FALSE(PrefsStore::HasKey("world1star1"));
    }
    // The two refused confirmations left their reports pending; this sync sends them again, and
    // the server must end at 1640, with neither lost nor doubled.
    manager->AddCoins(0);
    Settle();
    EXPECT_EQ(ServerCoins(), 1640);
    EXPECT_EQ(TestWallet::Balance(), 1640);
}

TEST_F(ServerReportsTest, ABalanceThatDoesNotReadLeavesTheLocalOne) {
    // The reply comes without a readable balance. The device must keep its own 1000 + 5 and not
    // fall to zero or some default.
    server.Queue("addCoins.php", Fault::MissingAttribute);
    WalletBridge::AddCoins(5);
    Settle();
    EXPECT_EQ(TestWallet::Balance(), 1005);
    EXPECT_TRUE(engine::Log::Contains("The server's balance is missing or out of range"));
}

TEST_F(ServerReportsTest, SignedOutChangesStayLocalAndSignedInOnesWaitForTheGate) {
    ServerManager::userID = "";
    TestWallet::Spend(50);
    Settle();
    EXPECT_EQ(static_cast<int>(GameRequests().size()), 0);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd"));
    ServerManager::userID = "7";
    // With the gate closed the change is kept under the account's key but no request goes out.
    ServerManager::serverReady = false;
    WalletBridge::AddCoins(40);
    Settle();
    EXPECT_EQ(static_cast<int>(GameRequests().size()), 0);
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), 40);
    ServerManager::serverReady = true;
    manager->AddCoins(0);
    Settle();
    // The result is 1040 and not 990: the 50 coins spent while signed out were never kept for the
    // account.
    EXPECT_EQ(ServerCoins(), 1040);
}

TEST_F(ServerReportsTest, APurchaseReportIsKeptUntilConfirmedAndLeavesTheCoinDelta) {
    server.Queue("addInApp.php", Fault::TransportError);
    server.Queue("addCoins.php", Fault::Refuse);
    TestWallet::Spend(100);  // refused: -100 pending
    Settle();
    // The 600 coins are credited on the device alone, because the purchase report below brings the
    // same coins to the server; reporting them as a coin change too would count them twice.
    WalletBridge::AddCoinsNoServer(600);
    manager->AddInApp("vrellsmall", 600, 1.99f, "Android");
    Settle();
    // A kept purchase is one line: product, coins, price with two decimals, platform and an id of
    // 32 hex digits, ended by a line break.
    EXPECT_THAT(PrefsStore::GetString("pendingInApp7"),
                testing::MatchesRegex("vrellsmall\\|600\\|1\\.99\\|Android\\|[0-9a-f]{32}\n"));
    manager->AddCoins(0);
    Settle();
    EXPECT_FALSE(PrefsStore::HasKey("pendingInApp7"));
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
    // The refused -100 and the purchase stay separate reports, and both arrive: 1000 - 100 + 600 =
    // 1500.
    EXPECT_EQ(ServerCoins(), 1500);
    EXPECT_EQ(TestWallet::Balance(), 1500);
    EXPECT_EQ(server.Find("7")->purchases, 1);
    bool priced = false;
    for (const std::string& request : GameRequests()) priced |= request.find("money=1.99") != std::string::npos;
    EXPECT_TRUE(priced);
}

// A pay-by-mobile answer is its coins and its price, whatever follows a second bar; the coins are
// credited only with a report that is kept, so the next sync cannot take them away.
TEST_F(ServerReportsTest, APayByMobileAnswerIsCreditedOnlyWithItsReport) {
    // The object is created as "binding" but looked up below as "KestrovaBinding", so the messages
    // arrive only if the component makes itself known by that name.
    engine::GameObject::Create("binding")->AddComponent<KestrovaBinding>();
    const struct {
        const char* answer;
        int credited;
    } cases[] = {{"600|1.99", 600}, {"600|1.99|extra", 600}, {"600|1.99\nx", 0}, {"600||", 600}};
    // The expected balance runs 1600, 2200, 2200, 2800. The third answer has a line break in its
    // price, which would split the kept report, as each one ends with a line break; it credits
    // nothing. An empty price still credits its coins.
    int expected = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        engine::SendMessage(engine::GameObject::Find("KestrovaBinding"), "FortumoFinished", std::string(c.answer));
        Settle();
        manager->AddCoins(0);  // the next sync
        Settle();
        expected += c.credited;
        EXPECT_EQ(TestWallet::Balance(), expected);
        EXPECT_EQ(ServerCoins(), expected);
        EXPECT_FALSE(PrefsStore::HasKey("pendingInApp7"));
    }
    bool priced = false;
    for (const std::string& request : GameRequests())
        priced |= request.find("nameInApp=Fortume&coins=600&money=1.99&platform=WP8Fortumo&") != std::string::npos;
    EXPECT_TRUE(priced);
}

// A purchase report the server refuses, time after time, waits for the next sync; the reports after
// it go on.
TEST_F(ServerReportsTest, APurchaseReportRefusedForGoodHoldsBackNoOtherReport) {
    // The fault is queued 1000 times, far more than this test sends, so every attempt is refused
    // until ClearFaults.
    server.Queue("addInApp.php", Fault::Refuse, 1000);
    CoinPacks::Credit("vrellsmall");
    Settle();
    WalletBridge::AddCoins(70);
    Settle();
    EXPECT_EQ(ServerCoins(), 1070);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
    EXPECT_TRUE(PrefsStore::HasKey("pendingInApp7"));
    EXPECT_TRUE(engine::Log::Contains(
        "addInApp.php: refused; the purchase report of 600 coins (vrellsmall) is held until the next sync"));
    // The server's balance of 1070 lacks the held purchase. Taking it over as it stands would
    // remove the 600 bought coins from the device, which must show 1070 + 600.
    EXPECT_EQ(TestWallet::Balance(), 1670);
    // The server takes it again: the next sync sends it.
    server.ClearFaults();
    manager->StartRoutine("SyncStars");
    Settle();
    EXPECT_EQ(ServerCoins(), 1670);
    EXPECT_EQ(TestWallet::Balance(), 1670);
    EXPECT_FALSE(PrefsStore::HasKey("pendingInApp7"));
}

// The progress pairs are digits and ";" and go as they are.
TEST_F(ServerReportsTest, TheProgressPairsGoUnescaped) {
    // The first upload is refused so that its result joins the second one, which then has two
    // values in each list. World 2 level 5 is number 5 + 20 = 25.
    server.Queue("setScoreAndProgress.php", Fault::Refuse);
    manager->SetProgress(2, 5, 1, 800);
    Settle();
    manager->SetProgress(2, 6, 3, 1200);
    Settle();
    const std::vector<std::string> requests = GameRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].starts_with("setScoreAndProgress.php?fbId=7&level=25;26&star=1;3&score=800;1200&d="))
        << requests[1];
    EXPECT_EQ(server.Find("7")->levels.at(26).score, 1200);
}

TEST_F(ServerReportsTest, ALateConfirmationKeepsWhatWasMergedAfterIt) {
    server.Queue("setScoreAndProgress.php", Fault::Late);
    manager->SetProgress(2, 5, 1, 800);
    // A few frames let the first upload leave with one star and 800 points before the better
    // result is merged.
    for (int i = 0; i < 5; ++i) Frame();
    manager->SetProgress(2, 5, 3, 900);  // merged while the first upload is out
    manager->SetProgress(2, 6, 1, 100);
    Settle();
    // The late reply confirms just the older result, so 3 stars and 900 points must stay pending
    // and go out in another upload before the key is removed.
    EXPECT_FALSE(PrefsStore::HasKey("oldProgress7"));
    const GameServer::Account account = *server.Find("7");
    EXPECT_EQ(account.levels.at(25).stars, 3);
    EXPECT_EQ(account.levels.at(25).score, 900);
    EXPECT_EQ(account.levels.at(26).stars, 1);
}

TEST_F(ServerReportsTest, AFailedUploadKeepsTheMergedResults) {
    server.Queue("setScoreAndProgress.php", Fault::Refuse);
    manager->SetProgress(1, 3, 2, 500);
    Settle();
    // The refused result is kept in the same form in which it is sent, and the next result is
    // merged into it, so one later upload brings both levels.
    EXPECT_EQ(PrefsStore::GetString("oldProgress7"), "level=3&star=2&score=500");
    manager->SetProgress(1, 4, 1, 90);
    Settle();
    EXPECT_FALSE(PrefsStore::HasKey("oldProgress7"));
    EXPECT_EQ(server.Find("7")->levels.size(), 2u);
}

TEST_F(ServerReportsTest, NoServerSetMeansEveryExchangeFailsAndKeepsItsData) {
    // Without a host no address can be built. That has to count as a failed exchange, which keeps
    // its data, and not as a finished one.
    PrefsStore::DeleteKey("serverHost");
    TestWallet::Spend(10);
    manager->SetProgress(1, 1, 3, 100);
    Settle();
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), -10);
    EXPECT_TRUE(PrefsStore::HasKey("oldProgress7"));
    EXPECT_TRUE(engine::Log::Contains("No game server is set: addCoins.php is not sent"));
}

TEST_F(ServerReportsTest, ThePlayersIdNeverReachesTheLog) {
    // The failure makes the client log about a request whose address carries the player's id, the
    // moment when the id could slip into a line.
    server.Queue("", Fault::TransportError);
    TestWallet::Spend(10);
    Settle();
    for (const std::string& line : engine::Log::Lines()) EXPECT_EQ(line.find("fbId"), std::string::npos) << line;
}

// Pending coin changes at the int limits are held in range, when they are added and when changes
// kept before they were kept per account join the account's.
TEST_F(ServerReportsTest, PendingCoinChangesNeverWrapAround) {
    constexpr int kHighest = std::numeric_limits<int>::max();
    // With the gate closed the two changes add up in the settings instead of being sent. Their
    // plain sum, 4294967294, does not fit an int, so it is held at kMostCoins.
    ServerManager::serverReady = false;
    manager->AddCoins(kHighest);
    manager->AddCoins(kHighest);
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), ServerManager::kMostCoins);
    PrefsStore::SetInt("coinsToAdd7", kHighest);
    // The key without an account is the older form. Launch adds it to the account named by "FbId"
    // and removes it, since a key left behind would be added again at the next start.
    PrefsStore::SetInt("coinsToAdd", kHighest);
    PrefsStore::SetString("FbId", "7");
    Launch();
    EXPECT_EQ(PrefsStore::GetInt("coinsToAdd7"), ServerManager::kMostCoins);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd"));
}
}  // namespace
