/*
 * Checks buying a locked planet for 500 coins, by a tap on its buy button or by calling BuyPlanet
 * with that button's name, whose trailing digits give the world. A purchase takes the coins,
 * writes the world's progress keys and starts its unlock animation. A refused one logs the reason
 * and leaves the wallet, the keys and the map as they were.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "services/CoinManager.h"
#include "tests/worldmap/MapFixture.h"

using engine::GameObject;
using engine::PrefsStore;

class MapPurchaseTest : public MapFixture {};

TEST_F(MapPurchaseTest, BuyingALockedPlanetTakesItsCoinsAndPlaysItsUnlock) {
    CoinManager::coins = 600;
    ASSERT_NE(LoadMap(), nullptr);
    // World 3 rests at slot 2; its buy button has to be in view for the tap.
    RestOn(2);
    GameObject* button =
        &LevelSelectionScript::Planet(3)->transform().Find("1Mapa zakljucana planeta/otkljucaj3")->gameObject();
    Tap(button);
    EXPECT_EQ(CoinManager::coins, 100);
    // The key holds the world's own number, not a plain 1.
    EXPECT_EQ(PrefsStore::GetInt("world3Unlocked"), 3);
    EXPECT_EQ(PrefsStore::GetInt("SvetOtkljucan3"), 2);
    // The default of -1 tells a stored 0 from a missing key. The stored 0 is what opens the new
    // world's first level.
    EXPECT_EQ(PrefsStore::GetInt("world3star1", -1), 0);
    // Holds the world being unlocked while the animation runs and -1 when there is none.
    EXPECT_EQ(map->animiranjeOtkljucavanja, 3);
    Frames(120);
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
    EXPECT_TRUE(PlanetTakesTaps(3));
    EXPECT_EQ(Extensions::Get<engine::SpriteRenderer>(LevelSelectionScript::Planet(3))->color,
              (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(PrefsStore::GetInt("world3UnlockedAnim"), 1);
}

TEST_F(MapPurchaseTest, NoCoinIsTakenForAnOpenWorldABadNameOrTooFewCoins) {
    struct Case {
        const char* button;
        int coins;
        const char* logged;
    };
    // The cases are an open world, a name ending in a letter, a name with no number, a number out
    // of range, and a wallet one coin short of the price.
    for (const Case& c : {Case{"otkljucaj2", 900, "world 2 is open already"},
                          Case{"otkljucajX", 900, "no world to buy in \"otkljucajX\""},
                          Case{"otkljucaj", 900, "no world to buy in \"otkljucaj\""},
                          Case{"otkljucaj12", 900, "no world to buy in \"otkljucaj12\""},
                          Case{"otkljucaj5", 499, "500 coins needed for world 5"}}) {
        SCOPED_TRACE(c.button);
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        Won(1, 1, 20, 1);
        PrefsStore::SetInt("world2Unlocked", 2);
        ASSERT_NE(LoadMap(), nullptr);
        // Set right before the purchase, so that the comparison below starts from exactly this
        // amount.
        CoinManager::coins = c.coins;
        map->BuyPlanet(c.button);
        EXPECT_EQ(CoinManager::coins, c.coins);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
        EXPECT_FALSE(PrefsStore::HasKey("world5Unlocked"));
        EXPECT_FALSE(PrefsStore::HasKey("SvetOtkljucan5"));
        EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
        // The map goes on: a planet can still be entered.
        Tap(LevelSelectionScript::Planet(1));
        Frames(5);
        EXPECT_TRUE(map->InsideWorld);
    }
}

TEST_F(MapPurchaseTest, BuyingAPlanetWhoseFirstLevelHoldsStarsKeepsThem) {
    // Exactly the price, which must be accepted and leaves 0.
    CoinManager::coins = 500;
    PrefsStore::SetInt("world4star1", 2);
    ASSERT_NE(LoadMap(), nullptr);
    map->BuyPlanet("otkljucaj4");
    EXPECT_EQ(CoinManager::coins, 0);
    // A new world gets 0 here to open its first level; writing that over existing progress would
    // wipe the two stars.
    EXPECT_EQ(PrefsStore::GetInt("world4star1"), 2);
    Frames(5);
    // Played before: no animation, navigation back at once.
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
}
