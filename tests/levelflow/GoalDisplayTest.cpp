/*
 * Tests what the player sees of the goals: the mission text with its icons, the clock, the text's
 * materials and the fill of the goal meters. Most tests set missions and counters directly on the
 * loaded manager, call one display method and compare the whole result, down to spaces and line
 * breaks. The clock test instead plays frames and watches the seconds fall. Missions and their
 * count have to be set before the display methods run, since those decide which parts appear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "levelflow/GoalMeter.h"
#include "levelflow/GoalText.h"
#include "tests/levelflow/GameSceneFixture.h"

using Entry = InGameManager::CandyForCollecting;

namespace {

class GoalDisplay : public GameSceneFixture {
protected:
    // The base set-up has to run before Load. An assertion that fails here also keeps the test
    // body from running, so the tests can use root without checking it.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ASSERT_NE(Load(1, 7, QuietTable()), nullptr);
    }
    // Sets only which missions there are. The counters keep their values, so each test writes
    // those that its missions display.
    void Missions(const std::vector<GameTypes>& kinds) {
        root->tipNivoa = kinds;
        root->numberOfMissions = static_cast<int>(kinds.size());
    }
    std::string Shown() const { return root->timeSoFar1->text; }
};

// The expected icon tags, compared character by character, so even the f after a number counts.
// The material number is the mission's place in the list plus one: 1 for a first mission, 2 for a
// second.
const std::string kRedQuad = "<quad material=1 size=60 x=0.6f y=0.8f width=0.2f height=0.2f/>";
const std::string kBombQuad = "<quad material=1 size=60 x=0.268f y=0.356f width=0.22f height=0.22f/>";
const std::string kBlueQuad = "<quad material=1 size=60 x=0 y=0.805f width=0.2f height=0.2f/>";

TEST_F(GoalDisplay, CollectEntriesBreakAfterTwoAndTheMovesLevelShowsNoClock) {
    Missions({GameTypes::CollectTurns});
    root->collectCandyRegular = {{12, GemColorEnum::Red, CollectTypeEnum::All},
                                 {3, GemColorEnum::Red, CollectTypeEnum::Bomb},
                                 {5, GemColorEnum::Blue, CollectTypeEnum::All}};
    root->SetMissionText();
    // A space follows an entry when another comes after it, and the line breaks after the second.
    // So 12 and 3 share a line, 5 starts the next, and nothing trails the last entry.
    EXPECT_EQ(Shown(), "12" + kRedQuad + " 3" + kBombQuad + " \n5" + kBlueQuad);
}

TEST_F(GoalDisplay, EachMissionKindWritesItsPart) {
    // Each row pairs its missions with a function that sets the values they show. The rows share
    // one manager, so values from earlier rows remain; they must not appear, because the missions
    // that would show them are gone.
    const struct {
        const char* name;
        std::vector<GameTypes> kinds;
        std::function<void(InGameManager&)> set;
        std::string shown;
    } cases[] = {
        {"score cap alone on its line, collect below",
         {GameTypes::PointsTurns, GameTypes::CollectTurns},
         [](InGameManager& m) {
             m.levelScoreCap = 1500;
             m.collectCandyRegular = {{4, GemColorEnum::Red, CollectTypeEnum::All}};
         },
         "1500\n4<quad material=2 size=60 x=0.6f y=0.8f width=0.2f height=0.2f/>"},
        {"dig shows levels dug of the depth",
         {GameTypes::DigTurns},
         [](InGameManager& m) {
             // The text shows levels already dug, while the field holds those still to go: 5 - 2 =
             // 3, hence 3/5.
             m.digLevel = 5;
             m.currentDigLevel = 2;
         },
         "3/5"},
        {"balance with one mission has no frames",
         {GameTypes::BalanceTurns},
         [](InGameManager& m) {
             // The left pan's entries follow each other without spaces, then the right pan starts
             // a new line with a slash.
             m.collectCandy = {{2, GemColorEnum::Red, CollectTypeEnum::All},
                               {1, GemColorEnum::Blue, CollectTypeEnum::All}};
             m.collectCandy2 = {{3, GemColorEnum::Red, CollectTypeEnum::All}};
         },
         "2" + kRedQuad + "1" + kBlueQuad + "\n/3" + kRedQuad},
        {"jelly and bring-down",
         {GameTypes::JellyTurns, GameTypes::BringDownTurns},
         [](InGameManager& m) {
             m.totalJelly = 7;
             m.bringDownNumber = 2;
         },
         "7<quad material=1 size=60 x=0.7 y=0.7 width=0.33 height=0.33 />2<quad material=2 size=60 x=0 y=0 "
         "width=1 height=1 />"},
        {"a time level ends with its clock",
         {GameTypes::PointsTime},
         [](InGameManager& m) {
             m.levelScoreCap = 900;
             // 65 seconds read as 01:05, set off from the score cap by an empty line.
             InGameManager::secondsSoFar = 65;
         },
         "900\n\n01:05"},
    };
    for (const auto& c : cases) {
        Missions(c.kinds);
        c.set(*root);
        root->SetMissionText();
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
}

TEST_F(GoalDisplay, ClockWritesMinutesAndSecondsWithLeadingZeros) {
    // 65 splits into 1 minute and 5 seconds, 600 into 10 and 0. Both parts are padded to two
    // digits.
    EXPECT_EQ(GoalText::Clock(65), "01:05");
    EXPECT_EQ(GoalText::Clock(600), "10:00");
    EXPECT_EQ(GoalText::Clock(9), "00:09");
}

TEST_F(GoalDisplay, ARocketMissionWithoutRocketsKeepsTheTextAndLogs) {
    Missions({GameTypes::RocketTurns});
    root->collectCandyRocket.clear();
    root->timeSoFar1->text = "before";
    // The log is emptied first so that the line found below must come from this call. The old text
    // has to survive whole, with no half-built goal in its place.
    engine::Log::Clear();
    root->SetMissionText();
    EXPECT_EQ(Shown(), "before");
    const auto& lines = engine::Log::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "mission text error"), lines.end());
}

TEST_F(GoalDisplay, TheMaterialsFollowTheMissions) {
    Missions({GameTypes::PointsTurns, GameTypes::JellyTurns, GameTypes::CollectTurns});
    root->SetUpMissionText();
    const auto& materials = root->timeSoFar1->sharedMaterials();
    // Three missions need four materials: index 0 is the text's own and each mission follows in
    // order. That is what the material numbers in the icon tags point to. A points mission has no
    // icon and repeats the first material to keep the later indexes right.
    ASSERT_EQ(materials.size(), 4u);
    EXPECT_EQ(materials[1]->name, materials[0]->name);
    EXPECT_EQ(materials[2]->name, root->jellyMaterial);
    EXPECT_EQ(materials[3]->name, root->collectMaterial);
}

TEST_F(GoalDisplay, TheMeterShowsTheShareCollectedAndAZeroTotalAsFull) {
    root->collectPunjenje->SetActive(true);
    Missions({GameTypes::CollectTurns});
    // totalSoFar is what is left, so 6 of 8 means 2 collected and a fill of 2 / 8 = 0.25. The x
    // scale is the meter's fixed width and doesn't change with the count.
    root->totalCollect = 8;
    root->totalSoFar = 6;
    root->DodajUTeglu();
    engine::GameObject* holder = engine::GameObject::Find("Energija poeniholder");
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(holder->transform().localScale.x, 1.130062f);
    EXPECT_FLOAT_EQ(holder->transform().localScale.y, 0.25f);
    // With nothing to collect the share would be 0 / 0, so the meter has to treat this case as
    // full.
    root->totalCollect = 0;
    root->totalSoFar = 0;
    root->DodajUTeglu();
    EXPECT_FLOAT_EQ(holder->transform().localScale.y, 1.0f);
}

// A level of 12 seconds: nothing counts before the first press; then one second a tick, the
// countdown from 10 with its warning, and 1.5 s after zero no move may start.
class LevelClock : public GameSceneFixture {
protected:
    std::string Shown() const { return root->timeSoFar1->text; }
};

TEST_F(LevelClock, WaitsForTheFirstPressThenCountsDown) {
    ASSERT_NE(Load(1, 8, QuietTable("ScoreInTime\n100000\n200000\n300000\n12")), nullptr);
    // Without a press the 200 frames, more than three ticks long, must leave all 12 seconds.
    Play("", 200);
    EXPECT_EQ(InGameManager::secondsSoFar, 12);
    EXPECT_TRUE(Shown().ends_with("00:12")) << Shown();
    root->firsClick = true;
    // The test allows 61 frames for a tick and one more for the first. At 11 the countdown is
    // still blank; it starts at 10.
    Play("", 62);
    EXPECT_EQ(InGameManager::secondsSoFar, 11);
    auto* countdown = engine::GameObject::Find("Odbrojavanje")->GetComponent<engine::TextMesh>();
    EXPECT_EQ(countdown->text, "");
    Play("", 61);
    EXPECT_EQ(InGameManager::secondsSoFar, 10);
    EXPECT_EQ(countdown->text, "10");
    InGameManager::paused = true;
    // 180 frames would be nearly three ticks, yet only the one already running may finish, from 10
    // to 9.
    Play("", 180);
    EXPECT_EQ(InGameManager::secondsSoFar, 9) << "the second begun before the pause runs to its end";
    InGameManager::paused = false;
    // Nine seconds are left, so nine ticks of 61 frames, with 10 frames to spare.
    Play("", 61 * 9 + 10);
    EXPECT_EQ(InGameManager::secondsSoFar, 0);
    EXPECT_EQ(countdown->text, "0");
    // The level doesn't end at zero itself but after a short wait, which these frames cover.
    Play("", 120);
    EXPECT_TRUE(InGameManager::endOfGame) << "a score level below its cap fails at time-out";
}

}  // namespace

// Each goal meter fills its tube from the bottom: a full bar reaches the tube's top and no further,
// a low one sits at the tube's foot, whatever the meter and the bar's width.
TEST_F(GoalDisplay, EveryMeterFillsItsTubeFromTheBottom) {
    // Each row names the manager's field for a meter, the object that draws its tube, and the bar
    // width to pass to Show.
    const struct {
        engine::Ref<engine::GameObject> InGameManager::*meter;
        const char* back;
        float width;
    } meters[] = {
        {&InGameManager::poeniPunjenje, "poeniPunjenjeBack", 1},
        {&InGameManager::collectPunjenje, "collectPunjenjeBack", 1.130062f},
        {&InGameManager::bringDownPunjenje, "bringDownPunjenjeBack", 1},
        {&InGameManager::jellyPunjenje, "jellyPunjenjeBack", 1},
        {&InGameManager::rocketPunjenje, "rocketPunjenjeBack", 1},
    };
    constexpr float kSlack = 1e-4f;
    for (const auto& m : meters) {
        // Only the meter under test stays active, because the bar is looked up below under the
        // same name whichever meter is shown.
        for (const auto& other : meters) (root->*other.meter)->SetActive(other.meter == m.meter);
        const engine::Bounds tube = engine::GameObject::Find(m.back)->GetComponent<engine::SpriteRenderer>()->bounds();
        // A nearly empty, a half and a full bar: the low one shows whether the foot stays in
        // place, the full one whether the top overshoots.
        for (const float fill : {0.05f, 0.5f, 1.0f}) {
            GoalMeter::Show(m.width, fill);
            const engine::Bounds bar =
                engine::GameObject::Find("Energija poeni")->GetComponent<engine::SpriteRenderer>()->bounds();
            const std::string what = std::string(m.back) + " at " + std::to_string(fill);
            EXPECT_GE(bar.min().x, tube.min().x - kSlack) << what;
            EXPECT_LE(bar.max().x, tube.max().x + kSlack) << what;
            EXPECT_GE(bar.min().y, tube.min().y - kSlack) << what;
            EXPECT_LE(bar.max().y, tube.max().y + kSlack) << what;
            // Its foot at the tube's, within the rim; its height the share of the inside.
            EXPECT_LT(bar.min().y - tube.min().y, 0.1f) << what;
            // The bar's height is compared as a share of the tube's, so a full bar must cover at
            // least 0.95 of it; the tolerance leaves room for the rim.
            EXPECT_NEAR(bar.size.y / tube.size.y, fill, 0.05f) << what;
        }
    }
}
