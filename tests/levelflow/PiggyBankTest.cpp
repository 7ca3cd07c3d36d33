#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "level/InGameManager.h"
#include "levelflow/AnimationHelper.h"
#include "services/CoinManager.h"
#include "tests/levelflow/GameSceneFixture.h"

// The piggy bank's animation event pays into the wallet by the level's outcome.
class PiggyBank : public GameSceneFixture {};

TEST_F(PiggyBank, PaysTenAfterAWonLevelAndFiveAfterALostOne) {
    InGameManager* root = Load(1, 1, QuietTable());
    ASSERT_NE(root, nullptr);
    auto* piggy = engine::GameObject::Create("piggy")->AddComponent<AnimationHelper>();
    const struct {
        bool won;
        int paid;
    } cases[] = {{false, 5}, {true, 10}};
    for (const auto& c : cases) {
        root->win = c.won;
        const int before = CoinManager::coins;
        piggy->AnimirajSvinju();
        EXPECT_EQ(CoinManager::coins - before, c.paid) << c.won;
        EXPECT_EQ(engine::PrefsStore::GetInt("coins"), CoinManager::coins) << c.won;
    }
}
