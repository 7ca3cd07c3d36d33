#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ShippedGame.h"

namespace {

// The road of one play through the game program, headless, as a player goes it.
using RoadOfAPlay = ShippedGame;

TEST_F(RoadOfAPlay, StartSceneToAWonLevelAndBackToTheMapThatOpensTheNextWorld) {
    // A player whose language is chosen; world 1's first six levels won with three stars each (the
    // tutorial's plays) and the second level of world 2 holding a star from progress synced from
    // another phone: level 7's first star makes 20, world 2's threshold.
    savedSettings = "choosenLanguage=string:_en\n";
    for (int level = 1; level <= 6; ++level) savedSettings += "world1star" + std::to_string(level) + "=int:3\n";
    savedSettings += "world1star7=int:0\nworld2star2=int:1\n";

    // The start scene: Play, then the story runs into the map by itself.
    int64_t frame = TapOn("ButtonPlay", 100);

    // The map, on world 1: 19 stars, world 2 still locked.
    frame += 300;
    std::vector<Line> map = ObjectsAt(frame);
    EXPECT_EQ(TextOf(map, "zvezdceUkupnoL"), "19/660");
    EXPECT_EQ(TextOf(map, "Mapa Svetovi_1/skupljeneZvezde1"), "18/20");
    EXPECT_NE(Shown(map, "Mapa Svetovi_2/1Mapa zakljucana planeta"), nullptr);
    frame = TapOn(map, "Mapa Svetovi_1", frame + 1);

    // World 1 entered: its level buttons come onto the screen; level 7 opens the panel.
    frame += 120;
    const std::vector<Line> levels = ObjectsAt(frame);
    ASSERT_TRUE(OnScreen(Shown(levels, "Nivoi/nivo7"), -4.5f, 4.5f)) << "level 7's button is off the screen";
    EXPECT_EQ(TextOf(levels, "nivo7/textnivo"), "7");
    frame = TapOn(levels, "Nivoi/nivo7", frame + 1);

    frame += 120;
    const std::vector<Line> panel = ObjectsAt(frame);
    EXPECT_EQ(TextOf(panel, "TypeOfGame"), "Collect Candies");
    EXPECT_EQ(TextOf(panel, "Goal"), "In 24 moves");
    EXPECT_EQ(TextOf(panel, "HighScore"), "0");
    frame = TapOn(panel, "ButtonPlay", frame + 1);

    // Level 7 through the curtain: fifteen green pieces to collect in 24 moves. The board is painted
    // with green on every other cell and a colour bomb among them; one swap clears every green piece.
    frame += 250;
    const std::string level = Block(RunTo(frame, {"state"}), "state", frame);
    EXPECT_EQ(Value(level, "LoadWorld"), "1");
    EXPECT_EQ(Value(level, "LoadLevel"), "7");
    EXPECT_EQ(Value(level, "totalSoFar"), "15");
    EXPECT_EQ(Value(level, "movesSoFar"), "24");
    EXPECT_EQ(Value(level, "collectCandyRegular[0].boja"), "Green");
    // The start scene's curtain waits above the level's view (its camera at y 5 sees 9 up), clear of
    // the score and the goal: the curtain is 16.8 high.
    const std::vector<Line> inLevel = ObjectsAt(frame);
    const Line* startCurtain = Shown(inLevel, "Intro 1");
    ASSERT_NE(startCurtain, nullptr);
    EXPECT_GE(startCurtain->y - 8.4f, 5.0f + 9.0f);
    road +=
        "at " + std::to_string(frame + 1) + " paintboard " GEMFALL_FIXTURE_DIR "/worldmap/level1-7-colour-bomb.txt\n";
    road += "at " + std::to_string(frame + 60) + " drag cell 4 5 cell 4 4\n";
    frame += 300;
    const std::string won = Block(RunTo(frame, {"state"}), "state", frame);
    EXPECT_EQ(Value(won, "totalSoFar"), "0");
    EXPECT_EQ(Value(won, "movesSoFar"), "23");
    EXPECT_EQ(Value(won, "win"), "true");

    // The win sequence fires the moves left as specials; the win screen then comes in over the board.
    constexpr int64_t kWinScreenBound = 20000;
    std::vector<Line> winScreen;
    const int64_t won_at = frame;
    for (frame = won_at + 500; frame <= kWinScreenBound; frame += 500) {
        winScreen = ObjectsAt(frame);
        if (OnScreen(Shown(winScreen, "Interfejs Gameplay_Kraj win/ButtonMenu"), 0.0f, 8.0f)) break;
    }
    ASSERT_LE(frame, kWinScreenBound) << "no win screen";
    EXPECT_EQ(TextOf(winScreen, "Interfejs Gameplay_Kraj win/LEVELPass"), "7");
    frame = TapOn(winScreen, "Interfejs Gameplay_Kraj win/ButtonMenu", frame + 1);

    // Back on the map, whose curtain still covers it: world 2's unlock waits for the curtain to open,
    // then brings the strip onto world 2.
    const int64_t menu = frame;
    frame += 150;
    const std::vector<Line> backOnMap = ObjectsAt(frame);
    const Line* waiting = Shown(backOnMap, "Mapa Svetovi_2");
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->x, 6.0f);
    // Then: level 7's star counted, level 8 open, world 2 past its threshold and unlocked.
    frame = menu + 1000;
    const std::string out = RunTo(frame, {"objects", "prefs"});
    map = Objects(Block(out, "objects", frame));
    const std::string prefs = Block(out, "prefs", frame);
    EXPECT_EQ(Value(prefs, "world1star7"), "int:1");
    EXPECT_EQ(Value(prefs, "world1star8"), "int:0");
    EXPECT_NE(Value(prefs, "HighScoreW1L7"), "int:0");
    EXPECT_EQ(Value(prefs, "world2Unlocked"), "int:2");
    EXPECT_EQ(Value(prefs, "world2UnlockedAnim"), "int:1");
    EXPECT_EQ(TextOf(map, "zvezdceUkupnoL"), "20/660");
    EXPECT_EQ(TextOf(map, "Mapa Svetovi_1/skupljeneZvezde1"), "19/20");
    // The unlock's clip shrinks world 2's lock and its buy button away.
    const Line* buy = Shown(map, "Mapa Svetovi_2/1Mapa zakljucana planeta/otkljucaj2");
    ASSERT_TRUE(buy && buy->box);
    EXPECT_EQ((*buy->box)[0], (*buy->box)[2]);
    EXPECT_NE(Shown(map, "Mapa Svetovi_3/1Mapa zakljucana planeta"), nullptr);
    ASSERT_NE(Shown(map, "Mapa Svetovi_2"), nullptr);
    EXPECT_EQ(Shown(map, "Mapa Svetovi_2")->x, 0.0f);
    EXPECT_NE(ReadFile(dir / "err.txt").find("unlock queue: 2"), std::string::npos);

    // Level 8 opens its own panel.
    frame = TapOn(map, "Nivoi/nivo8", frame + 1);
    frame += 120;
    const std::vector<Line> nextPanel = ObjectsAt(frame);
    EXPECT_EQ(TextOf(nextPanel, "Goal"), "Score 3700 points in 26\\nmoves");
    EXPECT_NE(ReadFile(dir / "err.txt").find("map: level 8 of world 1"), std::string::npos);
}

}  // namespace
