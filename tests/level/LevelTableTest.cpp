/*
 * Feeds table text to ReadLevelTable and checks both the LevelTable it returns and the messages it
 * logs. The first part uses small hand-written tables to pin down the header, the mission blocks,
 * the trailer, and which bad values are mended, left out or refused. The second part reads the
 * shipped tables and checks their content, replaying the tutorial swaps on a simple model of the
 * board. The cases share the process-wide log, so the fixture clears it before each test. Messages
 * count table lines from 1, whereas the lines vector and keyLine count from 0.
 */
#include "level/LevelTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {

// 3 columns, 2 rows, one score block; the trailer is appended by the cases.
std::string ScoreTable(std::initializer_list<std::string_view> boardRows = {"RRK", "RRR"}) {
    std::string text = "3\n2\n3";
    for (std::string_view row : boardRows) text += "\n" + std::string(row);
    return text + "\nScoreInTurns\n100\n200\n300\n20";
}

// Every item, for the score table's board.
const std::string kTrailer = "\n0.5\n1.5\n7\n000012\n000000\n0:0$1:0$2:-1$\n0.5\n2\nNNNNNNb01\na01NNNNNN";
// Every item with nothing in it.
const std::string kPlainTrailer = "\n0\n0\n0\n000000\n000000\n\n0\n0\nNNNNNNNNN\nNNNNNNNNN";

// The log is shared by the whole process, so messages of an earlier test would satisfy or spoil
// the checks here.
class LevelTableTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
    }
    // Echo is switched back on because the setting would otherwise carry over into tests outside
    // this fixture.
    void TearDown() override { engine::Log::SetEcho(true); }

    static bool Logged(std::string_view fragment) { return engine::Log::Contains(fragment); }
};

TEST_F(LevelTableTest, LinesAreCutAtLineFeedsOnly) {
    const LevelTable table = ReadLevelTable(ScoreTable() + kTrailer + "\n", "T");
    // Ten lines of score table and ten of trailer make 20, and the final line feed opens an empty
    // 21st line instead of being swallowed.
    ASSERT_EQ(table.lines.size(), 21u);
    EXPECT_EQ(table.lines.back(), "");
    EXPECT_EQ(table.lines[0], "3");
}

// The expected values are those after mending, so a colour count of 7 in the text is listed here
// as 6.
struct HeaderCase {
    const char* name;
    std::string text;
    int columns, rows, colours, missions, toAdd;
    char topLeft;
    const char* logged;  // nullptr: nothing may be logged
};

class LevelTableHeader : public LevelTableTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(LevelTableHeader, ReadsSizesColoursAndMissionCount) {
    const HeaderCase& c = GetParam();
    const LevelTable table = ReadLevelTable(c.text, "TableLevel7");
    EXPECT_EQ(table.brojKolona, c.columns);
    EXPECT_EQ(table.brojVrsta, c.rows);
    EXPECT_EQ(table.brojRazlBoja, c.colours);
    EXPECT_EQ(table.numberOfMissions, c.missions);
    EXPECT_EQ(static_cast<int>(table.missions.size()), c.missions);
    EXPECT_EQ(table.toAdd, c.toAdd);
    // Cell counts rows from the bottom, so the first board line is row c.rows - 1. A reader that
    // mistook the mission count line for a board row would fail here.
    EXPECT_EQ(table.Cell(0, c.rows - 1), c.topLeft);
    if (c.logged) {
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("TableLevel7 line 3"));
    } else {
        // The streamed part is evaluated only when the comparison fails, so front() is not called
        // on an empty list.
        EXPECT_EQ(engine::Log::Lines().size(), 0u) << engine::Log::Lines().front();
    }
}

const std::string kTwoMissions =
    "3\n2\n4\n#2\nNRR\nRRR\nScoreInTurns\n100\n200\n300\n20\nCollectInTurns\n5\n6\n7\n20" + kPlainTrailer;

