/*
 * Checks that a debt set by Owe is paid into both the coin count and the stored coins by one
 * AnimirajSvinju call, and that a second call adds nothing.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "level/InGameManager.h"
#include "levelflow/AnimationHelper.h"
#include "services/CoinManager.h"
#include "tests/levelflow/GameSceneFixture.h"

// The piggy bank's animation event pays what the level's end owed it, once.
class PiggyBank : public GameSceneFixture {};

TEST_F(PiggyBank, PaysWhatTheLevelsEndOwedOnce) {
    InGameManager* root = Load(1, 1, QuietTable());
    ASSERT_NE(root, nullptr);
    auto* piggy = engine::GameObject::Create("piggy")->AddComponent<AnimationHelper>();
    for (const int owed : {AnimationHelper::kCoinsAfterLoss, AnimationHelper::kCoinsAfterWin}) {
        CoinManager::Owe(owed);
        // Read after Owe, so coins paid already by that call would show up as a missing payment
        // below.
        const int before = CoinManager::coins;
        piggy->AnimirajSvinju();
        EXPECT_EQ(CoinManager::coins - before, owed);
        EXPECT_EQ(engine::PrefsStore::GetInt("coins"), CoinManager::coins);
        piggy->AnimirajSvinju();
        EXPECT_EQ(CoinManager::coins - before, owed) << "paid twice";
    }
}
