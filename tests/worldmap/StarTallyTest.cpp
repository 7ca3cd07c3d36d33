/*
 * Checks how loading the map turns the progress kept in PrefsStore into star counts, open or
 * locked worlds and label texts. A test that needs progress writes it before LoadMap, then reads
 * the outcome from the map, its labels and the store, since loading writes keys back as well. The
 * last test changes the store after loading and so has to send LoadStars to get a new count.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "tests/worldmap/MapFixture.h"

using engine::PrefsStore;

class StarTallyTest : public MapFixture {};

TEST_F(StarTallyTest, FreshInstallOpensWorldOneWithEveryCounterAtZero) {
    ASSERT_NE(LoadMap(), nullptr);
    // The default of -9 tells a missing key from a stored 0, so this passes only if the key was
    // really written.
    EXPECT_EQ(PrefsStore::GetInt("world1star1", -9), 0);
    EXPECT_EQ(map->starsWorld[0][0], 0);
    // A level that is not open yet holds -1, while an open one without stars holds 0. The -1
    // entries stay out of the sum, as totalStars is still 0 below.
    for (int level = 2; level <= 20; ++level) EXPECT_EQ(map->starsWorld[0][level - 1], -1) << level;
    for (int world = 2; world <= 11; ++world) {
        for (int stars : map->starsWorld[world - 1]) EXPECT_EQ(stars, -1) << world;
        EXPECT_FALSE(PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked"))) << world;
        // A locked planet shows its lock and takes a tap, which it answers with its hint.
        EXPECT_TRUE(PlanetTakesTaps(world)) << world;
        EXPECT_TRUE(LockShown(world)) << world;
        EXPECT_EQ(Text("skupljeneZvezde" + std::to_string(world)), "0/20") << world;
    }
    EXPECT_EQ(map->totalStars, 0);
    EXPECT_TRUE(PlanetTakesTaps(1));
    // 660 is 11 worlds of 20 levels with three stars each.
    EXPECT_EQ(Text("zvezdceUkupnoL"), "0/660");
    EXPECT_EQ(Text("skupljeneZvezde1"), "0/20");
}

TEST_F(StarTallyTest, WorldsOpenAtTheirThresholds) {
    struct Case {
        int worldOneStars;  // stars of each of world 1's twenty levels
        int extraWorldTwo;  // one-star levels of world 2 on top
        int lastOpen;
    };
    // 19 and 20 stars around world 2's threshold; 49 and 50 around world 3's (world 2 open).
    for (const Case& c : {Case{1, -1, 1}, Case{1, 0, 2}, Case{2, 9, 2}, Case{2, 10, 3}}) {
        SCOPED_TRACE(testing::Message() << c.worldOneStars << " " << c.extraWorldTwo);
        // Worlds once opened stay open, so keys left by the previous case could open one here
        // whatever its stars.
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        // A value of -1 leaves out level 20, giving 19 stars. The last two cases start from 20
        // levels at two stars, 40, and add 9 or 10.
        Won(1, 1, c.extraWorldTwo < 0 ? 19 : 20, c.worldOneStars);
        // Setting the key in the 20-star case too would let its check on world 2 pass without the
        // load opening it.
        if (c.extraWorldTwo > 0) {
            PrefsStore::SetInt("world2Unlocked", 2);
            Won(2, 1, c.extraWorldTwo, 1);
        }
        ASSERT_NE(LoadMap(), nullptr);
        for (int world = 2; world <= 4; ++world) {
            const bool open = world <= c.lastOpen;
            EXPECT_EQ(PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked")), open) << world;
            EXPECT_TRUE(PlanetTakesTaps(world)) << world;
            if (!open) {
                EXPECT_TRUE(LockShown(world)) << world;
            }
            if (open) {
                EXPECT_GE(PrefsStore::GetInt(ProgressKeys::StarKey(world, 1), -1), 0) << world;
            }
        }
    }
}

TEST_F(StarTallyTest, StoredStarsOutsideZeroToThreeCountAsTheNearestWithALoggedLine) {
    PrefsStore::SetInt("world1star1", -5);
    PrefsStore::SetInt("world1star2", 7);
    PrefsStore::SetString("world1star3", "abc");
    PrefsStore::SetInt("world1star4", 2);
    ASSERT_NE(LoadMap(), nullptr);
    EXPECT_EQ(map->starsWorld[0][0], 0);
    EXPECT_EQ(map->starsWorld[0][1], 3);
    EXPECT_EQ(map->starsWorld[0][2], 0);
    // 0 + 3 + 0 + 2: the sum takes the corrected values, not the stored ones.
    EXPECT_EQ(map->totalStars, 5);
    EXPECT_EQ(Text("zvezdceUkupnoL"), "5/660");
    EXPECT_TRUE(engine::Log::Contains("world1star1 out of range: -5"));
    EXPECT_TRUE(engine::Log::Contains("world1star2 out of range: 7"));
    EXPECT_TRUE(engine::Log::Contains("world1star3 are not a number"));
    // The stored values are the player's; the map only reads them.
    EXPECT_EQ(PrefsStore::GetInt("world1star1"), -5);
}

TEST_F(StarTallyTest, TwentyStarsOfAWorldSwitchItToThreeStarsUnlessTheUpgradeIsDue) {
    Won(1, 1, 20, 1);
    Won(11, 1, 20, 1);
    PrefsStore::SetInt("world11UnlockedMoreStars", 2);
    Won(10, 1, 5, 1);
    ASSERT_NE(LoadMap(), nullptr);
    // World 1 had no such key and gets 3, which raises its label to 60; world 11 already holds 2
    // and keeps both that and its 20.
    EXPECT_EQ(PrefsStore::GetInt("world1UnlockedMoreStars"), 3);
    EXPECT_EQ(Text("skupljeneZvezde1"), "20/60");
    EXPECT_EQ(PrefsStore::GetInt("world11UnlockedMoreStars"), 2);
    EXPECT_EQ(Text("skupljeneZvezde11"), "20/20");
    EXPECT_FALSE(PrefsStore::HasKey("world10UnlockedMoreStars"));
    EXPECT_EQ(Text("zvezdceUkupnoL"), "45/660");
}

TEST_F(StarTallyTest, AWorldOpenedBeforeStaysOpenBelowItsThreshold) {
    PrefsStore::SetInt("world5Unlocked", 3);
    PrefsStore::SetInt("SvetOtkljucan5", 2);
    ASSERT_NE(LoadMap(), nullptr);
    EXPECT_EQ(PrefsStore::GetInt("world5Unlocked"), 2);
    EXPECT_EQ(PrefsStore::GetInt("world5star1", -1), 0);
    EXPECT_TRUE(PlanetTakesTaps(5));
    // World 4 stays locked although world 5 is open: an open world does not open those before it.
    EXPECT_TRUE(LockShown(4));
}

TEST_F(StarTallyTest, LoadStarsMessageRecountsAfterAProgressDownload) {
    ASSERT_NE(LoadMap(), nullptr);
    Won(1, 1, 3, 3);
    engine::SendMessage(engine::GameObject::Find("Main Camera"), "LoadStars");
    EXPECT_EQ(map->totalStars, 9);
    EXPECT_EQ(Text("skupljeneZvezde1"), "9/20");
}
