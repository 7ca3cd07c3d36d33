#include "services/CoinManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "tests/support/EngineFixture.h"

namespace {

class CoinManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        CoinManager::coins = CoinManager::kFirstInstallCoins;
    }
    // A wallet scene: the balance text, the pop-up with its text, and the component.
    static void MakeScene() {
        engine::GameObject::Create("coinsText")->AddComponent<engine::TextMesh>();
        engine::GameObject* popup = engine::GameObject::Create("Dobio kintu");
        engine::GameObject::Create("Dobio kintu tekst")->transform().SetParent(&popup->transform());
        engine::GameObject::Find("Dobio kintu tekst")->AddComponent<engine::TextMesh>();
        engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
    }
    static std::string Text(const char* name) {
        return engine::GameObject::Find(name)->GetComponent<engine::TextMesh>()->text;
    }
};

TEST_F(CoinManagerTest, AFirstInstallSavesThreeHundredAndShowsThem) {
    MakeScene();
    EXPECT_EQ(engine::PrefsStore::GetInt("coins", -1), 300);
    EXPECT_EQ(Text("coinsText"), "300");
}

TEST_F(CoinManagerTest, TheSavedBalanceWins) {
    engine::PrefsStore::SetInt("coins", 45);
    MakeScene();
    EXPECT_EQ(CoinManager::coins, 45);
    EXPECT_EQ(Text("coinsText"), "45");
}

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
