/*
 * Tests the popup that announces a level's goal before play. The usual path is Fill: it loads a
 * quiet level, writes another table over that level's file, sets the star tier and calls SetInfo,
 * which reads the new table and fills the scene's texts, stars and best score. The tests then find
 * those objects by name and compare them with sentences built from the language texts. Best scores
 * go into the preferences before that, as SetInfo reads them. Where rows run in a loop, the world
 * is reset between them.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/LanguageManager.h"
#include "level/InGameManager.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "tests/support/StarPlaces.h"

namespace {

using LM = LanguageManager;

// Replaces only the first mark. The mark must be there: otherwise find gives npos and replace
// throws. Nested calls fill two marks, # first and then $.
std::string With(std::string text, char mark, const std::string& value) {
    text.replace(text.find(mark), 1, value);
    return text;
}

// A fitted text as one line, in lower case: the fit breaks rows and capitalises them.
std::string Flat(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& ch : text) ch = ch == '\n' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The goal popup filled from a level table written for the test; the level itself plays a quiet board.
class GoalPopup : public GameSceneFixture {
protected:
    // The file is written after Load, so the running level keeps its quiet table and only SetInfo
    // sees the new one. With 20 levels to a world, level 3 of world 2 is table 23. The stream is a
    // temporary and closes at the end of its statement, so the text is on disk before SetInfo
    // reads it. Binary mode keeps the line ends just as the test wrote them.
    void Fill(int world, int level, int tier, const std::string& table) {
        ASSERT_NE(Load(world, level, QuietTable()), nullptr);
        std::ofstream(scratch_ / ("Tables/TableLevel" + std::to_string(level + 20 * (world - 1)) + ".txt"),
                      std::ios::binary)
            << table;
        InGameManager::startStars = tier;
        root->SetInfo();
    }
    static float GoalY() { return engine::GameObject::Find("Goal")->transform().localPosition.y; }
    // A renderer that isn't found counts as off, the same as a disabled one.
    static bool RendererOn(const char* name) {
        auto* renderer = Extensions::Find<engine::Renderer>(name);
        return renderer && renderer->enabled;
    }
    // Header of one mission on a board of `rows` rows of 3 cells.
    static std::string Board(int rows) {
        // The text ends without a line break, so whatever is appended must start with one.
        std::string text = "3\n" + std::to_string(rows) + "\n4";
        for (int r = 0; r < rows; ++r) text += "\nRRR";
        return text;
    }
    // The same board with a #2 line ahead of the rows, for tables that hold two missions.
    static std::string TwoMissionBoard(int rows) {
        std::string text = "3\n" + std::to_string(rows) + "\n4\n#2";
        for (int r = 0; r < rows; ++r) text += "\nRRR";
        return text;
    }
    // Starts each row with a line break, so it can follow a mission's last value directly.
    static std::string Rows(int rows, const char* row) {
        std::string text;
        for (int r = 0; r < rows; ++r) text += std::string("\n") + row;
        return text;
    }
};

TEST_F(GoalPopup, AScoreLevelAtTierTwoShowsItsSentenceWithoutTheTypeTexts) {
    // The key carries world and level, so it must match the ones passed to Fill below.
    engine::PrefsStore::SetInt("HighScoreW2L3", 5400);
    Fill(2, 3, 2, Board(3) + "\nScoreInTurns\n2000\n3000\n4000\n25");
    EXPECT_EQ(TextOf("Level"), "23");
    // Tier 2 picks the second of the three scores, 3000, and the last line gives the 25 moves. The
    // sentence already names the kind of game, so the separate type texts are off.
    EXPECT_EQ(Flat(TextOf("Goal")),
              Flat(LM::scoreText + " " + With(With(LM::pointsInMovesText, '#', "3000"), '$', "25")));
    EXPECT_EQ(TextOf("Goal2"), TextOf("Goal"));
    EXPECT_FLOAT_EQ(GoalY(), 0.68f);
    EXPECT_FALSE(RendererOn("TypeOfGame"));
    EXPECT_FALSE(RendererOn("TypeOfGame2"));
    EXPECT_FALSE(RendererOn("forStarstar3"));
    EXPECT_TRUE(RendererOn("forStarstar2"));
    // The tier's stars light where the win screen lights as many stars won.
    EXPECT_EQ(LitPlaces("forStarstar",
                        [](const engine::GameObject& star) {
                            auto* sprite = star.GetComponent<engine::SpriteRenderer>();
                            return sprite && sprite->enabled;
                        }),
              PlacesOf(2));
    EXPECT_EQ(TextOf("HighScoreST"), "5400");
    EXPECT_TRUE(root->IsInvoking("DelayInfo"));
}

TEST_F(GoalPopup, EachMissionKindTakesItsValuesFromItsOwnLines) {
    // The texts as the level scene's language gives them.
    ASSERT_NE(Load(1, 9, QuietTable()), nullptr);
    // The load was needed only to set the language texts. They are statics, so they survive the
    // reset and can be used to build the rows, and each Fill then loads into a fresh world.
    engine::World::Current().Reset();
    // The tier picks one of three values: jelly at tier 3 takes 16 moves out of 20, 18 and 16, and
    // bring-down at tier 2 takes 50 seconds while its count of 4 stays the same. In the last row a
    // carriage return after the key leads to the type text "Score " with a trailing space, hence
    // two spaces in the goal.
    const struct {
        const char* name;
        int tier;
        std::string table;
        std::string goal;
        std::string type;
        // The goal text sits at 0.68 where its sentence opens with the mission's name, and lower
        // where it gives only moves or seconds.
        float y;
    } cases[] = {
        {"collect in time", 1, Board(3) + "\nCollectInTime\n5;5\n6;6\n7;7\n165\n0\n0",
         With(LM::inSecondsText, '#', "165"), LM::collectText, 0.2255f},
        {"jelly in turns at tier 3", 3, Board(2) + "\nJellyInTurns\n20\n18\n16" + Rows(2, "111"),
         With(LM::inMovesText, '#', "16"), LM::clearText, 0.2952688f},
        {"bring down in time at tier 2", 2, Board(2) + "\nBringDownInTime\n4\n60\n50\n40" + Rows(2, "000"),
         LM::saveText + " " + With(With(LM::aliensSecondsText, '#', "4"), '$', "50"), LM::saveText, 0.68f},
        {"dig in turns", 1, Board(2) + "\nDigInTurns\n3\n4\n5\n30\nx",
         LM::digText + " " + With(With(LM::digTurnsText, '#', "3"), '$', "30"), LM::digText, 0.68f},
        {"a key with a carriage return", 1, Board(2) + "\nScoreInTurns\r\n100\n200\n300\n20\r",
         "Score  " + With(With(LM::pointsInMovesText, '#', "100"), '$', "20"), "Score ", 0.68f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, 9, c.tier, c.table);
        EXPECT_EQ(Flat(TextOf("Goal")), Flat(c.goal));
        EXPECT_EQ(TextOf("TypeOfGame"), c.type);
        EXPECT_EQ(TextOf("TypeOfGame2"), c.type);
        EXPECT_FLOAT_EQ(GoalY(), c.y);
        engine::World::Current().Reset();
    }
}

TEST_F(GoalPopup, SeveralMissionsShowTheListOfGoalNames) {
    ASSERT_NE(Load(1, 9, QuietTable()), nullptr);
    engine::World::Current().Reset();
    // With two missions the popup drops the values and joins the names in table order. In the
    // first row nine board rows stand between the missions, so the second name is found only by
    // skipping exactly those.
    const struct {
        const char* name;
        std::string table;
        std::string goal;
    } cases[] = {
        {"bring down then collect on 9 rows",
         TwoMissionBoard(9) + "\nBringDownInTurns\n4\n20\n18\n16" + Rows(9, "000") + "\nCollectInTurns\n5\n6\n7\n20",
         LM::saveText + " " + LM::andText + " " + LM::collectText},
        {"balance then dig", TwoMissionBoard(2) + "\nBalanceInTime\n1\n2\n3\n60\n5\nDigInTime\n3\n4\n5\n60\nx",
         LM::balanceText + " " + LM::andText + " " + LM::digText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(1, 9, 1, c.table);
        EXPECT_EQ(Flat(TextOf("Goal")), Flat(c.goal));
        EXPECT_EQ(TextOf("Goal2"), TextOf("Goal"));
        EXPECT_FLOAT_EQ(GoalY(), 0.68f);
        EXPECT_FALSE(RendererOn("TypeOfGame"));
        EXPECT_TRUE(RendererOn("Goal"));
        // Tier 1 leaves the second star dark, and without a saved score the best score reads 0.
        EXPECT_FALSE(RendererOn("forStarstar2"));
        EXPECT_EQ(TextOf("HighScoreST"), "0");
        engine::World::Current().Reset();
    }
}

TEST_F(GoalPopup, AMissingTableShowsLevelOneButKeepsTheLevelHandedOver) {
    ASSERT_NE(Load(1, 9, QuietTable()), nullptr);
    // A world past the shipped ones: neither level 5 nor level 1 has a table until the test writes one.
    InGameManager::LoadWorld = 12;
    // The table number is 5 + 20 * 11 = 225, and level 1 of the same world is 221. With neither on
    // disk SetInfo falls back to table 1; once 221 exists, it stops there.
    InGameManager::LoadLevel = 5;
    InGameManager::startStars = 1;
    root->SetInfo();
    EXPECT_EQ(TextOf("Level"), "1") << "level 1 of world 1 at last";
    EXPECT_TRUE(engine::Log::Contains("TableLevel225: no such level table"));
    std::ofstream(scratch_ / "Tables/TableLevel221.txt", std::ios::binary)
        << Board(3) + "\nCollectInTurns\n5\n6\n7\n33";
    root->SetInfo();
    EXPECT_EQ(TextOf("Level"), "221");
    EXPECT_EQ(Flat(TextOf("Goal")), Flat(With(LM::inMovesText, '#', "33")));
    // The fallback affects only what is shown. The level and world handed over must stay as they
    // were, since they name the level the player asked for.
    EXPECT_EQ(InGameManager::LoadLevel, 5);
    EXPECT_EQ(InGameManager::LoadWorld, 12);
    EXPECT_TRUE(root->IsInvoking("DelayInfo"));
}

TEST_F(GoalPopup, ABrokenTableOrANegativeBestScoreIsLoggedAndThePopupStillComes) {
    engine::PrefsStore::SetInt("HighScoreW1L9", -50);
    // Tier 2 selects the second goal value, which is the word and not a number, so this table
    // fails exactly where the popup needs it.
    Fill(1, 9, 2, Board(2) + "\nScoreInTurns\n100\nlots\n300\n20");
    EXPECT_EQ(TextOf("HighScoreST"), "0");
    EXPECT_TRUE(engine::Log::Contains("HighScoreW1L9 = -50"));
    EXPECT_EQ(TextOf("TypeOfGame"), LM::scoreText);
    EXPECT_TRUE(engine::Log::Contains("a goal value of ScoreInTurns is missing or not a number"));
    // The popup comes in with a delay, so frames have to run before its animation can be seen
    // playing.
    Play("", 40);
    EXPECT_TRUE(Extensions::Find<engine::Animation>("Interfejs Mapa_0")->IsPlaying("izlazi win"));
}

}  // namespace
