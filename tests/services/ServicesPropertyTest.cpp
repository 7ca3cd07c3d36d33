// Random sequences of play against the loopback server, with replies lost after the server booked
// them and connections reset: once the faults stop, the server's and the device's balances agree
// and no level result, coin or purchase is lost or counted twice. The sequences are cut into slices
// that run as tests of their own, side by side.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/World.h"
#include "services/CoinPacks.h"
#include "services/GetJarReciverManager.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "tests/support/MessageLog.h"
#include "tests/support/ScratchDirectory.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;
using Fault = GameServer::Fault;
constexpr const char* kAccount = "42";
constexpr int kStartCoins = 1000;
constexpr int kSequences = 200;
constexpr int kSlices = 20;
constexpr double kFaultySeconds = 0.25;  // the request limit while faults come

class ServicesPropertyTest : public ServerFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A late answer comes within the faulty limit (one that does not, on a loaded machine, is
        // one more lost reply); a dropped one never comes.
        server.lateMilliseconds = 100;
        server.holdMilliseconds = 600;
    }
    void TearDown() override {
        ServerFixture::TearDown();
        PrefsStore::Open("");
    }

    // A new run of the game on the same settings file, as after a kill: only what was saved is left.
    void StartGame() {
        engine::World::Current().Reset();
        ServerManager::userID = "-1";
        ServerManager::serverReady = false;
        KestrovaBinding::fbID = "";
        PrefsStore::Open((folder_ / "prefs.txt").string());
        PrefsStore::SetString("serverHost", server.host());
        MessageLog::On("Main Camera");
        engine::GameObject::Create("walls")->AddComponent<GetJarReciverManager>();
        Launch();
        if (PrefsStore::HasKey("autoLogin")) SignIn();
    }
    // The host's login answer; the device's dialog, when it opens, keeps the server's progress.
    void SignIn() {
        auto* camera = engine::GameObject::Find("Main Camera")->GetComponent<MessageLog>();
        camera->heard.clear();
        ServerFixture::SignIn(kAccount);
        if (!camera->heard.empty() && camera->heard.back() == "keepProgressOut") {
            manager->KeepServerProgres();
            Settle();
        }
    }
    bool Owned() const { return ServerManager::AccountOwner() == kAccount; }

    // A level won as the level scene saves it and hands it on.
    void Win(int world, int level, int stars, int score) {
        const std::string starKey = "world" + std::to_string(world) + "star" + std::to_string(level);
        const std::string scoreKey = "HighScoreW" + std::to_string(world) + "L" + std::to_string(level);
        PrefsStore::SetInt(starKey, std::max(stars, PrefsStore::GetInt(starKey)));
        PrefsStore::SetInt(scoreKey, std::max(score, PrefsStore::GetInt(scoreKey)));
        PrefsStore::Save();
        manager->SetProgress(world, level, stars, PrefsStore::GetInt(scoreKey));
        for (auto* best : {&played_, Owned() ? &owned_ : nullptr}) {
            if (!best) continue;
            GameServer::Level& kept = (*best)[level + 20 * (world - 1)];
            kept.stars = std::max(kept.stars, stars);
            kept.score = std::max(kept.score, score);
        }
    }
    // A coin change the wallet reports; counted for the account when it is the account's.
    void Coins(int delta) {
        if (delta < 0 && !TestWallet::Spend(-delta)) return;
        if (delta > 0) WalletBridge::AddCoins(delta);
        if (Owned()) expected_ += delta;
    }

    ScratchDirectory folder_{"property"};
    int expected_ = kStartCoins;
    int purchases_ = 0;                        // packs bought for the account
    std::map<int, GameServer::Level> played_;  // the best of every result played
    std::map<int, GameServer::Level> owned_;   // the best of those played for the account
};

