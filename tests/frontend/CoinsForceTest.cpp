/*
 * Checks that the coin text shows the balance one step after it is set, also when it stays the
 * same or falls to 0.
 */
#include "frontend/coinsforce.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/TextMesh.h"
#include "services/CoinManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using CoinsForceTest = EngineFixture;

TEST_F(CoinsForceTest, TheTextFollowsEveryChangeOfTheBalance) {
    engine::GameObject* text = engine::GameObject::Create("coin text");
    auto* mesh = text->AddComponent<engine::TextMesh>();
    engine::GameObject::Create("coins")->AddComponent<coinsforce>()->txt = text;
    for (int coins : {432, 432, 0, 46500}) {
        CoinManager::coins = coins;
        Step();
        EXPECT_EQ(mesh->text, std::to_string(coins));
    }
    // The balance is static and would carry over into later tests.
    CoinManager::coins = CoinManager::kFirstInstallCoins;
}

}  // namespace
