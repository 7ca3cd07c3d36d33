// The coin and purchase reports against the gemfall_gameserver program, each of its faults set with
// its command-line switches: whatever a report meets, the next sync leaves the device and the
// server with the same balance, every coin counted once.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "services/CoinPacks.h"
#include "services/WalletBridge.h"
#include "tests/support/GameServerProgram.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;
using Fault = GameServer::Fault;

enum class Report { Coins, Purchase, Both };

const char* NameOf(Report report) {
    switch (report) {
        case Report::Coins: return "coins";
        case Report::Purchase: return "purchase";
        case Report::Both: return "both";
    }
    return "";
}

// An account the program knows, signed in and synced; the in-process server is not used.
class ServerFaultsProgramTest : public ServerFixture {
protected:
    bool StartProgram(std::vector<std::string> switches) {
        switches.insert(switches.begin(), {"--account", "7:1000", "--account", "other:0"});
        if (!program.Start(switches)) return false;
        PrefsStore::SetString("serverHost", program.host());
        PrefsStore::SetInt("coins", 1000);
        ServerManager::requestSeconds = 0.3;
        Launch();
        ServerManager::userID = "7";
        ServerManager::serverReady = true;
        return true;
    }
    // What the report brings.
    static int Make(Report report) {
        int coins = 0;
        if (report != Report::Coins) {
            CoinPacks::Credit("vrellsmall");
            coins += 600;
        }
        if (report == Report::Coins) {
            WalletBridge::AddCoins(40);
            coins += 40;
        }
        if (report == Report::Both) {
            TestWallet::Spend(30);
            coins -= 30;
        }
        return coins;
    }
    void ExpectSettled(int balance) {
        EXPECT_EQ(program.Coins("7"), balance);
        EXPECT_EQ(TestWallet::Balance(), balance);
        for (const char* key : {"coinsToAdd7", "coinsReport7", "pendingInApp7"})
            EXPECT_FALSE(PrefsStore::HasKey(key)) << key;
    }
    GameServerProgram program;
};

class EveryFaultOfTheProgram : public ServerFaultsProgramTest,
                               public testing::WithParamInterface<std::tuple<const char*, Fault, Report>> {};

TEST_P(EveryFaultOfTheProgram, TheNextSyncSettlesTheReportOnce) {
    const auto [endpoint, fault, report] = GetParam();
    ASSERT_TRUE(StartProgram(
        {"--fault", std::string(endpoint) + ":" + GameServer::NameOf(fault), "--late-ms", "600", "--hold-ms", "600"}));
    const int brought = Make(report);
    Settle();
    // An answer held past the client's limit is let go before the next sync.
    if (fault == Fault::Late || fault == Fault::Hang || fault == Fault::DropReply)
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // What the fault left, for the XML report (--gtest_output=xml).
    RecordProperty("deviceAfterFault", TestWallet::Balance());
    RecordProperty("serverAfterFault", program.Coins("7").value_or(-1));
    manager->StartRoutine("SyncStars");  // the next sync, as a resume starts it
    Settle();
    RecordProperty("deviceAtEnd", TestWallet::Balance());
    RecordProperty("serverAtEnd", program.Coins("7").value_or(-1));
    ExpectSettled(1000 + brought);
}

std::string CaseName(const testing::TestParamInfo<EveryFaultOfTheProgram::ParamType>& info) {
    std::string name = std::string(std::get<0>(info.param)) + "_" + GameServer::NameOf(std::get<1>(info.param)) + "_" +
                       NameOf(std::get<2>(info.param));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ServerFaults, EveryFaultOfTheProgram,
                         testing::Combine(testing::Values("addCoins.php", "addInApp.php"),
                                          testing::Values(Fault::Refuse, Fault::TransportError, Fault::Hang,
                                                          Fault::ShortReply, Fault::MissingElement,
                                                          Fault::MissingAttribute, Fault::Late, Fault::DropReply,
                                                          Fault::CutReply, Fault::ResetAfterDone, Fault::OtherAccount),
                                          testing::Values(Report::Coins, Report::Purchase, Report::Both)),
                         CaseName);

// A purchase report the program refuses every time waits; the coin report after it goes on.
TEST_F(ServerFaultsProgramTest, APurchaseReportRefusedForGoodLetsTheCoinsGo) {
    ASSERT_TRUE(StartProgram({"--fault", "addInApp.php:refuse:1000"}));
    CoinPacks::Credit("vrellsmall");
    WalletBridge::AddCoins(70);
    Settle();
    manager->AddCoins(0);
    Settle();
    EXPECT_EQ(program.Coins("7"), 1070);
    EXPECT_EQ(TestWallet::Balance(), 1670);
    EXPECT_FALSE(PrefsStore::HasKey("coinsToAdd7"));
    EXPECT_TRUE(PrefsStore::HasKey("pendingInApp7"));
    EXPECT_NE(program.Printed().find("addInApp.php?fbId=7&nameInApp=vrellsmall"), std::string::npos);
    EXPECT_NE(program.Printed().find("[refuse]"), std::string::npos);
}

// A report booked whose reply was dropped, a pack bought signed out, then this device's progress
// kept over the account's: every coin stays.
TEST_F(ServerFaultsProgramTest, KeepingTheDevicesProgressAfterADroppedReplyKeepsEveryCoin) {
    ASSERT_TRUE(StartProgram({"--account", "7:5000", "--fault", "addCoins.php:drop-reply", "--hold-ms", "600"}));
    PrefsStore::SetInt("coins", 5000);
    PrefsStore::SetInt("world1star1", 2);
    WalletBridge::AddCoins(100);
    Settle();
    EXPECT_EQ(program.Coins("7"), 5100);  // booked, the reply lost
    EXPECT_TRUE(PrefsStore::HasKey("coinsReport7"));
    manager->LogOut();
    CoinPacks::Credit("vrelltera");
    EXPECT_EQ(TestWallet::Balance(), 51600);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    SignIn("7");
    manager->KeepLocalProgres();
    Settle();
    const SocialProfile profile = Profile("7");
    ASSERT_TRUE(social->Answer(&profile, true));
    Settle();
    ExpectSettled(51600);
}

}  // namespace