TEST_P(ServicesPropertyTest, BalancesAgreeAndNothingIsLostOrCountedTwice) {
    const Fault faults[] = {Fault::Refuse,         Fault::TransportError,   Fault::Hang, Fault::ShortReply,
                            Fault::MissingElement, Fault::MissingAttribute, Fault::Late, Fault::DropReply,
                            Fault::CutReply,       Fault::ResetAfterDone};
    constexpr int kFaults = static_cast<int>(std::size(faults));
    const char* endpoints[] = {
        "", "addCoins.php", "addInApp.php", "setScoreAndProgress.php", "startInfo.php", "isRegister.php"};
    const char* packs[] = {"vrellsmall", "medium", "VrellLarge"};
    constexpr int kPerSlice = kSequences / kSlices;
    static_assert(kPerSlice * kSlices == kSequences, "every sequence is in a slice");
    for (int sequence = GetParam() * kPerSlice; sequence < (GetParam() + 1) * kPerSlice; ++sequence) {
        SCOPED_TRACE("sequence " + std::to_string(sequence));
        std::mt19937 random(static_cast<uint32_t>(sequence));
        const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
        server.ClearFaults();
        // While faults come, a hung request is given up soon.
        ServerManager::requestSeconds = kFaultySeconds;
        GameServer::Account account;
        account.coins = kStartCoins;
        server.Put(kAccount, account);
        std::filesystem::remove(folder_ / "prefs.txt");
        PrefsStore::Open((folder_ / "prefs.txt").string());
        PrefsStore::SetInt("registered", 1);
        PrefsStore::SetInt("autoLogin", 1);
        PrefsStore::SetString("FbId", kAccount);
        PrefsStore::SetInt("coins", kStartCoins);
        PrefsStore::Save();
        expected_ = kStartCoins;
        purchases_ = 0;
        played_.clear();
        owned_.clear();
        StartGame();

        for (int step = 0; step < 14; ++step) {
            switch (pick(11)) {
                case 0:
                case 1: Win(1 + pick(2), 1 + pick(6), 1 + pick(3), 100 * pick(50)); break;
                case 2: Coins(pick(2) ? 5 + pick(60) : -(5 + pick(60))); break;
                case 3:
                    engine::SendMessage(engine::GameObject::Find("LifeManager"), pick(2) ? "ReduceLife" : "AddLife");
                    break;
                case 4:
                    if (ServerManager::userID != kAccount) SignIn();
                    break;
                case 5:
                    // A log-out, and the next sign-in keeps the server's progress: local changes in
                    // between are the device's own.
                    manager->LogOut();
                    break;
                case 6: {
                    const char* product = packs[pick(3)];
                    if (Owned()) {
                        expected_ += CoinPacks::ForProduct(product)->pack->coins;
                        ++purchases_;
                    }
                    CoinPacks::Credit(product);
                    break;
                }
                case 7:
                    engine::SendMessage(engine::GameObject::Find("GetJarReciverManager"), "ReciveJar",
                                        std::string("25"));
                    if (Owned()) expected_ += 25;
                    break;
                case 8: Coins(NotificationManager::RewardFor("day" + std::to_string(1 + pick(5)))); break;
                case 9: StartGame(); break;  // killed and started again
                case 10: server.Queue(endpoints[pick(6)], faults[pick(kFaults)]); break;
                default: FAIL() << "no step is numbered so";
            }
            Settle();
        }

        // The faults stop; the account signs in once more and syncs, with room for a slow
        // (sanitized, loaded) machine.
        server.ClearFaults();
        ServerManager::requestSeconds = 15;
        if (ServerManager::userID != kAccount || !ServerManager::serverReady) SignIn();
        engine::World::Current().BroadcastPause(true);
        engine::World::Current().BroadcastPause(false);
        Settle();

        const GameServer::Account kept = *server.Find(kAccount);
        ASSERT_EQ(kept.coins, TestWallet::Balance());
        ASSERT_EQ(kept.coins, expected_);
        ASSERT_EQ(kept.purchases, purchases_);
        for (const auto& [level, result] : kept.levels) {
            const int w = (level - 1) / 20 + 1, l = (level - 1) % 20 + 1;
            // Never above what was played (an opened level holds nothing, but one before a won level
            // counts as won with one star and the score 1000), and the device agrees.
            GameServer::Level played = played_.contains(level) ? played_.at(level) : GameServer::Level{};
            if (l < 20 && played_.contains(level + 1) && played_.at(level + 1).stars > 0)
                played = {std::max(played.stars, 1), std::max(played.score, 1000)};
            ASSERT_LE(result.stars, played.stars) << level;
            ASSERT_LE(result.score, played.score) << level;
            ASSERT_EQ(PrefsStore::GetInt("world" + std::to_string(w) + "star" + std::to_string(l)), result.stars);
            ASSERT_EQ(PrefsStore::GetInt("HighScoreW" + std::to_string(w) + "L" + std::to_string(l)), result.score);
        }
        // Every result played for the account is there.
        for (const auto& [level, result] : owned_) {
            ASSERT_TRUE(kept.levels.contains(level)) << level;
            ASSERT_GE(kept.levels.at(level).stars, result.stars) << level;
            ASSERT_GE(kept.levels.at(level).score, result.score) << level;
        }
        ASSERT_FALSE(PrefsStore::HasKey(std::string("coinsToAdd") + kAccount));
        ASSERT_FALSE(PrefsStore::HasKey(std::string("oldProgress") + kAccount));
        ASSERT_FALSE(PrefsStore::HasKey(std::string("pendingInApp") + kAccount));
        ASSERT_FALSE(PrefsStore::HasKey(std::string("coinsReport") + kAccount));
    }
}

INSTANTIATE_TEST_SUITE_P(Slices, ServicesPropertyTest, testing::Range(0, kSlices));

}  // namespace