// A '#' inside the colour line starts a remark, while one at the start of the next line gives the
// mission count. Colour counts outside 3..6 are moved to the nearest bound and logged: 2 becomes
// 3, and 7 becomes 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTableHeader,
    testing::Values(HeaderCase{"ThreeLineHeader", ScoreTable() + kTrailer, 3, 2, 3, 1, 5, 'R', nullptr},
                    HeaderCase{"MissionCountLine", kTwoMissions, 3, 2, 4, 2, 7, 'N', nullptr},
                    HeaderCase{"ColourComment", "3\n2\n5#five colours\nRRK\nRRR\nScoreInTurns\n1\n2\n3\n20" + kTrailer,
                               3, 2, 5, 1, 5, 'R', nullptr},
                    HeaderCase{"TwoColoursCannotDealAChainFreeBoard",
                               "3\n2\n2\nRRK\nRRR\nScoreInTurns\n1\n2\n3\n20" + kTrailer, 3, 2, 3, 1, 5, 'R',
                               "out of 3..6"},
                    HeaderCase{"SevenColoursWouldDealWhite", "3\n2\n7\nRRK\nRRR\nScoreInTurns\n1\n2\n3\n20" + kTrailer,
                               3, 2, 6, 1, 5, 'R', "out of 3..6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, BoardRowsRunFromTheTopAndShortRowsAreFilledWithNoCell) {
    // "DRK" is the top row, row 1, and the one-letter "R" is row 0, whose other two cells become
    // 'N'.
    const LevelTable table = ReadLevelTable(ScoreTable({"DRK", "R"}) + kTrailer, "TableLevel3");
    EXPECT_EQ(table.Cell(0, 1), 'D');
    EXPECT_EQ(table.Cell(2, 1), 'K');
    EXPECT_EQ(table.Cell(0, 0), 'R');
    EXPECT_EQ(table.Cell(1, 0), 'N');
    // Column 5 lies outside the three columns. Cell answers 'N' for it, so callers may ask past
    // the right edge.
    EXPECT_EQ(table.Cell(5, 0), 'N');
    EXPECT_TRUE(Logged("TableLevel3 line 5: board row is shorter"));
}

// tierValue holds the three alternatives in tier order. movesOrSeconds holds what MovesOrSeconds
// gives for tiers 1 to 3, which is one repeated number where the block has a single fixed line for
// it.
struct BlockCase {
    const char* name;
    std::vector<std::string> block;  // key and parameters
    GameTypes kind;
    std::array<int, 3> tierValue;
    std::array<int, 3> movesOrSeconds;
};

class LevelTableBlock : public LevelTableTest, public testing::WithParamInterface<BlockCase> {};

// Each block is followed by a second one, so a wrong block length shows in the second key.
TEST_P(LevelTableBlock, TakesTierAlternativesAndFixedLinesAtTheirOffsets) {
    const BlockCase& c = GetParam();
    std::string text = "3\n2\n4\n#2\nRRR\nRRR";
    for (const auto& line : c.block) text += "\n" + line;
    // The second block is timed and ends in 60, so it cannot be confused with leftover lines of
    // the first block.
    text += "\nScoreInTime\n7\n8\n9\n60" + kPlainTrailer;
    const LevelTable table = ReadLevelTable(text, "T");
    ASSERT_EQ(table.missions.size(), 2u);
    const auto& mission = table.missions[0];
    EXPECT_EQ(mission.kind, c.kind);
    EXPECT_EQ(mission.tierValue, c.tierValue);
    // Tiers are numbered from 1 but stored from 0, hence the index tier - 1.
    for (int tier = 1; tier <= 3; ++tier) EXPECT_EQ(mission.MovesOrSeconds(tier), c.movesOrSeconds[tier - 1]);
    EXPECT_EQ(table.missions[1].kind, GameTypes::PointsTime);
    // Six lines precede the first key, so it has index 6. A score block of five lines puts the
    // second key at index 11.
    EXPECT_EQ(table.missions[1].keyLine, 6 + static_cast<int>(c.block.size()));
    // A complete trailer shows that reading went on at the right line after the second block as
    // well.
    EXPECT_TRUE(table.trailerComplete);
}

// The block's length depends on its key. Bring-down and jelly blocks carry one layer line per
// board row, and a dig block has a first-row line after its moves. A key that is not recognised,
// even by a single trailing carriage return, is read as a score block with four parameters; the
// case with "\r" therefore leaves out the first-row line.
INSTANTIATE_TEST_SUITE_P(Cases, LevelTableBlock,
                         testing::Values(BlockCase{"Score",
                                                   {"ScoreInTurns", "100", "200", "300", "25"},
                                                   GameTypes::PointsTurns,
                                                   {100, 200, 300},
                                                   {25, 25, 25}},
                                         BlockCase{"BringDownTakesMovesAfterTheCount",
                                                   {"BringDownInTime", "4", "60", "50", "40", "SSS", "EEE"},
                                                   GameTypes::BringDownTime,
                                                   {60, 50, 40},
                                                   {60, 50, 40}},
                                         BlockCase{"JellyLayerFollowsTheTiers",
                                                   {"JellyInTurns", "30", "25", "20", "012", "210"},
                                                   GameTypes::JellyTurns,
                                                   {30, 25, 20},
                                                   {30, 25, 20}},
                                         BlockCase{"DigDepthMovesAndFirstRow",
                                                   {"DigInTurns", "3", "4", "5", "22", "2"},
                                                   GameTypes::DigTurns,
                                                   {3, 4, 5},
                                                   {22, 22, 22}},
                                         BlockCase{"KeyWithCarriageReturnIsAScoreBlock",
                                                   {"DigInTurns\r", "3", "4", "5", "22"},
                                                   GameTypes::PointsTurns,
                                                   {3, 4, 5},
                                                   {22, 22, 22}},
                                         BlockCase{"UnknownKeyIsAScoreBlock",
                                                   {"Whatever", "3", "4", "5", "22"},
                                                   GameTypes::PointsTurns,
                                                   {3, 4, 5},
                                                   {22, 22, 22}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, LayersGiveJellyDigitsAndBringDownMarks) {
    const LevelTable jelly = ReadLevelTable(
        "3\n2\n4\n#2\nRRR\nRRR\nJellyInTurns\n30\n25\n20\n012\n21x\nBringDownInTurns\n4\n20\n18\n16\nS.S\nEEE"
        "\n0\n0\n0\n000000\n000000\n\n0\n0\nNNNNNNNNN\nNNNNNNNNN",
        "TableLevel9");
    ASSERT_EQ(jelly.missions.size(), 2u);
    const auto& layer = jelly.missions[0];
    EXPECT_EQ(layer.LayerAt(1, 1), '1');
    EXPECT_EQ(layer.LayerAt(2, 1), '2');
    // A bad jelly character costs that one cell its jelly and is logged, but the rest of the layer
    // stands.
    EXPECT_EQ(layer.LayerAt(2, 0), '0');  // 'x' is no jelly digit
    EXPECT_TRUE(Logged("TableLevel9 line 12: jelly layer character 'x'"));
    const auto& bring = jelly.missions[1];
    EXPECT_EQ(bring.bringDownCount, 4);
    // One entry per column gives the row of its mark, or -1 without one. "S.S" is the top row, so
    // columns 0 and 2 start at row 1.
    EXPECT_EQ(bring.bringDownStartPos, (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(bring.bringDownEndPos, (std::vector<int>{0, 0, 0}));
}

TEST_F(LevelTableTest, LowerMarkOfOneLetterCounts) {
    const LevelTable table = ReadLevelTable(
        "3\n3\n4\nRRR\nRRR\nRRR\nBringDownInTurns\n4\n20\n18\n16\nSEE\nSSE\nE.E" + std::string("\n0\n0\n0"), "T");
    // From the top the rows are SEE, SSE and E.E, that is rows 2, 1 and 0. Column 0 has 'S' in
    // rows 2 and 1 and takes 1; column 2 has 'E' in all three rows and takes 0.
    EXPECT_EQ(table.missions[0].bringDownStartPos, (std::vector<int>{1, 1, -1}));
    EXPECT_EQ(table.missions[0].bringDownEndPos, (std::vector<int>{0, 2, 0}));
}

// left and right are the expected lists of the two balance pans. Other goal kinds fill left alone.
// A null logged means that the goal line itself brings no message.
struct GoalCase {
    const char* name;
    const char* key;
    const char* line;
    LevelTable::GoalList left;
    LevelTable::GoalList right;
    const char* logged;
};

class LevelTableGoals : public LevelTableTest, public testing::WithParamInterface<GoalCase> {};

TEST_P(LevelTableGoals, ReadsEntriesOfTheTierLine) {
    const GoalCase& c = GetParam();
    const bool balance = std::string_view(c.key).starts_with("Balance");
    // The lines for tiers 1 and 3 hold a plain valid goal, so a message about goals can come only
    // from the line under test.
    const std::string other = balance ? "1/1" : "1";
    const std::string text = "3\n2\n3\nRRR\nRRR\n" + std::string(c.key) + "\n" + other + "\n" + c.line + "\n" + other +
                             "\n30" + (balance ? "\n12" : "") + kPlainTrailer;
    const LevelTable table = ReadLevelTable(text, "TableLevel4");
    const auto& mission = table.missions.at(0);
    // Index 1 is tier 2.
    EXPECT_EQ(mission.tierGoals[1], c.left);
    EXPECT_EQ(mission.tierRightPan[1], c.right);
    if (c.logged) {
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_TRUE(Logged("TableLevel4 line 8:"));
    } else {
        EXPECT_FALSE(Logged("line 8:"));
    }
}

// A list may hold at most as many entries as the level has colours, three here. Both balance pans
// draw on the same limit: "6;2;2/1B;3" holds 3 + 2 = 5 entries and is cut to two on the left and
// one on the right, so the right pan is not starved by a long left one. Malformed entries are
// dropped singly, and a third part after a second '/' is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTableGoals,
    testing::Values(GoalCase{"TwoColourGoals", "CollectInTurns", "10;12", {{10, 0}, {12, 0}}, {}, nullptr},
                    GoalCase{"KindLetterAfterTheCount", "CollectInTurns", "8; 3B", {{8, 0}, {3, 'B'}}, {}, nullptr},
                    GoalCase{"MoreEntriesThanColoursAreCut",
                             "CollectInTurns",
                             "1;2;3;4",
                             {{1, 0}, {2, 0}, {3, 0}},
                             {},
                             "4 entries for 3 colours"},
                    GoalCase{"EmptyEntryIsLeftOut", "CollectInTurns", "5;;3", {{5, 0}, {3, 0}}, {}, "goal entry \"\""},
                    GoalCase{"LetterWithoutCountIsLeftOut", "CollectInTurns", "B;4", {{4, 0}}, {}, "goal entry \"B\""},
                    GoalCase{"RocketListHoldsCountsOnly", "RocketInTurns", "3;2B", {{3, 0}}, {}, "goal entry \"2B\""},
                    GoalCase{"PansSplitAtTheSlash", "BalanceInTurns", "6/1B/9", {{6, 0}}, {{1, 'B'}}, nullptr},
                    GoalCase{"PansShareTheColours",
                             "BalanceInTurns",
                             "6;2;2/1B;3",
                             {{6, 0}, {2, 0}},
                             {{1, 'B'}},
                             "pans hold 5 entries for 3 colours"},
                    GoalCase{"PanLineWithoutSlash", "BalanceInTurns", "6", {{6, 0}}, {}, "without '/'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, GoalLettersDecodeToCollectKinds) {
    EXPECT_EQ((LevelTable::GoalEntry{3, 'B'}.Tip()), CollectTypeEnum::Bomb);
    EXPECT_EQ((LevelTable::GoalEntry{3, 'Q'}.Tip()), CollectTypeEnum::SpecialVerticalOrSpecialHorizontal);
    // An unknown letter and a missing letter, stored as 0, both decode to All.
    EXPECT_EQ((LevelTable::GoalEntry{3, 'Z'}.Tip()), CollectTypeEnum::All);
    EXPECT_EQ((LevelTable::GoalEntry{3, 0}.Tip()), CollectTypeEnum::All);
}

TEST_F(LevelTableTest, BalanceGapAndDigValuesThatWouldBreakTheLevelAreMended) {
    const LevelTable table = ReadLevelTable(
        "3\n2\n3\n#2\nRRR\nRRR\nBalanceInTurns\n1/1\n1/1\n1/1\n20\n0\nDigInTurns\n0\n2\n3\n20\n9" + kTrailer,
        "TableLevel5");
    // A gap of 0 becomes the default of 10, not the lower bound of 1. A gap that is too large is
    // handled differently and becomes the upper bound.
    EXPECT_EQ(table.missions[0].maxBalanceGap, 10);
    EXPECT_TRUE(Logged("TableLevel5 line 12: largest allowed gap below 1"));
    EXPECT_EQ(table.missions[1].tierValue[0], 1);
    EXPECT_TRUE(Logged("TableLevel5 line 14: dig depth below 1"));
    // First rows count from 1, so on a board of two rows 9 becomes 2, the top row.
    EXPECT_EQ(table.missions[1].firstRow, 2);
    EXPECT_TRUE(Logged("TableLevel5 line 18: first row 9 is off the board"));
}

// refusal leaves out the table's name, which appears only in the log message.
struct RefusedCase {
    const char* name;
    std::string text;
    const char* refusal;  // the start of LevelTable::refusal
};

class LevelTableRefused : public LevelTableTest, public testing::WithParamInterface<RefusedCase> {};

// Each of these would never run out, win before any move or overflow its totals.
TEST_P(LevelTableRefused, HasNoValidMovesSecondsOrGoals) {
    const RefusedCase& c = GetParam();
    // The trailer is added to each case, so a refusal does not come from a missing trailer.
    const LevelTable table = ReadLevelTable(c.text + kPlainTrailer, "TableLevel9");
    EXPECT_FALSE(table.Playable());
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(table.refusal.rfind(c.refusal, 0), 0u) << table.refusal;
    EXPECT_TRUE(Logged("TableLevel9 " + std::string(c.refusal) + "; the level cannot be played"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTableRefused,
    testing::Values(RefusedCase{"BoardWithoutAPiece", "3\n2\n3\nNNN\nNNN\nScoreInTurns\n100\n200\n300\n20",
                                "line 4: the board holds no piece"},
                    RefusedCase{"NoRows", "3\n0\n3\nScoreInTurns\n100\n200\n300\n20", "line 2: a board of 3x0 cells"},
                    RefusedCase{"NoMissions", "3\n2\n3\n#0\nRRR\nRRR\nScoreInTurns\n100\n200\n300\n20",
                                "line 4: number of missions 0 is out of 1..14"},
                    RefusedCase{"MovesPastTheBound", "3\n2\n3\nRRR\nRRR\nScoreInTurns\n100\n200\n300\n1000",
                                "line 10: moves 1000 is out of 1..999"},
                    RefusedCase{"SecondsPastTheBound", "3\n2\n3\nRRR\nRRR\nScoreInTime\n100\n200\n300\n3601",
                                "line 10: seconds 3601 is out of 1..3600"},
                    RefusedCase{"ScorePastTheBound", "3\n2\n3\nRRR\nRRR\nScoreInTurns\n100\n10000000\n300\n20",
                                "line 8: score to reach 10000000 is out of 1..9999999"},
                    RefusedCase{"NoPiecesToBringDown", "3\n2\n3\nRRR\nRRR\nBringDownInTurns\n0\n20\n20\n20\nSSS\nEEE",
                                "line 7: pieces to bring down 0 is out of 1..999"},
                    RefusedCase{"TierWithoutMoves", "3\n2\n3\nRRR\nRRR\nJellyInTurns\n20\n0\n20\n010\n000",
                                "line 8: moves 0 is out of 1..999"},
                    RefusedCase{"EmptyGoalList", "3\n2\n3\nRRR\nRRR\nCollectInTurns\n5\nx;y\n5\n20",
                                "line 8: no entry in the goal list"},
                    RefusedCase{"EmptyPans", "3\n2\n3\nRRR\nRRR\nBalanceInTurns\n2/2\n/\n2/2\n20\n5",
                                "line 8: no entry in the balance pans"},
                    RefusedCase{"NegativePan", "3\n2\n3\nRRR\nRRR\nBalanceInTurns\n2/2\n2/-2B\n2/2\n20\n5",
                                "line 8: count -2 in the balance pans is out of 1..999"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, ATableThatPlaysIsNotRefused) {
    const LevelTable table = ReadLevelTable(ScoreTable() + kTrailer, "T");
    EXPECT_TRUE(table.Playable());
    EXPECT_EQ(table.refusal, "");
}

TEST_F(LevelTableTest, OtherNumbersOutOfRangeAreBroughtToTheNearestBound) {
    // These values do not decide whether a level can end, so they are moved into range and the
    // table stays playable.
    const LevelTable table =
        ReadLevelTable("3\n2\n3\n#2\nRRK\nRRR\nBalanceInTurns\n1/1\n1/1\n1/1\n20\n5000\nDigInTurns\n500\n2\n3\n20\n1"
                       "\n0.5\n-2\n150\n0000-1\n000000\n\n1e9\n-3\nNNNNNNNNN\nNNNNNNNNN",
                       "TableLevel6");
    EXPECT_TRUE(table.Playable());
    EXPECT_EQ(table.missions[0].maxBalanceGap, LevelTable::kMaxBalanceGap);
    EXPECT_TRUE(Logged("TableLevel6 line 12: largest allowed gap 5000 is out of 1..999, read as 999"));
    EXPECT_EQ(table.missions[1].tierValue[0], LevelTable::kMaxDigDepth);
    EXPECT_TRUE(Logged("TableLevel6 line 14: dig depth 500 is out of 1..99, read as 99"));
    EXPECT_FLOAT_EQ(table.bombDropRate, 0);
    EXPECT_TRUE(Logged("TableLevel6 line 20: countdown bomb weight -2 is out of 0..100, read as 0"));
    EXPECT_EQ(table.bombDefault, LevelTable::kMaxCountdown);
    EXPECT_TRUE(Logged("TableLevel6 line 21: countdown of a dropped bomb 150 is out of 0..99, read as 99"));
    // A countdown out of range is dropped, unlike the weights, which are clamped. The pair "-1"
    // stands on the 'K' at column 2 of the top row, so the cell itself is a valid place for a
    // countdown.
    EXPECT_TRUE(table.countdowns.empty());
    EXPECT_TRUE(Logged("TableLevel6 line 22: countdown -1 is out of 1..99, left out"));
    EXPECT_FLOAT_EQ(table.rocketRate, LevelTable::kMaxDropWeight);
    EXPECT_TRUE(Logged("TableLevel6 line 25: rocket rate 1000000000 is out of 0..100, read as 100"));
    EXPECT_FLOAT_EQ(table.chameleonRate, 0);
    EXPECT_TRUE(Logged("TableLevel6 line 26: chameleon rate -3 is out of 0..100, read as 0"));
}

TEST_F(LevelTableTest, FullTrailerIsRead) {
    const LevelTable table = ReadLevelTable(ScoreTable() + kTrailer, "T");
    EXPECT_TRUE(table.trailerComplete);
    EXPECT_FLOAT_EQ(table.verovatnocaPadanja, 0.5f);
    EXPECT_FLOAT_EQ(table.bombDropRate, 1.5f);
    EXPECT_EQ(table.bombDefault, 7);
    // Countdown rows have two digits per column. The third pair of "000012" is column 2 of the top
    // row, where the board has its 'K'.
    EXPECT_EQ(table.countdowns, (std::vector<LevelTable::Countdown>{{2, 1, 12}}));
    // Row -1, one below the board, is a valid rocket start.
    EXPECT_EQ(table.rocketPositions, (std::vector<LevelTable::RocketStart>{{0, 0}, {1, 0}, {2, -1}}));
    EXPECT_FLOAT_EQ(table.rocketRate, 0.5f);
    EXPECT_FLOAT_EQ(table.chameleonRate, 2.0f);
    ASSERT_EQ(table.teleporterExits.size(), 1u);
    // Teleporter rows have three characters per column: 'b' for an exit or 'a' for an entry, then
    // a two-digit key. "NNNNNNb01" puts exit 01 in column 2 of the top row.
    EXPECT_EQ(table.teleporterExits[0].column, 2);
    EXPECT_EQ(table.teleporterExits[0].row, 1);
    EXPECT_EQ(table.teleporterExits[0].key, "01");
    // x1 and y1 are the cell of the entry with the same key, here "a01" in column 0 of the bottom
    // row.
    EXPECT_EQ(table.teleporterExits[0].x1, 0);
    EXPECT_EQ(table.teleporterExits[0].y1, 0);
    ASSERT_EQ(table.teleporterEntries.size(), 1u);
    // Dig rows are read for dig levels; this table has a score mission.
    EXPECT_TRUE(table.digPrefabs.empty());
    EXPECT_EQ(engine::Log::Lines().size(), 0u);
}

// The last four numbers are what the table holds after reading has stopped. Items past the
// stopping point keep the value 0 or stay empty.
struct TrailerCase {
    const char* name;
    std::string trailer;
    bool complete;
    std::vector<const char*> logged;
    float magicWeight;
    float rocketRate;
    size_t exits;
    size_t rocketSlots;
    const char* bottomRow = "RRR";
};

class LevelTableTrailer : public LevelTableTest, public testing::WithParamInterface<TrailerCase> {};

TEST_P(LevelTableTrailer, StopsAtTheFirstFailureAndKeepsWhatWasRead) {
    const TrailerCase& c = GetParam();
    const LevelTable table = ReadLevelTable(ScoreTable({"RRK", c.bottomRow}) + c.trailer, "TableLevel8");
    EXPECT_EQ(table.trailerComplete, c.complete);
    // "ERROR2!" is logged exactly when the trailer is incomplete, so the two must differ in each
    // case.
    EXPECT_EQ(Logged("ERROR2!"), !c.complete);
    for (const char* fragment : c.logged) EXPECT_TRUE(Logged(fragment)) << fragment;
    EXPECT_FLOAT_EQ(table.verovatnocaPadanja, c.magicWeight);
    EXPECT_FLOAT_EQ(table.rocketRate, c.rocketRate);
    EXPECT_EQ(table.teleporterExits.size(), c.exits);
    EXPECT_EQ(table.rocketPositions.size(), c.rocketSlots);
}

// Some faults end the trailer and others are passed over. A magic breaker weight that is no number
// reads as 0 and reading goes on, but the same fault in the bomb weight stops it. A countdown on a
// hole stops it, while one on a plain piece is left out. Rocket slots are made, one per column,
// before their entries are parsed, so a stop at "5$" still leaves three slots.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTableTrailer,
    testing::Values(TrailerCase{"EndsAfterTheBlocks", "", false, {"TableLevel8 line 11: missing line"}, 0, 0, 0, 0},
                    TrailerCase{"EndsWithALineFeed", "\n", false, {"TableLevel8 line 12: missing line"}, 0, 0, 0, 0},
                    TrailerCase{"MagicWeightThatIsNoNumberIsZero",
                                "\nabc\n1.5\n7\n000012\n000000\n0:0$1:0$2:-1$\n0.5\n2\nNNNNNNb01\na01NNNNNN",
                                true,
                                {"TableLevel8 line 11: magic breaker weight is not a number, read as 0"},
                                0,
                                0.5f,
                                1,
                                3},
                    TrailerCase{"BombWeightThatIsNoNumber",
                                "\n0.5\nabc\n7\n000012\n000000",
                                false,
                                {"TableLevel8 line 12: countdown bomb weight is not a number"},
                                0.5f,
                                0,
                                0,
                                0},
                    TrailerCase{"EntriesWithoutAnyExit",
                                "\n0.5\n1.5\n7\n000012\n000000\n0:0$\n0.5\n2\nNNNNNNa01\na01NNNNNN",
                                false,
                                {"teleporter entry without any exit"},
                                0.5f,
                                0.5f,
                                0,
                                3},
                    TrailerCase{"CountdownOnACellWithoutAPiece",
                                "\n0.5\n1.5\n7\n000000\n120000\n0:0$\n0.5\n2",
                                false,
                                {"countdown on a cell without a piece"},
                                0.5f,
                                0,
                                0,
                                0,
                                "NRR"},
                    TrailerCase{"CountdownOnAPlainPieceIsLeftOut",
                                "\n0.5\n1.5\n7\n000000\n001200\n0:0$\n0.5\n2\nNNNNNNNNN\nNNNNNNNNN",
                                true,
                                {"TableLevel8 line 15: countdown on a cell that holds no countdown bomb"},
                                0.5f,
                                0.5f,
                                0,
                                3},
                    TrailerCase{"RocketStartWithoutColon",
                                "\n0.5\n1.5\n7\n000000\n000000\n0:0$5$\n0.5\n2",
                                false,
                                {"rocket start without ':'"},
                                0.5f,
                                0,
                                0,
                                3},
                    TrailerCase{"EmptyAndSurplusRocketStarts",
                                "\n0.5\n1.5\n7\n000000\n000000\n0:0$$1:0$1:1$2:1$\n0.5\n2\nNNNNNNNNN\nNNNNNNNNN",
                                true,
                                {"RocketPozition Problem", "RocketPozition Problem x1 larger"},
                                0.5f,
                                0.5f,
                                0,
                                3},
                    TrailerCase{"ShortTeleporterRow",
                                "\n0.5\n1.5\n7\n000000\n000000\n0:0$\n0.5\n2\nNNNNNNb01\nNNN",
                                false,
                                {"teleporter row is shorter"},
                                0.5f,
                                0.5f,
                                1,
                                3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTableTest, RocketStartsFillSlotsUpToTheLastDollar) {
    // Wraps one rocket line in an otherwise plain trailer. The log is not cleared between calls,
    // so the check for an empty log has to follow the first one.
    const auto starts = [](std::string_view line) {
        const std::string trailer = "\n0\n0\n0\n000000\n000000\n" + std::string(line) + "\n1\n0\nNNNNNNNNN\nNNNNNNNNN";
        return ReadLevelTable(ScoreTable() + trailer, "T").rocketPositions;
    };
    // Two entries fill the first two of three slots, and the unused slot stays at (0, 0).
    EXPECT_EQ(starts("2:0$1:-1$"), (std::vector<LevelTable::RocketStart>{{2, 0}, {1, -1}, {0, 0}}));
    EXPECT_EQ(engine::Log::Lines().size(), 0u);
    // Text after the last '$' is no entry, and says so.
    EXPECT_EQ(starts("2:0$1:-1"), (std::vector<LevelTable::RocketStart>{{2, 0}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(Logged("T line 16: rocket starts \"1:-1\" are not ended by '$', not read"));
    EXPECT_EQ(starts("garbage"), (std::vector<LevelTable::RocketStart>{{0, 0}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(Logged("rocket starts \"garbage\" are not ended by '$'"));
    // The spawn reads the grid at a start without testing the upper bounds.
    EXPECT_EQ(starts("3:0$0:2$"), (std::vector<LevelTable::RocketStart>{{-1, -1}, {-1, -1}, {0, 0}}));
    EXPECT_TRUE(Logged("rocket start \"3:0\" is off the board"));
}

TEST_F(LevelTableTest, ExitWithoutEntryIsFedFromTheCorner) {
    const LevelTable table =
        ReadLevelTable(ScoreTable() + "\n0\n0\n0\n000000\n000000\n\n0\n0\nb01b02NNN\nNNNNNNa02", "TableLevel2");
    ASSERT_EQ(table.teleporterExits.size(), 2u);
    // Exit "01" has no partner, so its source stays at column 0. Exit "02" is paired by key with
    // "a02" in column 2 of the bottom row.
    EXPECT_EQ(table.teleporterExits[0].x1, 0);
    EXPECT_EQ(table.teleporterExits[1].x1, 2);
    EXPECT_EQ(table.teleporterExits[1].y1, 0);
    EXPECT_TRUE(Logged("TableLevel2 line 19: teleporter exit \"01\" has no entry"));
    // Guards against a message for the exit that is paired.
    EXPECT_FALSE(Logged("exit \"02\" has no entry"));
}

TEST_F(LevelTableTest, TeleportersOnABoardWithHolesAreLogged) {
    // The exit and entry match, so the hole in the bottom row is what brings the message.
    ReadLevelTable(ScoreTable({"RRR", "NRR"}) + "\n0\n0\n0\n000000\n000000\n\n0\n0\nNNNNNNb01\nNNNa01NNN", "T");
    EXPECT_TRUE(Logged("a board with teleporters has 'N' cells"));
}

const std::string kDigTable = "3\n2\n4\nR1K\n2RR\nDigInTurns\n3\n4\n5\n20\n2"
                              "\n0\n0\n9\n000015\n000000\n0:0$1:0$2:0$\n0\n0\nNNNNNNNNN\nNNNNNNNNN";

TEST_F(LevelTableTest, DigRowsJoinCellsAndCountdowns) {
    const LevelTable table = ReadLevelTable(kDigTable + "\nK1U\nR2D\n120015\n000000\n1", "T");
    ASSERT_EQ(table.digPrefabs.size(), 2u);
    // Three characters are stored per column, the cell and its two countdown digits or "##". "K1U"
    // joined with "120015" gives K12, 1## and U15. The list runs from the bottom row up, so the
    // first text line has the last index.
    EXPECT_EQ(table.digPrefabs[1], "K121##U15");  // the top line is the top row
    EXPECT_EQ(table.digPrefabs[0], "R##2##D##");
    EXPECT_TRUE(table.rotateDeadDig);
    EXPECT_EQ(table.countdowns, (std::vector<LevelTable::Countdown>{{2, 1, 15}}));
    ASSERT_EQ(table.missions[0].firstRow, 2);
    EXPECT_EQ(engine::Log::Lines().size(), 0u);
}

TEST_F(LevelTableTest, DigRowsThatANewRowCouldNotReadAreMended) {
    // U without digits, digits on a plain cell, then the second rows and the flag are missing.
    const LevelTable table = ReadLevelTable(kDigTable + "\nK1U\nR2D\n12ab00", "TableLevel141");
    ASSERT_EQ(table.digPrefabs.size(), 2u);
    // The digits "ab" stand on the plain '1' and are ignored. The 'U' has "00", which is no
    // countdown, so it is replaced by 'F' and stored without digits.
    EXPECT_EQ(table.digPrefabs[1], "K121##F##");
    EXPECT_EQ(table.digPrefabs[0], "R##2##D##");
    EXPECT_FALSE(table.rotateDeadDig);
    // The message names the line with the 'U', not the line with its digits.
    EXPECT_TRUE(Logged("TableLevel141 line 22: dig row countdown bomb without a countdown, read as 'F'"));
    EXPECT_TRUE(Logged("TableLevel141 line 24: dig countdown on a cell that holds no countdown bomb"));
    EXPECT_TRUE(Logged("TableLevel141 line 25: missing line (dig countdown row)"));
    EXPECT_TRUE(Logged("TableLevel141 line 26: missing line (rotate flag)"));
}

TEST_F(LevelTableTest, JumperDigitsPastTheGoalsBecomePlainJumpers) {
    const LevelTable table = ReadLevelTable(
        "3\n2\n4\n456\nJ99\nCollectInTurns\n3;4\n3;4;5\n3;4\n20\n0\n0\n0\n000000\n000000\n\n0\n0\nNNNNNNNNN\nNNNNNNNNN",
        "TableLevel60");
    // A digit from 4 up names a goal entry: 4 is entry 0, 5 is entry 1 and 6 is entry 2. Tiers 1
    // and 3 have two entries, so 6 would fail there although tier 2 has three, and it becomes 'J'.
    // The board vector keeps the text order with the top row first, unlike Cell.
    EXPECT_EQ(table.board[0], "45J");
    EXPECT_EQ(table.board[1], "JJJ");
    EXPECT_TRUE(Logged("TableLevel60 line 4: jumper '6' names goal entry 2 of 2"));
    // Without a collect or balance mission a jumper stays colourless whatever its digit.
    const LevelTable score = ReadLevelTable(ScoreTable({"999", "RRR"}) + kTrailer, "T");
    EXPECT_EQ(score.board[0], "999");
}

TEST_F(LevelTableTest, MissingMissionBlocksEndTheMissions) {
    const LevelTable table = ReadLevelTable("3\n2\n4\n#3\nRRR\nRRR\nScoreInTurns\n1\n2\n3\n4", "TableLevel11");
    // The count is lowered from 3 to the one block found, so code that loops up to
    // numberOfMissions stays inside the missions vector.
    EXPECT_EQ(table.numberOfMissions, 1);
    EXPECT_EQ(table.missions.size(), 1u);
    EXPECT_TRUE(Logged("TableLevel11 line 12: the table ends after 1 of its 3 mission blocks"));
    // With the text used up there is no trailer either, which is reported separately.
    EXPECT_TRUE(Logged("ERROR2!"));
}

TEST_F(LevelTableTest, MalformedHeaderReadsAsAnEmptyBoard) {
    const LevelTable empty = ReadLevelTable("", "TableLevel999");
    EXPECT_EQ(empty.brojKolona, 0);
    EXPECT_EQ(empty.brojVrsta, 0);
    EXPECT_EQ(empty.brojRazlBoja, 3);
    EXPECT_TRUE(Logged("TableLevel999 line 1: number of columns is not a whole number"));
    EXPECT_TRUE(Logged("TableLevel999 line 2: missing line (number of rows)"));
    // Sizes are bounded before a board is made from them: too many columns become kMaxColumns and
    // -4 rows become 0. An unreadable mission count falls back to 1.
    const LevelTable huge = ReadLevelTable("99999999\n-4\n5\n#x\nScoreInTurns", "Big");
    EXPECT_EQ(huge.brojKolona, LevelTable::kMaxColumns);
    EXPECT_EQ(huge.brojVrsta, 0);
    EXPECT_EQ(huge.numberOfMissions, 1);
    EXPECT_TRUE(Logged("Big line 4: number of missions is not a whole number"));
}

TEST_F(LevelTableTest, CompanionColoursStandWhereTheBoardRowsDo) {
    LevelTable table = ReadLevelTable(kTwoMissions, "TableLevel2");
    ReadTutorialColours(table, "3\n2\n4\n#2\nRBG\nYO", "TutorijalTableLevel2");
    EXPECT_EQ(table.TutorialColour(0, 1), 'R');
    EXPECT_EQ(table.TutorialColour(2, 1), 'G');
    EXPECT_EQ(table.TutorialColour(1, 0), 'O');
    // "YO" gives columns 0 and 1 of the bottom row; the cell it does not reach falls back to 'R'.
    EXPECT_EQ(table.TutorialColour(2, 0), 'R');
    EXPECT_TRUE(Logged("TutorijalTableLevel2 line 6: colour row is shorter"));
}

TEST_F(LevelTableTest, KeysNameTheirKindsBothWays) {
    // The kinds run from 0 to 13 without a gap. A new kind needs this bound raised here and in the
    // check over the shipped tables.
    for (int value = 0; value <= 13; ++value) {
        const auto kind = static_cast<GameTypes>(value);
        EXPECT_EQ(LevelTable::KindOfKey(LevelTable::KeyOf(kind)), kind);
        EXPECT_EQ(LevelTable::IsTimeKind(kind), LevelTable::KeyOf(kind).ends_with("InTime"));
    }
    EXPECT_EQ(LevelTable::FamilyOf(GameTypes::BringDownTime), "BringDown");
    EXPECT_EQ(LevelTable::FamilyOf(GameTypes::DigTurns), "Dig");
    // The trailing carriage return gives no kind at all. Falling back to a score block is the
    // reader's decision, not KindOfKey's.
    EXPECT_FALSE(LevelTable::KindOfKey("ScoreInTurns\r"));
}

// The tables the game ships, as the game loads them.
class ShippedLevelTables : public LevelTableTest {
protected:
    void SetUp() override {
        LevelTableTest::SetUp();
        // The paths are saved before they are replaced, so that TearDown can put back whatever was
        // set before this test.
        searchPaths_ = engine::Resources::SearchPaths();
        engine::Resources::SetSearchPaths({GEMFALL_ASSET_DIR});
    }
    void TearDown() override {
        // The paths go back before the base fixture turns the log echo on again.
        engine::Resources::SetSearchPaths(searchPaths_);
        LevelTableTest::TearDown();
    }

    // Reads one table and reports every line the reader logged for it.
    static LevelTable Read(const std::string& name) {
        const auto text = engine::Resources::LoadText("Tables/" + name);
        EXPECT_TRUE(text) << name << " is missing";
        // A missing file has already been reported above; reading an empty text instead lets the
        // loop over the tables go on.
        LevelTable table = ReadLevelTable(text.value_or(""), name);
        // Turns messages into failures, since a shipped table is expected to read without a single
        // one. The log is then cleared so that a message is not reported again for the next table.
        for (const auto& line : engine::Log::Lines()) ADD_FAILURE() << line;
        engine::Log::Clear();
        return table;
    }

private:
    std::vector<std::string> searchPaths_;
};

bool IsDeadLetter(char cell) { return cell == 'D' || cell == 'M'; }

TEST_F(ShippedLevelTables, EveryTableKeepsTheFormatAndItsHazardsAreComplete) {
    // Keys and letters are gathered over the whole loop and checked after it. The views stay in
    // the set after their table is gone, so KeyOf has to return text that does not belong to a
    // table.
    std::set<std::string_view> keys;
    std::set<char> letters;
    for (int number = 1; number <= 220; ++number) {
        const std::string name = "TableLevel" + std::to_string(number);
        SCOPED_TRACE(name);
        const LevelTable table = Read(name);
        ASSERT_EQ(table.brojKolona, 9);
        ASSERT_EQ(table.brojVrsta, 9);
        EXPECT_TRUE(table.trailerComplete);
        ASSERT_GE(table.missions.size(), 1u);
        std::set<std::string_view> families;
        for (const auto& mission : table.missions) {
            keys.insert(LevelTable::KeyOf(mission.kind));
            // insert reports false in second when the family is already there, so a level with
            // both a timed and a turn-based block of one family fails.
            EXPECT_TRUE(families.insert(LevelTable::FamilyOf(mission.kind)).second) << "two blocks of one family";
            if (LevelTable::FamilyOf(mission.kind) == "Balance") {
                // The three tier lines follow the key directly.
                for (int t = 1; t <= 3; ++t) EXPECT_NE(table.lines[mission.keyLine + t].find('/'), std::string::npos);
            }
        }
        EXPECT_FALSE(families.count("Collect") && families.count("Balance"));
        for (int row = 0; row < 9; ++row)
            for (int column = 0; column < 9; ++column) letters.insert(table.Cell(column, row));

        if (families.count("Rocket")) {
            EXPECT_GT(table.rocketRate, 0.0f);
            std::set<int> columns;
            for (const auto& start : table.rocketPositions) {
                columns.insert(static_cast<int>(start.x));
                EXPECT_NE(table.Cell(static_cast<int>(start.x), static_cast<int>(start.y)), 'N');
            }
            // Unused slots would stay at column 0, so nine different columns also prove that the
            // line names a start for each of the nine.
            EXPECT_EQ(columns.size(), 9u) << "a start in every column";
            // A rocket that climbs into a dead cell explodes.
            for (const auto& row : table.board) EXPECT_EQ(row.find_first_of("DM"), std::string::npos) << row;
        }
        if (table.HasTeleporters() || !table.teleporterEntries.empty()) {
            // Entries and exits are checked in both directions, which rules out an entry leading
            // nowhere as well as an exit without a source.
            for (const auto& entry : table.teleporterEntries)
                EXPECT_TRUE(std::any_of(table.teleporterExits.begin(), table.teleporterExits.end(),
                                        [&](const auto& exit) { return exit.key == entry.key; }));
            for (const auto& exit : table.teleporterExits) {
                const auto fed = std::find_if(table.teleporterEntries.begin(), table.teleporterEntries.end(),
                                              [&](const auto& entry) { return entry.key == exit.key; });
                // Must stop the test here, because fed is dereferenced below.
                ASSERT_NE(fed, table.teleporterEntries.end());
                // The entry feeds the exit from above a dead cell.
                EXPECT_TRUE(IsDeadLetter(table.Cell(exit.column, exit.row + 1)));
                EXPECT_FALSE(IsDeadLetter(table.Cell(fed->column, fed->row)));
            }
        }
        if (table.IsDigLevel()) {
            ASSERT_EQ(table.digPrefabs.size(), 9u);
            // Nine columns of three characters each make 27.
            for (const auto& prefab : table.digPrefabs) EXPECT_EQ(prefab.size(), 27u);
            // firstRow counts from 1, so the board row is one less.
            const int line = table.missions.front().firstRow - 1;
            int stones = 0;
            for (int column = 0; column < 9; ++column)
                stones += std::string_view("123").find(table.Cell(column, line)) != std::string_view::npos;
            EXPECT_GE(stones, 1) << "the first dig must be earned";
        } else {
            EXPECT_TRUE(table.digPrefabs.empty());
        }
    }
    // Together with the letters below, this ensures that the shipped tables exercise each mission
    // kind and these cell letters at least once.
    for (int value = 0; value <= 13; ++value)
        EXPECT_TRUE(keys.count(LevelTable::KeyOf(static_cast<GameTypes>(value))))
            << LevelTable::KeyOf(static_cast<GameTypes>(value));
    for (char letter : std::string_view("NRVHBFSC123MDAYKUOLJ456789")) EXPECT_TRUE(letters.count(letter)) << letter;
}

using ColourGrid = std::map<std::pair<int, int>, char>;  // (column, row) -> colour letter; '?' unknown

// Returns the cells that belong to a run of three or more. From each cell it walks right and up,
// so a run is found in full from its first cell and the shorter tails starting further along add
// nothing. Where a row and a column cross, the shared cell is counted once: two runs of three give
// five cells.
std::set<std::pair<int, int>> Runs(const ColourGrid& grid) {
    std::set<std::pair<int, int>> cells;
    for (const auto& [cell, colour] : grid) {
        // Unknown cells must not match each other, or the refilled top of a column would look like
        // a run.
        if (colour == '?') continue;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
            std::vector<std::pair<int, int>> run = {cell};
            // count is tested before at, which ends the walk at the board's edge.
            for (auto next = std::pair{cell.first + dc, cell.second + dr}; grid.count(next) && grid.at(next) == colour;
                 next = {next.first + dc, next.second + dr})
                run.push_back(next);
            if (run.size() >= 3) cells.insert(run.begin(), run.end());
        }
    }
    return cells;
}

// Clears the run, leaving the special piece a shape of four or more makes at the swapped cell,
// and lets the pieces above fall; what comes in from above is unknown.
ColourGrid ClearAndFall(ColourGrid grid, const std::set<std::pair<int, int>>& run, std::pair<int, int> special) {
    // Each column is rebuilt from the bottom: surviving letters are collected in order and the gap
    // at the top is filled with '?'. With three cells cleared in a column, its top three rows
    // become unknown. The grid is a copy, so the caller's board is unchanged.
    for (int column = 0; column < 9; ++column) {
        std::string kept;
        // A run of exactly three is removed whole. In a larger one the swapped cell keeps its
        // colour and falls with the rest.
        for (int row = 0; row < 9; ++row)
            if (!run.count({column, row}) || (run.size() > 3 && std::pair{column, row} == special))
                kept += grid[{column, row}];
        kept.resize(9, '?');
        for (int row = 0; row < 9; ++row) grid[{column, row}] = kept[row];
    }
    return grid;
}

// Names a run by its extent: one row, one column, or otherwise "L". A T or a cross would also be
// called an L, so the name tells the cell count and not the exact outline.
std::string ShapeOf(const std::set<std::pair<int, int>>& run) {
    std::set<int> columns, rows;
    for (const auto& [column, row] : run) columns.insert(column), rows.insert(row);
    const std::string length = std::to_string(run.size());
    if (rows.size() == 1) return "row of " + length;
    if (columns.size() == 1) return "column of " + length;
    return "L of " + length;
}

// Cells are (column, row) with row 0 at the bottom. A null shape means that the board has no swap
// to replay, and then the remaining fields are unused.
struct TutorialCase {
    int level;
    std::pair<int, int> from, to;    // the swap the tutorial shows first
    const char* shape;               // what it makes
    std::pair<int, int> from2, to2;  // its second hint, (-1, -1) for none
};

class ShippedTutorialTables : public ShippedLevelTables, public testing::WithParamInterface<TutorialCase> {};

TEST_P(ShippedTutorialTables, CompanionColoursMakeTheShapeTheTutorialShows) {
    const TutorialCase& c = GetParam();
    const std::string number = std::to_string(c.level);
    LevelTable table = Read("TableLevel" + number);
    const auto companion = engine::Resources::LoadText("Tables/TutorijalTableLevel" + number);
    ASSERT_TRUE(companion);
    ReadTutorialColours(table, *companion, "TutorijalTableLevel" + number);
    // Read has cleared the log, so what is left here would come from the companion.
    EXPECT_TRUE(engine::Log::Lines().empty());

    // The tutorial play has ten moves and every match scores at least 30.
    ASSERT_EQ(table.missions.size(), 1u);
    EXPECT_EQ(table.missions[0].kind, GameTypes::PointsTurns);
    EXPECT_LE(table.missions[0].tierValue[0], 300);
    // A level with four colours may use only R, B, G and Y. A companion letter beyond that would
    // be a colour the level does not deal.
    const std::string dealt = std::string("RBGYOP").substr(0, table.brojRazlBoja);
    ColourGrid grid;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            // Each cell is an ordinary piece in the main table, so the companion's colour is what
            // decides the pattern.
            EXPECT_EQ(table.Cell(column, row), 'R');
            const char colour = table.TutorialColour(column, row);
            EXPECT_NE(dealt.find(colour), std::string::npos) << colour;
            grid[{column, row}] = colour;
        }
    }
    // Checked before the swap, since a run already on the board would be mixed into the shape
    // counted below.
    EXPECT_TRUE(Runs(grid).empty()) << "the board starts without a chain";
    if (!c.shape) return;

    // Both cells are in the map already, so the lookups add no entry that Runs would then count.
    std::swap(grid[c.from], grid[c.to]);
    const auto run = Runs(grid);
    EXPECT_EQ(ShapeOf(run), c.shape);
    // The special piece forms at the swapped cell that is part of the run. Usually that is the
    // target, but the match can also be made by the piece pushed back to the starting cell.
    const ColourGrid settled = ClearAndFall(grid, run, run.count(c.to) ? c.to : c.from);
    EXPECT_TRUE(Runs(settled).empty()) << "the pieces that fall make no chain of their own";
    // A negative column marks a tutorial with one hint.
    if (c.from2.first < 0) return;
    ColourGrid second = settled;
    std::swap(second[c.from2], second[c.to2]);
    // The second swap is made on the settled board, since the first match has moved pieces.
    // Exactly three cells also rules out a second match happening by accident.
    EXPECT_EQ(Runs(second).size(), 3u) << "the second hint makes a match";
}

// In level 1 the piece at (1, 4) moves right to (2, 4) and completes a column of three. Level 5
// has no swap, so its board is checked only for colours, plain pieces and the absence of chains.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedTutorialTables,
                         testing::Values(TutorialCase{1, {1, 4}, {2, 4}, "column of 3", {4, 6}, {4, 5}},
                                         TutorialCase{2, {3, 4}, {4, 4}, "column of 4", {2, 3}, {2, 2}},
                                         TutorialCase{3, {7, 6}, {6, 6}, "L of 5", {2, 3}, {2, 2}},
                                         TutorialCase{4, {2, 7}, {2, 6}, "row of 5", {-1, -1}, {-1, -1}},
                                         TutorialCase{5, {0, 0}, {0, 0}, nullptr, {-1, -1}, {-1, -1}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(ShippedLevelTables, LevelSixHasJellyWhereItsTutorialPoints) {
    const LevelTable table = Read("TableLevel6");
    ASSERT_EQ(table.missions.size(), 1u);
    const auto& jelly = table.missions[0];
    EXPECT_EQ(jelly.kind, GameTypes::JellyTurns);
    // Its fixed Blue cells and the cells their two matches clear.
    for (const auto& [column, row] : {std::pair{1, 4}, {2, 3}, {2, 4}, {2, 5}, {5, 4}, {6, 4}, {6, 5}, {7, 4}}) {
        EXPECT_EQ(table.Cell(column, row), 'R');
        // (1, 4) lies beside the column run (2, 3) to (2, 5), and (6, 5) lies above the row run
        // (5, 4) to (7, 4). These two are outside the cleared cells and need no jelly.
        if (std::pair{column, row} != std::pair{1, 4} && std::pair{column, row} != std::pair{6, 5}) {
            EXPECT_EQ(jelly.LayerAt(column, row), '1') << column << "," << row;
        }
    }
    // Every other cell redraws away from Blue past its neighbours: Blue and two more are not enough.
    EXPECT_GE(table.brojRazlBoja, 4);
}

}  // namespace
