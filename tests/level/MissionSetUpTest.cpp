/*
 * Builds level tables as text, loads them through the fixture and checks the mission state the
 * controller ends up with: kinds, moves, seconds, goals, score cap and tutorial requests. A test
 * writes its table first, then calls Load with world, level and tier, and the tier picks one of
 * the alternatives in a block. Moves and seconds are static members of the controller, while goals
 * and mission kinds belong to the loaded instance. Tests that load more than once reset the world
 * in between, and stored preferences are expected to outlast that reset.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "tests/level/LevelFixture.h"

namespace {

using Candy = InGameManager::CandyForCollecting;

// A 3 x 3 board of `colours` colours, a header that counts the blocks, and the blocks.
std::string Table(const std::vector<std::string>& blocks, int colours = 5) {
    // One block gives "3\n3\n5\n#1" and then three board rows. The number after # comes from the
    // vector, so it cannot drift from the blocks that follow.
    std::string text = "3\n3\n" + std::to_string(colours) + "\n#" + std::to_string(blocks.size()) + "\nRRR\nRRR\nRRR";
    // The newline goes before the block, so the text ends without an empty line.
    for (const std::string& block : blocks) text += "\n" + block;
    return text;
}

// Three rows of three cells, matching the board size that Table writes.
const std::string kLayer = "000\n000\n000";
// A jelly level needs a jelly to clear.
const std::string kJellyLayer = "000\n010\n000";

// One block, the tier to load it at and the state expected afterwards.
struct BlockCase {
    const char* name;
    std::string block;
    // From 1 to 3. For "100\n200\n300\n25" tier 3 takes 300 as the score cap, while 25 is the move
    // count at any of the tiers.
    int tier;
    GameTypes kind;
    int moves;    // -1: left at the default 50
    int seconds;  // -1: left at the default 500
    // Blocks without a score goal expect 200 here, whatever their tier.
    float scoreCap;
};

class MissionBlock : public LevelFixture, public testing::WithParamInterface<BlockCase> {};

TEST_P(MissionBlock, TakesTheTiersAlternativeAndTheFixedLines) {
    const BlockCase& c = GetParam();
    WriteTable(3, 4, Table({c.block}));
    InGameManager* root = Load(3, 4, c.tier);
    // Stops the test on a wrong kind, since the numbers below would then come from another block
    // layout.
    ASSERT_EQ(root->tipNivoa, std::vector<GameTypes>{c.kind});
    EXPECT_EQ(root->numberOfMissions, 1);
    EXPECT_EQ(InGameManager::movesSoFar, c.moves < 0 ? 50 : c.moves);
    // The starting value and the running value must agree right after loading, before anything is
    // played.
    EXPECT_EQ(InGameManager::startMoves, InGameManager::movesSoFar);
    EXPECT_EQ(InGameManager::secondsSoFar, c.seconds < 0 ? 500 : c.seconds);
    EXPECT_EQ(InGameManager::startSeconds, InGameManager::secondsSoFar);
    EXPECT_FLOAT_EQ(root->levelScoreCap, c.scoreCap);
}

// The position of the tiered lines depends on the kind. Bring-down blocks start with a fixed line,
// so "4\n60\n70\n80" at tier 2 gives 70 seconds; jelly blocks start with the tiers, so
// "40\n50\n60" at tier 1 gives 40. In the unknown-key row a carriage return makes the key differ
// from ScoreInTurns, yet points in turns is still expected.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MissionBlock,
    testing::Values(
        BlockCase{"ScoreInTurnsTier1", "ScoreInTurns\n100\n200\n300\n25", 1, GameTypes::PointsTurns, 25, -1, 100},
        BlockCase{"ScoreInTurnsTier3", "ScoreInTurns\n100\n200\n300\n25", 3, GameTypes::PointsTurns, 25, -1, 300},
        BlockCase{"ScoreInTime", "ScoreInTime\n100\n200\n300\n90", 2, GameTypes::PointsTime, -1, 90, 200},
        BlockCase{"UnknownKeyIsAScoreBlock", "ScoreInTurns\r\n100\n200\n300\n25", 2, GameTypes::PointsTurns, 25, -1,
                  200},
        BlockCase{"BringDownInTimeTier2", "BringDownInTime\n4\n60\n70\n80\n" + kLayer, 2, GameTypes::BringDownTime, -1,
                  70, 200},
        BlockCase{"BringDownInTurnsTier3", "BringDownInTurns\n4\n20\n21\n22\n" + kLayer, 3, GameTypes::BringDownTurns,
                  22, -1, 200},
        BlockCase{"CollectInTurns", "CollectInTurns\n5\n6\n7\n33", 3, GameTypes::CollectTurns, 33, -1, 200},
        BlockCase{"CollectInTime", "CollectInTime\n5\n6\n7\n99", 1, GameTypes::CollectTime, -1, 99, 200},
        BlockCase{"JellyInTime", "JellyInTime\n40\n50\n60\n" + kJellyLayer, 1, GameTypes::JellyTime, -1, 40, 200},
        BlockCase{"RocketInTurns", "RocketInTurns\n1\n2\n3\n18", 2, GameTypes::RocketTurns, 18, -1, 200},
        BlockCase{"RocketInTime", "RocketInTime\n1\n2\n3\n80", 2, GameTypes::RocketTime, -1, 80, 200},
        BlockCase{"BalanceInTurns", "BalanceInTurns\n3/3\n4/4\n5/5\n16\n7", 2, GameTypes::BalanceTurns, 16, -1, 200},
        BlockCase{"BalanceInTime", "BalanceInTime\n3/3\n4/4\n5/5\n66\n7", 2, GameTypes::BalanceTime, -1, 66, 200},
        BlockCase{"DigInTurnsTier3", "DigInTurns\n4\n5\n6\n40\n3", 3, GameTypes::DigTurns, 40, -1, 200},
        BlockCase{"DigInTime", "DigInTime\n4\n5\n6\n120\n3", 1, GameTypes::DigTime, -1, 120, 200}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFixture, DigBlocksTakeDepthAndFirstRowForTheTier) {
    WriteTable(3, 4, Table({"DigInTurns\n4\n5\n6\n40\n3"}));
    InGameManager* root = Load(3, 4, 3);
    // Tier 3 takes the third of 4, 5 and 6, and the current depth starts at the same value.
    EXPECT_EQ(root->digLevel, 6);
    EXPECT_EQ(root->currentDigLevel, 6);
    EXPECT_EQ(InGameManager::firstRow, 2);  // lowered by one once the rows are prepared
}

// Both blocks carry moves, 25 and then 33, and the last one read wins. The score cap of 200 comes
// from the first block at tier 2 and must survive the second.
TEST_F(LevelFixture, ALaterBlockWithMovesOverwritesTheEarlierOnes) {
    WriteTable(3, 4, Table({"ScoreInTurns\n100\n200\n300\n25", "CollectInTurns\n5\n6\n7\n33"}));
    InGameManager* root = Load(3, 4, 2);
    EXPECT_EQ(root->tipNivoa, (std::vector<GameTypes>{GameTypes::PointsTurns, GameTypes::CollectTurns}));
    EXPECT_EQ(InGameManager::movesSoFar, 33);
    EXPECT_FLOAT_EQ(root->levelScoreCap, 200);
    // Either no collect panel at all or an inactive one is accepted; the null test comes first so
    // that the panel is not dereferenced when absent.
    EXPECT_TRUE(root->collectPunjenje.get() == nullptr || !root->collectPunjenje->activeSelf());
    ASSERT_TRUE(root->poeniPunjenje);
    EXPECT_TRUE(root->poeniPunjenje->activeSelf());
}

TEST_F(LevelFixture, MovesTextShowsTheMovesOfTurnBlocksAndOfBalanceInTime) {
    // Looks the object up again at each call, because the world is reset between the loads.
    const auto movesText = [] { return engine::GameObject::Find("movesText")->GetComponent<engine::TextMesh>()->text; };
    WriteTable(3, 4, Table({"DigInTime\n4\n5\n6\n120\n3"}));
    Load(3, 4, 2);
    EXPECT_EQ(movesText(), "-");
    engine::World::Current().Reset();
    WriteTable(3, 4, Table({"BalanceInTime\n3/3\n4/4\n5/5\n66\n7"}));
    Load(3, 4, 2);
    // Balance in time sets no moves of its own, so the text shows the default 50 instead of the
    // dash.
    EXPECT_EQ(movesText(), "50");
    engine::World::Current().Reset();
    WriteTable(3, 4, Table({"CollectInTurns\n5\n6\n7\n33"}));
    Load(3, 4, 2);
    EXPECT_EQ(movesText(), "33");
}

// A level to load, whether its tutorial was already won, and the moves it should start with.
struct FirstPlayCase {
    const char* name;
    int world, level, tier;
    bool won;
    std::string block;
    int moves;
};

class FirstPlayMoves : public LevelFixture, public testing::WithParamInterface<FirstPlayCase> {};

TEST_P(FirstPlayMoves, TutorialLevelsStartWithTenMoves) {
    const FirstPlayCase& c = GetParam();
    const std::string table = Table({c.block});
    WriteTable(c.world, c.level, table);
    // The companion gets the same text under a running number of 20 levels per world: world 1
    // level 3 is 3, world 2 level 3 is 23.
    WriteCompanion(c.level + 20 * (c.world - 1), table);
    // Must be stored before Load, which is expected to read it. The key holds the level without
    // the world.
    if (c.won) engine::PrefsStore::SetInt("tutorijalNivo" + std::to_string(c.level), 1);
    Load(c.world, c.level, c.tier);
    EXPECT_EQ(InGameManager::movesSoFar, c.moves);
}

// Ten moves replace the table's own number just for an unwon level at tier 1 in world 1. Level 3
// drops from 25 to 10, but keeps 25 at tier 2, once won, or in world 2. Level 6 keeps its 25 too.
INSTANTIATE_TEST_SUITE_P(Levels, FirstPlayMoves,
                         testing::Values(FirstPlayCase{"Level3Tier1", 1, 3, 1, false, "ScoreInTurns\n1\n2\n3\n25", 10},
                                         FirstPlayCase{"Level3Tier2", 1, 3, 2, false, "ScoreInTurns\n1\n2\n3\n25", 25},
                                         FirstPlayCase{"Level3Won", 1, 3, 1, true, "ScoreInTurns\n1\n2\n3\n25", 25},
                                         FirstPlayCase{"Level6", 1, 6, 1, false, "ScoreInTurns\n1\n2\n3\n25", 25},
                                         FirstPlayCase{"World2Level3", 2, 3, 1, false, "ScoreInTurns\n1\n2\n3\n25", 25},
                                         FirstPlayCase{"DigLevel5", 1, 5, 1, false, "DigInTurns\n4\n5\n6\n40\n3", 10},
                                         // The table leaves a collect level's moves; its tutorial sets ten.
                                         FirstPlayCase{"CollectByItsTutorial", 1, 2, 1, false,
                                                       "CollectInTurns\n5\n6\n7\n33", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Merges the colours of both lists into a set, so its size equals the number of entries exactly
// when no colour repeats, within a list or across the two.
std::set<GemColorEnum> Colours(const std::vector<Candy>& a, const std::vector<Candy>& b = {}) {
    std::set<GemColorEnum> colours;
    for (const auto* list : {&a, &b})
        for (const Candy& entry : *list) colours.insert(entry.boja);
    return colours;
}

TEST_F(LevelFixture, GoalEntriesGetDistinctColoursAndTheirKinds) {
    // Tier 3 selects "7;8B;9", three goals on a board of three colours, so distinctness forces
    // each colour to be used once. A plain number accepts any candy type and B asks for bombs. The
    // total is 7 + 8 + 9 = 24.
    WriteTable(3, 4, Table({"CollectInTurns\n5\n6\n7;8B;9\n33"}, 3));
    // Colours are drawn at random, so one lucky draw would prove little; thirty fixed seeds keep a
    // failure repeatable.
    for (uint32_t seed = 0; seed < 30; ++seed) {
        engine::World::Current().Reset();
        // Seeded after the reset and before the load, so that the draw made while loading starts
        // from this seed.
        engine::Random::InitState(seed);
        InGameManager* root = Load(3, 4, 3);
        // The checks below index the list, so a wrong size has to end the test here.
        ASSERT_EQ(root->collectCandyRegular.size(), 3u);
        EXPECT_EQ(root->collectCandyRegular[0].number, 7);
        EXPECT_EQ(root->collectCandyRegular[0].tip, CollectTypeEnum::All);
        EXPECT_EQ(root->collectCandyRegular[1].number, 8);
        EXPECT_EQ(root->collectCandyRegular[1].tip, CollectTypeEnum::Bomb);
        EXPECT_EQ(Colours(root->collectCandyRegular).size(), 3u);
        for (const Candy& entry : root->collectCandyRegular) EXPECT_LT(static_cast<int>(entry.boja), 3);
        EXPECT_EQ(root->totalCollect, 24);
        EXPECT_EQ(root->totalSoFar, 24);
    }
}

TEST_F(LevelFixture, BalancePansShareNoColour) {
    // In "4;5/6" the slash parts the two pans and the semicolon parts goals within one. The first
    // pan gets 4 and 5, the second gets 6, and the shared total is 15. The block's last line, 7,
    // becomes the largest allowed gap.
    WriteTable(3, 4, Table({"BalanceInTurns\n1/1\n1/1\n4;5/6\n16\n7"}, 3));
    for (uint32_t seed = 0; seed < 30; ++seed) {
        engine::World::Current().Reset();
        engine::Random::InitState(seed);
        InGameManager* root = Load(3, 4, 3);
        ASSERT_EQ(root->collectCandy.size(), 2u);
        ASSERT_EQ(root->collectCandy2.size(), 1u);
        EXPECT_EQ(Colours(root->collectCandy, root->collectCandy2).size(), 3u);
        EXPECT_EQ(root->totalCollect, 15);
        EXPECT_EQ(root->totalSoFar, 15);
        EXPECT_EQ(root->maxBalanceGap, 7);
    }
}

TEST_F(LevelFixture, RocketEntriesCountRocketsAtEveryTier) {
    WriteTable(3, 4, Table({"RocketInTime\n1\n2\n3;4\n80"}));
    InGameManager* root = Load(3, 4, 3);
    // Rocket goals go into their own list with their own totals, here 3 + 4 = 7. Both are red, so
    // the distinct colours required of candy goals do not apply.
    EXPECT_EQ(root->collectCandyRocket, (std::vector<Candy>{{3, GemColorEnum::Red, CollectTypeEnum::Rocket},
                                                            {4, GemColorEnum::Red, CollectTypeEnum::Rocket}}));
    EXPECT_EQ(root->totalRocket, 7);
    EXPECT_EQ(root->totalSoFarRocket, 7);
}

// A block and tier, with the tutorial request and the stored key that loading them should leave
// behind.
struct TutorialCase {
    const char* name;
    std::string block;
    int tier;
    const char* key;  // nullptr: no key is written
    // The request expected after the first load; 0 means no tutorial is asked for.
    int override;
};

class OneTimeTutorial : public LevelFixture, public testing::WithParamInterface<TutorialCase> {};

TEST_P(OneTimeTutorial, IsAskedForOnceAndRecorded) {
    const TutorialCase& c = GetParam();
    WriteTable(3, 4, Table({c.block}));
    InGameManager* root = Load(3, 4, c.tier);
    EXPECT_EQ(root->tutorijalNededOverride, c.override);
    // Goes through the four keys, so a load that records a tutorial it did not ask for fails as
    // well. Converting to std::string compares the text and not the pointers.
    for (const char* key : {"tutorijalSpecijalne", "tutorijalRakete", "tutorijalDig", "tutorijalBalance"})
        EXPECT_EQ(engine::PrefsStore::HasKey(key), c.key && std::string(c.key) == key) << key;
    // The next load finds the key and asks for nothing.
    engine::World::Current().Reset();
    // Assigned again because the earlier pointer belongs to the world that was just reset.
    root = Load(3, 4, c.tier);
    EXPECT_EQ(root->tutorijalNededOverride, 0);
}

// What counts is the alternative the tier selects and the tier itself. "5B" at tier 1 asks for the
// special goals tutorial, but "6B" at tier 2 does not, and rockets are likewise introduced just at
// tier 1.
INSTANTIATE_TEST_SUITE_P(
    Missions, OneTimeTutorial,
    testing::Values(TutorialCase{"RocketsTier1", "RocketInTurns\n1\n2\n3\n18", 1, "tutorijalRakete", 2},
                    TutorialCase{"RocketsTier2", "RocketInTurns\n1\n2\n3\n18", 2, nullptr, 0},
                    TutorialCase{"DigTier1", "DigInTurns\n4\n5\n6\n40\n3", 1, "tutorijalDig", 4},
                    TutorialCase{"SpecialGoalsTier1", "CollectInTurns\n5B\n6\n7\n33", 1, "tutorijalSpecijalne", 1},
                    TutorialCase{"SpecialGoalsOnTheClock", "CollectInTime\n5B\n6\n7\n33", 1, "tutorijalSpecijalne", 1},
                    TutorialCase{"SpecialGoalsTier2", "CollectInTurns\n5\n6B\n7\n33", 2, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFixture, TheFirstBalanceLevelAsksForBothItsTutorialsInOrder) {
    // Tier 2 selects "4Q/4", which has a special goal, so this one load qualifies for two
    // tutorials. Unlike in a collect level, the special goals key is expected at tier 2 here.
    WriteTable(3, 4, Table({"BalanceInTurns\n3/3\n4Q/4\n5/5\n16\n7"}));
    InGameManager* root = Load(3, 4, 2);
    EXPECT_TRUE(engine::PrefsStore::HasKey("tutorijalSpecijalne"));
    EXPECT_TRUE(engine::PrefsStore::HasKey("tutorijalBalance"));
    // One integer holds the request, and it ends at the balance value, although both keys were
    // recorded.
    EXPECT_EQ(root->tutorijalNededOverride, 3);
    engine::World::Current().Reset();
    root = Load(3, 4, 2);
    EXPECT_EQ(root->tutorijalNededOverride, 0);
}

TEST_F(LevelFixture, TheClockStartsOnlyWithoutATurnsMission) {
    // One block runs on time and the other on turns; a single turns mission is enough to make the
    // whole level a turn level.
    WriteTable(3, 4, Table({"ScoreInTime\n1\n2\n3\n60", "JellyInTurns\n10\n11\n12\n" + kJellyLayer}));
    InGameManager* root = Load(3, 4, 2);
    EXPECT_TRUE(root->IsTurnMission());
    EXPECT_FALSE(root->IsTimeMission());
    // A second of the clock after the first press.
    const auto secondsAfterPress = [](InGameManager& level) {
        const int before = InGameManager::secondsSoFar;
        // The clock waits for the first press, so the flag is set by hand in place of real input.
        level.firsClick = true;
        // 64 frames of 1/60 second make about 1.07 seconds: enough for one tick despite rounding,
        // too short for a second one.
        for (int frame = 0; frame < 64; ++frame) engine::World::Current().RunFrame(1.0f / 60.0f, {});
        return before - InGameManager::secondsSoFar;
    };
    EXPECT_EQ(secondsAfterPress(*root), 0);
    engine::World::Current().Reset();
    // Swapping the turns block for a timed one is the sole change to the table. The jelly block's
    // 11 seconds replace the earlier 60, which does not matter because the helper measures a
    // difference.
    WriteTable(3, 4, Table({"ScoreInTime\n1\n2\n3\n60", "JellyInTime\n10\n11\n12\n" + kJellyLayer}));
    root = Load(3, 4, 2);
    EXPECT_TRUE(root->IsTimeMission());
    EXPECT_EQ(secondsAfterPress(*root), 1);
}

}  // namespace
