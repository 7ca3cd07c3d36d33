/*
 * Checks the wallet: where its first balance comes from, how spending and earning change it, and
 * that it stays between 0 and ServerManager::kMostCoins. The balance lives in a static and is
 * saved under the pref "coins", so both have to be set before a scene is made. MakeScene then adds
 * the CoinManager, which takes over the saved balance at once and shows it.
 */
#include "services/CoinManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "services/ServerManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDirectory.h"

namespace {

class CoinManagerTest : public EngineFixture {
protected:
    // The balance is static, so without the last line a test would start with what the one before
    // it left, and a first install could not be told from a later start.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        CoinManager::coins = CoinManager::kFirstInstallCoins;
    }
    // A wallet scene: the balance text, the pop-up with its text, and the component.
    static void MakeScene() {
        // The texts and the pop-up have to exist before the CoinManager is added, because it looks
        // for them by name and fills the balance text as soon as it starts.
        engine::GameObject::Create("coinsText")->AddComponent<engine::TextMesh>();
        engine::GameObject* popup = engine::GameObject::Create("Dobio kintu");
        engine::GameObject::Create("Dobio kintu tekst")->transform().SetParent(&popup->transform());
        engine::GameObject::Find("Dobio kintu tekst")->AddComponent<engine::TextMesh>();
        engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
    }
    // Expects the object and its text to exist, so it can be used only after MakeScene.
    static std::string Text(const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::TextMesh>()->text;
    }
};

TEST_F(CoinManagerTest, AFirstInstallSavesThreeHundredAndShowsThem) {
    MakeScene();
    // The default of -1 tells a saved 300 from a key that was not written at all.
    EXPECT_EQ(engine::PrefsStore::GetInt("coins", -1), 300);
    EXPECT_EQ(Text("coinsText"), "300");
}

TEST_F(CoinManagerTest, TheSavedBalanceWins) {
    engine::PrefsStore::SetInt("coins", 45);
    MakeScene();
    EXPECT_EQ(CoinManager::coins, 45);
    EXPECT_EQ(Text("coinsText"), "45");
}

// A price may take the whole balance but not one coin more: 121 of 120 is refused and changes
// nothing, 120 of 120 leaves 0. Then 35 earned and 5 added without the server make 40.
TEST_F(CoinManagerTest, SpendingNeedsTheBalanceAndEveryChangeIsSaved) {
    engine::PrefsStore::SetInt("coins", 120);
    MakeScene();
    EXPECT_FALSE(CoinManager::ReduceCoins(121));
    EXPECT_EQ(CoinManager::coins, 120);
    EXPECT_TRUE(CoinManager::ReduceCoins(120));
    EXPECT_EQ(engine::PrefsStore::GetInt("coins"), 0);
    EXPECT_EQ(Text("coinsText"), "0");
    CoinManager::AddCoins(35);
    EXPECT_EQ(engine::PrefsStore::GetInt("coins"), 35);
    EXPECT_EQ(Text("Dobio kintu tekst"), "+35");
    CoinManager::AddCoinsNoServer(5);
    EXPECT_EQ(CoinManager::coins, 40);
}

}  // namespace

// A balance outside the wallet's range, saved or set, is held at its nearer end, and no change
// wraps around the int limits.
TEST_F(CoinManagerTest, NoBalanceOrChangeWrapsAround) {
    // Being constexpr, these can be passed on inside the lambdas below without a capture.
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    const int most = ServerManager::kMostCoins;
    struct Case {
        const char* what;
        int saved;
        std::function<void()> change;
        int balance;
    };
    // Clamping happens twice, at the start and at the change. The lowest int is first raised to 0,
    // so a price of 50 is then refused. Subtracting the lowest int as a price would overflow, so
    // it is refused and the 100 stay. Adding the highest int to a full wallet would overflow as
    // well and has to stop at the top.
    const Case cases[] = {
        {"a 50-coin booster on the lowest int", kLowest, [] { EXPECT_FALSE(CoinManager::ReduceCoins(50)); }, 0},
        {"a price of the lowest int", 100, [] { EXPECT_FALSE(CoinManager::ReduceCoins(kLowest)); }, 100},
        {"earned coins on the highest int", kHighest, [] { CoinManager::AddCoins(100); }, most},
        {"bought coins of the highest int", most, [] { CoinManager::AddCoinsNoServer(kHighest); }, most},
        {"earned coins of the lowest int", 10, [] { CoinManager::AddCoins(kLowest); }, 0},
        {"the server's balance of the highest int", 10, [] { CoinManager::SetCoins(kHighest, false); }, most},
        {"a balance below zero", 10, [] { CoinManager::SetCoins(-5, false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World::Current().Reset();
        engine::PrefsStore::SetInt("coins", c.saved);
        MakeScene();
        // Checked before the change too, since a saved value out of range has to be corrected at
        // the start already.
        EXPECT_GE(CoinManager::coins, 0);
        EXPECT_LE(CoinManager::coins, most);
        c.change();
        EXPECT_EQ(CoinManager::coins, c.balance);
        EXPECT_EQ(engine::PrefsStore::GetInt("coins"), c.balance);
    }
    EXPECT_TRUE(engine::Log::Contains("out of range"));
}

// A saved balance beyond an int is no unreadable line: it is held at the nearer end of the wallet.
TEST_F(CoinManagerTest, ASavedBalanceBeyondAnIntIsHeldAtTheNearerEnd) {
    const ScratchDirectory folder("coins");
    const std::string file = (folder / "prefs.txt").string();
    const std::pair<const char*, int> cases[] = {{"99999999999", ServerManager::kMostCoins}, {"-99999999999", 0}};
    for (const auto& [saved, held] : cases) {
        SCOPED_TRACE(saved);
        engine::World::Current().Reset();
        CoinManager::coins = CoinManager::kFirstInstallCoins;
        // The stream is a temporary and closes at the end of this statement, so the line is in the
        // file before the store opens it.
        std::ofstream(file) << "coins=int:" << saved << "\n";
        engine::PrefsStore::Open(file);
        MakeScene();
        EXPECT_EQ(CoinManager::coins, held);
        EXPECT_EQ(Text("coinsText"), std::to_string(held));
        // Opening the file again drops what the store held in memory, so the next check sees what
        // was really written.
        engine::PrefsStore::Open(file);
        EXPECT_EQ(engine::PrefsStore::GetInt("coins", -1), held) << "and saved so";
    }
    engine::PrefsStore::Open("");
}
