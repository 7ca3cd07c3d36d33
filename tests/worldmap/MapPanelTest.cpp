/*
 * Checks the panel that opens when a level button is tapped: level number, best score, star tier
 * and goal text, and what happens without lives or without a usable table. A test that needs a
 * certain goal writes its own table file and the matching progress keys, loads the map, goes
 * through OpenPanel and then reads the panel's texts and sprites by object name. Tables are
 * numbered across worlds, twenty to a world, so level 3 of world 2 reads table 23 and the panel
 * shows 23.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextParse.h"
#include "frontend/LanguageManager.h"
#include "level/InGameManager.h"
#include "services/LifeManager.h"
#include "tests/support/StarPlaces.h"
#include "tests/worldmap/MapFixture.h"

using engine::GameObject;
using engine::PrefsStore;

class MapPanelTest : public MapFixture {
protected:
    // globalLevel is 20 * (world - 1) + level. The stream is a temporary, closed at the end of the
    // statement, so the file is complete before the map reads it. The Tables folder must exist
    // already, since ofstream creates files but no folders.
    void WriteTable(int globalLevel, const std::string& text) {
        std::ofstream(scratch_ / ("Tables/TableLevel" + std::to_string(globalLevel) + ".txt"), std::ios::binary)
            << text;
    }
    // Enters world W from outside and taps level L's button.
    void OpenPanel(int world, int level) {
        // World W rests at slot W - 1; its planet is brought there first so that the tap can reach
        // it.
        RestOn(world - 1);
        Tap(LevelSelectionScript::Planet(world));
        Frames(40);
        Tap(LevelButton(level));
        Frames(30);
    }
    // False for a hidden marker and also for a name that is not found; TextShown works the same
    // way.
    static bool MarkerShown(const char* name) {
        auto* sprite = Extensions::Find<engine::SpriteRenderer>(name);
        return sprite && sprite->enabled;
    }
    // The text as one line: the fitting may wrap it.
    static std::string Flat(std::string text) {
        // Each line break becomes one space, so a goal wrapped between two words compares equal to
        // the same goal on one line. The string is taken by value, so the caller's text keeps its
        // breaks.
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }
    // Twenty stars in world 1 and world 2 open with its unlock played: nothing blocks the map.
    static void WorldTwoOpen() {
        Won(1, 1, 20, 1);
        PrefsStore::SetInt("world2Unlocked", 2);
        PrefsStore::SetInt("world2UnlockedAnim", 1);
    }
    static bool TextShown(const char* name) {
        auto* text = Extensions::Find<engine::TextMesh>(name);
        return text && text->enabled;
    }
};

TEST_F(MapPanelTest, ThePanelShowsNumberBestScoreTierAndGoalFromTheTable) {
    WorldTwoOpen();
    // Two stars on levels 1 to 3, so level 3 can be opened and already has a win behind it.
    Won(2, 1, 3, 2);
    PrefsStore::SetInt("HighScoreW2L3", 4321);
    // Three rows, score in 25 moves for 1000 / 2000 / 3000 points.
    WriteTable(23, "3\n3\n5\nRRR\nRRR\nRRR\nScoreInTurns\n1000\n2000\n3000\n25");
    ASSERT_NE(LoadMap(), nullptr);
    OpenPanel(2, 3);
    ASSERT_TRUE(map->levelInfoOut);
    EXPECT_EQ(map->numberOfLevel, 3);
    EXPECT_EQ(Text("Level"), "23");
    EXPECT_EQ(Text("HighScore"), "4321");
    // Although the level holds two stars, the goal stays at the first tier's 1000: without
    // three-star mode, stars do not raise the tier.
    EXPECT_EQ(Flat(Text("Goal")), "Score 1000 points in 25 moves");
    EXPECT_FALSE(TextShown("TypeOfGame"));
    EXPECT_FALSE(MarkerShown("forStarstar2"));  // no three-star mode: tier 1
    EXPECT_FALSE(MarkerShown("forStarstar3"));
    // Play hands world and level over through the curtain.
    Tap("ButtonPlay");
    EXPECT_EQ(InGameManager::LoadWorld, 2);
    EXPECT_EQ(InGameManager::LoadLevel, 3);
    EXPECT_TRUE(map->LoadingActive);
    // Runs until the curtain has brought in the game scene. The limit of 600 frames turns a load
    // that never finishes into a failed check instead of an endless loop.
    for (int frame = 0; frame < 600 && engine::SceneManager::ActiveSceneName() != "GameScene"; ++frame) Frame();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GameScene");
}

TEST_F(MapPanelTest, InThreeStarModeTheTierFollowsTheStarsWon) {
    struct Case {
        int stars;
        int tier;
    };
    // The tier asked for is one above the stars held, and a level with all three stars starts over
    // at tier 1.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 1}}) {
        SCOPED_TRACE(c.stars);
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        WorldTwoOpen();
        PrefsStore::SetInt("world1UnlockedMoreStars", 3);
        // Must come after WorldTwoOpen, which gives level 8 one star that this line replaces.
        PrefsStore::SetInt("world1star8", c.stars);
        WriteTable(8, "3\n3\n5\nRRR\nRRR\nRRR\nJellyInTime\n60\n50\n40\n111\n111\n111");
        ASSERT_NE(LoadMap(), nullptr);
        OpenPanel(1, 8);
        EXPECT_EQ(MarkerShown("forStarstar2"), c.tier >= 2);
        EXPECT_EQ(MarkerShown("forStarstar3"), c.tier >= 3);
        // Tiers 1, 2 and 3 give 60, 50 and 40 seconds, the three values after JellyInTime in the
        // table.
        EXPECT_EQ(Flat(Text("Goal")), "In " + std::to_string(70 - 10 * c.tier) + " seconds");
        EXPECT_EQ(Text("TypeOfGame"), LanguageManager::clearText);
        EXPECT_EQ(Text("Goal2"), Text("Goal"));
        if (c.stars == 1) {
            EXPECT_EQ(SpriteOf(LevelButton(8)), "map_level_star1_more");
        }
    }
}

// The panel's tier stars light where the win screen lights the stars won: after a first one-star win
// the lone star is the middle one, a second joins on its left, the third on its right.
TEST_F(MapPanelTest, TheTierStarsLightByTheWinScreensRule) {
    struct Case {
        bool threeStarMode;
        int stars, tier;
    };
    // One star leads to tier 1 without three-star mode and to tier 2 with it, so the first two
    // cases differ only in the mode.
    for (const Case& c : {Case{false, 1, 1}, Case{true, 1, 2}, Case{true, 2, 3}}) {
        SCOPED_TRACE(c.tier);
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        WorldTwoOpen();
        if (c.threeStarMode) PrefsStore::SetInt("world2UnlockedMoreStars", 3);
        Won(2, 1, 3, c.stars);
        ASSERT_NE(LoadMap(), nullptr);
        OpenPanel(2, 3);
        ASSERT_TRUE(map->levelInfoOut);
        EXPECT_EQ(LitPlaces("forStarstar",
                            [](const GameObject& star) {
                                // A star counts as lit when its sprite is enabled; one without a
                                // sprite component counts as dark.
                                auto* sprite = star.GetComponent<engine::SpriteRenderer>();
                                return sprite && sprite->enabled;
                            }),
                  PlacesOf(c.tier));
    }
}

TEST_F(MapPanelTest, TwoMissionsShowTheirNamesJoined) {
    // A jelly block: key, three tiers, the moves line of... then R layer rows; then a collect block.
    WriteTable(5, "3\n2\n5\n#2\nRRR\nRRR\nJellyInTurns\n30\n25\n20\n111\n111\nCollectInTurns\n5r\n6r\n7r\n30");
    // The stored 0 opens level 5, and the tutorial key marks its tutorial as done. Without that
    // key the panel could ask to pass the tutorial, as in the next test, instead of naming the
    // missions.
    PrefsStore::SetInt("world1star5", 0);
    PrefsStore::SetInt("tutorijalNivo5", 1);
    ASSERT_NE(LoadMap(), nullptr);
    OpenPanel(1, 5);
    EXPECT_EQ(Flat(Text("Goal")), LanguageManager::clearText + " & " + LanguageManager::collectText);
    EXPECT_FALSE(TextShown("TypeOfGame"));
    EXPECT_EQ(SpriteOf(&LevelButton(5)->transform().Find("signGame")->gameObject()), "map_type_multiple");
}

TEST_F(MapPanelTest, TheFirstPlayOfATutorialLevelAsksToPassTheTutorial) {
    // Level 4 is open but not won, and no tutorial key is written for it, so this counts as its
    // first play. The type line then carries the request and the goal stays empty.
    PrefsStore::SetInt("world1star4", 0);
    ASSERT_NE(LoadMap(), nullptr);
    OpenPanel(1, 4);
    EXPECT_EQ(Text("TypeOfGame"), LanguageManager::passText);
    EXPECT_TRUE(TextShown("TypeOfGame"));
    EXPECT_EQ(Text("Goal"), "");
}

TEST_F(MapPanelTest, AMissingTableFallsBackToTheWorldsFirstLevel) {
    WorldTwoOpen();
    Won(2, 1, 7, 1);
    // Level 7 of world 2 would need table 27. Only table 21, the world's first, is written.
    WriteTable(21, "3\n3\n5\nRRR\nRRR\nRRR\nDigInTurns\n4\n5\n6\n30\n1");
    ASSERT_NE(LoadMap(), nullptr);
    // Narrowed only after LoadMap, so the load itself still has the shipped folder; from here on
    // table 27 cannot be found.
    engine::Resources::SetSearchPaths({scratch_.path().string()});  // only the tables written here
    OpenPanel(2, 7);
    engine::Resources::SetSearchPaths({scratch_.path().string(), engine::Resources::ShippedFolder()});
    EXPECT_TRUE(engine::Log::Contains("map: no table for level 7 of world 2"));
    EXPECT_EQ(Text("textnivo"), "21");  // the first button keeps its own number
    EXPECT_EQ(Extensions::TextMesh(LevelButton(7)->transform().Find("textnivo"))->text, "27");
    // The sign follows the table that was really used, 21 with its dig mission, while the button's
    // label stays at 27.
    EXPECT_EQ(SpriteOf(&LevelButton(7)->transform().Find("signGame")->gameObject()), "map_type_dig");
    // The fallback changes the level itself and not just the text: the panel now stands for level
    // 1, numbered 20 + 1 = 21.
    EXPECT_EQ(map->numberOfLevel, 1);
    EXPECT_EQ(Text("Level"), "21");
    // The text's "#" takes the first tier's value, 4, and its "$" the number of moves, 30.
    EXPECT_EQ(Flat(Text("Goal")),
              LanguageManager::digText + " " +
                  engine::ReplaceAll(engine::ReplaceAll(LanguageManager::digTurnsText, "#", "4"), "$", "30"));
}

TEST_F(MapPanelTest, WithoutLivesALevelTapOpensTheNoLivesPanelAndAnyReleaseClosesIt) {
    ASSERT_NE(LoadMap(), nullptr);
    Tap(LevelSelectionScript::Planet(1));
    Frames(40);
    // Set after the world is entered, so the level tap is the first to meet the lack of lives.
    LifeManager::lifeLeft = 0;
    Tap(LevelButton(1));
    EXPECT_TRUE(map->infoOZivotima);
    EXPECT_FALSE(map->levelInfoOut);
    Frames(30);
    Tap(LevelButton(2));  // under the panel: only closes it
    EXPECT_FALSE(map->infoOZivotima);
    EXPECT_FALSE(map->levelInfoOut);
    // A locked level with lives does nothing.
    LifeManager::lifeLeft = 3;
    Frames(30);
    Tap(LevelButton(2));
    EXPECT_FALSE(map->infoOZivotima);
    EXPECT_FALSE(map->levelInfoOut);
}

TEST_F(MapPanelTest, AGoalValueThatIsNoNumberIsLoggedAndNotShown) {
    // "lots" stands where the first tier's points belong; the other tiers and the moves are valid
    // numbers.
    WriteTable(9, "3\n3\n5\nRRR\nRRR\nRRR\nScoreInTurns\nlots\n2000\n3000\n25");
    PrefsStore::SetInt("world1star9", 0);
    ASSERT_NE(LoadMap(), nullptr);
    OpenPanel(1, 9);
    // The bad value does not keep the panel from opening. It still names the mission type and only
    // leaves the value out of the goal.
    ASSERT_TRUE(map->levelInfoOut);
    EXPECT_TRUE(engine::Log::Contains("map: a goal value of ScoreInTurns is missing or not a number"));
    EXPECT_EQ(Text("TypeOfGame"), LanguageManager::scoreText);
    EXPECT_EQ(Flat(Text("Goal")).find("lots"), std::string::npos);
}
