/*
 * Checks the unlock animations the map plays after loading, both for worlds newly opened by stars
 * and for the upgrade of a finished world to three-star mode. Waiting worlds stand in `toUnlock`,
 * and animiranjeOtkljucavanja differs from -1 until the last one is done. Taps are ignored during
 * that time, so the tests let frames run until the flag is back at -1 before they tap or read the
 * final slot.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "tests/worldmap/MapFixture.h"

using engine::GameObject;
using engine::PrefsStore;

class MapUnlockTest : public MapFixture {
protected:
    // Back on the map after the first win of world W's level 20: its upgrade is due.
    void LoadWithUpgradeDue(int world) {
        Won(world, 1, 20, 1);
        // The value 2 marks the upgrade as due. Loading the map turns it into 3, the value for
        // three-star mode.
        PrefsStore::SetInt(ProgressKeys::WorldKey(world, "UnlockedMoreStars"), 2);
        LevelSelectionScript::loadSvetUcitavanje = world;
        ASSERT_NE(LoadMap(), nullptr);
    }
};

TEST_F(MapUnlockTest, TwoWorldsOpenedAtOneSetUpAnimateOneAfterTheOther) {
    Won(1, 1, 20, 3);  // 60
    PrefsStore::SetInt("world2Unlocked", 2);
    // World 2 counts as already animated, which leaves just worlds 3 and 4 for the queue.
    PrefsStore::SetInt("world2UnlockedAnim", 1);
    // Fifteen levels with two stars add 30 to the 60 of world 1.
    Won(2, 1, 15, 2);  // 90: worlds 3 and 4
    ASSERT_NE(LoadMap(), nullptr);
    // The flag names the last world queued, although world 3 is animated first.
    EXPECT_EQ(map->animiranjeOtkljucavanja, 4);
    int slotOfThree = -1;
    for (int frame = 0; frame < 400 && map->animiranjeOtkljucavanja != -1; ++frame) {
        Frame();
        // The queue shrinks to one when world 3 is done. The slot is noted at that first moment
        // only, before the strip goes on to world 4.
        if (map->toUnlock.size() == 1 && slotOfThree < 0) slotOfThree = map->currentWorld;
    }
    EXPECT_EQ(slotOfThree, 2);  // world 3 first, on its slot
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
    EXPECT_EQ(map->currentWorld, 3);
    for (int world : {3, 4}) {
        EXPECT_TRUE(PlanetTakesTaps(world)) << world;
        EXPECT_EQ(PrefsStore::GetInt(ProgressKeys::WorldKey(world, "UnlockedAnim")), 1) << world;
        EXPECT_EQ(Text("skupljeneZvezde" + std::to_string(world)), "0/20");
    }
    // While it played, taps did nothing; now they do.
    Tap("ButtonLeft");
    Frames(90);
    EXPECT_EQ(map->currentWorld, 2);
}

TEST_F(MapUnlockTest, AWorldAlreadyPlayedLeavesTheQueueWithoutAnimating) {
    ASSERT_NE(LoadMap(), nullptr);
    // Written after the load, so the load could not act on it. The flag and the routine are then
    // started by hand, as for a world waiting in the queue.
    PrefsStore::SetInt("world6star1", 1);
    map->animiranjeOtkljucavanja = 6;
    map->StartRoutine("OtkljucajSvet", 6);
    Frame();
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
    EXPECT_TRUE(map->toUnlock.empty());
    EXPECT_EQ(PrefsStore::GetInt("world6UnlockedAnim"), 1);
    // The strip stays at slot 0: a world that is skipped does not draw the view to itself.
    EXPECT_EQ(map->currentWorld, 0);
}

TEST_F(MapUnlockTest, TheThreeStarUpgradeShowsSixtyAndOpensTheNextWorld) {
    LoadWithUpgradeDue(1);
    EXPECT_EQ(PrefsStore::GetInt("world1UnlockedMoreStars"), 3);
    EXPECT_EQ(map->animiranjeOtkljucavanja, 1);
    // The load was asked to start inside this world, but a due upgrade keeps the map outside,
    // where the planet can be seen.
    EXPECT_FALSE(map->InsideWorld);
    Frames(2 * 60 + 40);
    // Twenty stars held, out of 20 levels with three stars each.
    EXPECT_EQ(Text("skupljeneZvezde1"), "20/60");
    EXPECT_EQ(PrefsStore::GetInt("world2Unlocked"), 2);
    EXPECT_TRUE(map->nastavi1);
    // The unlock of world 2 follows the upgrade, so the flag falls only after this second wait,
    // with the strip on slot 1.
    Frames(200);
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
    EXPECT_TRUE(PlanetTakesTaps(2));
    EXPECT_EQ(map->currentWorld, 1);
}

TEST_F(MapUnlockTest, TheUpgradeGoesOnWithoutItsDecoration) {
    // World 11 has no further world to open, so the strip ends on its own slot, 10.
    LoadWithUpgradeDue(11);
    // Removed after the load but before the animation comes to show it. The lack is logged and the
    // steps after it, such as the new star count, must still happen.
    engine::Destroy(GameObject::Find("nivoZvezda"));
    Frames(3 * 60);
    EXPECT_TRUE(engine::Log::Contains("no \"nivoZvezda\" to show"));
    EXPECT_EQ(Text("skupljeneZvezde11"), "20/60");
    EXPECT_EQ(map->animiranjeOtkljucavanja, -1);
    EXPECT_EQ(map->currentWorld, 10);
}
