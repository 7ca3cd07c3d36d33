#include "services/LifeManager.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "tests/support/GameFixture.h"

namespace {

class LifeManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
    }
    static LifeManager* Make() {
        engine::GameObject* object = engine::Instantiate("LifeManagerAndroid");
        return Extensions::Get<LifeManager>(object);
    }
    static std::string Shown() {
        return engine::GameObject::Find("LifeManager")
            ->transform()
            .Find("lifes")
            ->gameObject()
            .GetComponent<engine::TextMesh>()
            ->text;
    }
};

TEST_F(LifeManagerTest, AFreshInstallHasFiveLivesSaved) {
    LifeManager* lives = Make();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->gameObject().name(), "LifeManager");
    EXPECT_TRUE(lives->gameObject().keepAcrossScenes());
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_EQ(engine::PrefsStore::GetInt("LIVES"), 5);
    EXPECT_EQ(Shown(), "5");
    EXPECT_EQ(LifeManager::lifePrice, 50);
}

TEST_F(LifeManagerTest, AnOwedLifeIsTakenOnceAtSetUp) {
    engine::PrefsStore::SetInt("LIVES", 4);
    engine::PrefsStore::SetInt("TakeLife", 1);
    Make();
    EXPECT_EQ(LifeManager::lifeLeft, 3);
    EXPECT_EQ(engine::PrefsStore::GetInt("LIVES"), 3);
    EXPECT_FALSE(engine::PrefsStore::HasKey("TakeLife"));
    EXPECT_EQ(Shown(), "3");
}

TEST_F(LifeManagerTest, MessagesKeepTheLivesWithinZeroToFive) {
    engine::PrefsStore::SetInt("LIVES", 1);
    Make();
    engine::GameObject* object = engine::GameObject::Find("LifeManager");
    engine::SendMessage(object, "ReduceLife");
    engine::SendMessage(object, "ReduceLife");
    EXPECT_EQ(LifeManager::lifeLeft, 0);
    EXPECT_EQ(engine::PrefsStore::GetInt("LIVES"), 0);
    for (int i = 0; i < 7; ++i) engine::SendMessage(object, "AddLife");
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_EQ(engine::PrefsStore::GetInt("LIVES"), 5);
    EXPECT_EQ(Shown(), "5");
    LifeManager::lifeLeft = 9;  // out of range: brought back within 5 before the loss
    engine::SendMessage(object, "ReduceLife");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
}

}  // namespace
