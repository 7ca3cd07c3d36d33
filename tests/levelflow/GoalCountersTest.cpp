/*
 * Tests how the level's goal counters fall as pieces are counted, bring-down items arrive and
 * jelly breaks, and when that makes the level won. A test loads a quiet level, overwrites the
 * manager's missions and counters by hand, calls one counting method and reads the numbers back.
 * The order matters: the level is loaded and special pieces are painted first, because both can
 * change the state that the goals are then written into. Score, moves and the end-of-game flag are
 * statics of InGameManager, while the counts belong to the loaded manager. Where the effect comes
 * later, the test plays frames before it looks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "tests/levelflow/GameSceneFixture.h"

using Entry = InGameManager::CandyForCollecting;
using Kind = GemTypeEnum;

namespace {

class GoalCounters : public GameSceneFixture {
protected:
    // Gives null when the level doesn't load, so callers assert on the result before they touch
    // root. The board is repainted only after a successful load, which gives the tests known
    // pieces at fixed cells, such as a yellow one at (0, 0).
    InGameManager* LoadWith(std::string_view missions) {
        InGameManager* loaded = Load(3, 5, QuietTable(missions));
        if (loaded) Paint(kQuietBoard);
        return loaded;
    }
    // A level of these missions and this collect list, its total the sum of the list.
    void Missions(const std::vector<GameTypes>& kinds, const std::vector<Entry>& entries) {
        // The kinds and their count are kept in two separate fields, so both must be written
        // together. With entries of 3 and 2 the total becomes 5; an empty list leaves it at 0.
        root->tipNivoa = kinds;
        root->numberOfMissions = static_cast<int>(kinds.size());
        root->collectCandyRegular = entries;
        root->totalSoFar = 0;
        for (const Entry& e : entries) root->totalSoFar += e.number;
    }
    static std::vector<int> Numbers(const std::vector<Entry>& entries) {
        std::vector<int> numbers;
        numbers.reserve(entries.size());
        for (const Entry& e : entries) numbers.push_back(e.number);
        return numbers;
    }
};

// One row of the counting test. The numbers in after stand in the same order as entries, one for
// each, since the two lists are compared by index.
struct CountCase {
    const char* name;
    std::vector<Entry> entries;
    char colour, kind;  // the counted piece, as cell letters
    std::vector<int> after;
};

class CountWithoutFlight : public GoalCounters, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountWithoutFlight, LowersEveryEntryThatTakesThePiece) {
    const CountCase& c = GetParam();
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    // Painting a special piece counts it as a conversion: the goals are set after.
    ASSERT_TRUE(root->PaintCell(1, 1, c.colour, c.kind));
    Missions({GameTypes::CollectTurns}, c.entries);
    // Taken after the goals are set, so that it holds the sum of this row's entries and not what
    // the loaded level had.
    const int before = root->totalSoFar;
    root->CollectStuff2(At(1, 1));
    EXPECT_EQ(Numbers(root->collectCandyRegular), c.after);
    int lowered = 0;
    // The total must fall by as much as the entries together. In the first row 3 and 2 become 2
    // and 1, so lowered is 2 and the total goes from 5 to 3: one piece can count more than once.
    for (size_t i = 0; i < c.after.size(); ++i) lowered += c.entries[i].number - c.after[i];
    EXPECT_EQ(root->totalSoFar, before - lowered);
    EXPECT_TRUE(At(1, 1)) << "counting alone destroys nothing";
}

// The rows pin down which entries take a piece. An All entry goes by colour, while the stone and
// bomb entries go by kind: a green bomb lowers entries that carry Red. The two stone rows differ
// in one cell letter: kind 1 lowers Stone, Stone2 and Stone3, kind 2 lowers Stone2 alone. In the
// last row the first entry is already 0 and must stay there rather than go to -1, while the next
// one drops from 4 to 3.
INSTANTIATE_TEST_SUITE_P(
    Entries, CountWithoutFlight,
    ::testing::Values(
        CountCase{
            "ColourAndKindBothTakeAStripedPiece",
            {{3, GemColorEnum::Red, CollectTypeEnum::All}, {2, GemColorEnum::Red, CollectTypeEnum::SpecialVertical}},
            'R',
            'V',
            {2, 1}},
        CountCase{"EitherStripeTakesBothStripes",
                  {{3, GemColorEnum::Blue, CollectTypeEnum::SpecialVerticalOrSpecialHorizontal}},
                  'R',
                  'H',
                  {2}},
        CountCase{"AnotherColourIsNotTaken", {{3, GemColorEnum::Blue, CollectTypeEnum::All}}, 'R', 'R', {3}},
        CountCase{"AStoneIsTakenByEveryStoneEntry",
                  {{1, GemColorEnum::Red, CollectTypeEnum::Stone},
                   {1, GemColorEnum::Red, CollectTypeEnum::Stone2},
                   {1, GemColorEnum::Red, CollectTypeEnum::Stone3}},
                  'L',
                  '1',
                  {0, 0, 0}},
        CountCase{"AStone2IsTakenOnlyByAStone2Entry",
                  {{1, GemColorEnum::Red, CollectTypeEnum::Stone},
                   {1, GemColorEnum::Red, CollectTypeEnum::Stone2},
                   {1, GemColorEnum::Red, CollectTypeEnum::Stone3}},
                  'L',
                  '2',
                  {1, 0, 1}},
        CountCase{"ABombIsTakenByBombAndCountdownEntries",
                  {{2, GemColorEnum::Red, CollectTypeEnum::Bomb}, {2, GemColorEnum::Red, CollectTypeEnum::KillerBomb}},
                  'G',
                  'B',
                  {1, 1}},
        CountCase{"AnEmptyEntryTakesNothingAndTheNextOneCounts",
                  {{0, GemColorEnum::Green, CollectTypeEnum::All}, {4, GemColorEnum::Green, CollectTypeEnum::All}},
                  'G',
                  'R',
                  {0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalCounters, BalancePansAreCountedLeftThenRightIntoOneTotal) {
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    Missions({GameTypes::BalanceTurns}, {});
    // A balance level keeps its goals in two lists of its own, so the regular list stays empty and
    // Missions leaves the total at 0. The total is then set by hand to 2 + 3 = 5. One yellow piece
    // lowers both pans, which takes 2 off the total.
    root->collectCandy = {{2, GemColorEnum::Yellow, CollectTypeEnum::All}};
    root->collectCandy2 = {{3, GemColorEnum::Yellow, CollectTypeEnum::All}};
    root->totalSoFar = 5;
    root->CollectStuff2(At(0, 0));  // yellow
    EXPECT_EQ(Numbers(root->collectCandy), std::vector<int>{1});
    EXPECT_EQ(Numbers(root->collectCandy2), std::vector<int>{2});
    EXPECT_EQ(root->totalSoFar, 3);
}

TEST_F(GoalCounters, ClearedPiecesFlyTheirVisualByColourButABombByKindKeepsIt) {
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    // The bomb is orange, so neither the Yellow entry nor the colour of the Red one can take it.
    // Only its kind matches, which is the case this test needs.
    ASSERT_TRUE(root->PaintCell(1, 1, 'O', 'B'));
    Missions({GameTypes::CollectTurns},
             {{5, GemColorEnum::Yellow, CollectTypeEnum::All}, {5, GemColorEnum::Red, CollectTypeEnum::Bomb}});
    GemScript* yellow = At(0, 0);
    // The visual is fetched before the call because CollectStuff detaches it, and it could no
    // longer be reached through the piece.
    engine::Transform* visual = yellow->transform().GetChild(0);
    // The Ref is held to tell later whether the piece still exists; the plain pointer could not
    // show that once the piece is destroyed.
    const engine::Ref<GemScript> yellowRef(yellow);
    root->CollectStuff(yellow);
    EXPECT_EQ(visual->parent(), nullptr) << "the visual flies on its own";
    EXPECT_EQ(visual->localScale, engine::Vector3(1, 1, 1));
    EXPECT_EQ(visual->gameObject().GetComponent<engine::SpriteRenderer>()->sortingOrder, 2);

    GemScript* bomb = At(1, 1);
    const int children = bomb->transform().childCount();
    root->CollectStuff(bomb);
    EXPECT_EQ(bomb->transform().childCount(), children) << "a bomb taken by kind keeps its visual";
    // The numbers have already dropped from 5 to 4 before a frame is played, so counting doesn't
    // wait for the flight.
    EXPECT_EQ(Numbers(root->collectCandyRegular), (std::vector<int>{4, 4}));
    // The destruction is checked only after a frame has run. The bomb must outlive that frame, as
    // being taken by kind doesn't remove it.
    Play("", 1);
    EXPECT_FALSE(yellowRef) << "a piece taken by colour is destroyed by the count";
    EXPECT_TRUE(At(1, 1));
}

TEST_F(GoalCounters, TheLastGoalWinsTheLevelAndLaterCountsChangeNothing) {
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    // Two goals of one piece each make a total of 2. The yellow piece leaves 1, so the level goes
    // on; the orange one brings it to 0 and wins.
    Missions({GameTypes::CollectTurns},
             {{1, GemColorEnum::Yellow, CollectTypeEnum::All}, {1, GemColorEnum::Orange, CollectTypeEnum::All}});
    root->CollectStuff2(At(0, 0));
    EXPECT_FALSE(InGameManager::endOfGame);
    root->CollectStuff2(At(1, 0));
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(root->win);
    // The entry is at 0 by now, and an empty entry takes nothing anyway. Setting it back to 1
    // makes a wrongly counted piece visible.
    root->collectCandyRegular[0].number = 1;
    root->CollectStuff2(At(0, 0));
    EXPECT_EQ(root->collectCandyRegular[0].number, 1) << "nothing is counted once the level has ended";
}

// One row of the win test: the missions, the score and what is left of each goal. Won rows fill
// the counts that don't belong to their missions with 5, lost rows fill them with 0, so the
// verdict can come only from the mission's own value.
struct WinCase {
    const char* name;
    std::vector<GameTypes> missions;
    int score, bringDown, collect, jelly, rocket, dig;
    bool won;
};

class WinTest : public GoalCounters, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, PassesOnlyWhenEveryMissionIsMet) {
    const WinCase& c = GetParam();
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    Play("", 1);
    // The goals are written after the frame has run and just before the check, so ProveriPobedu
    // judges exactly the values of the row.
    root->tipNivoa = c.missions;
    root->numberOfMissions = static_cast<int>(c.missions.size());
    root->levelScoreCap = 1500;
    InGameManager::score = c.score;
    root->bringDownNumber = c.bringDown;
    root->totalSoFar = c.collect;
    root->totalJelly = c.jelly;
    root->totalSoFarRocket = c.rocket;
    root->currentDigLevel = c.dig;
    EXPECT_EQ(root->ProveriPobedu(), c.won);
    EXPECT_EQ(InGameManager::endOfGame, c.won);
    // In a won row the second call must be false because the level is over; in a lost row it just
    // repeats the first verdict.
    EXPECT_FALSE(root->ProveriPobedu()) << "a level that has ended is not won again";
}

// These rows mark the edges: no missions at all counts as won, a score of 1500 meets a cap of 1500
// but 1499 doesn't, and a bring-down count of -1 passes like 0. With two missions one unmet goal
// is enough to fail, whichever comes first.
INSTANTIATE_TEST_SUITE_P(
    Missions, WinTest,
    ::testing::Values(
        WinCase{"NoMissions", {}, 0, 5, 5, 5, 5, 5, true},
        WinCase{"PointsAtTheCapExactly", {GameTypes::PointsTurns}, 1500, 5, 5, 5, 5, 5, true},
        WinCase{"PointsBelowTheCap", {GameTypes::PointsTime}, 1499, 0, 0, 0, 0, 0, false},
        WinCase{"BringDownPastZero", {GameTypes::BringDownTurns}, 0, -1, 5, 5, 5, 5, true},
        WinCase{"CollectLeft", {GameTypes::CollectTime}, 0, 0, 1, 0, 0, 0, false},
        WinCase{"BalanceDone", {GameTypes::BalanceTurns}, 0, 5, 0, 5, 5, 5, true},
        WinCase{"JellyDone", {GameTypes::JellyTurns}, 0, 5, 5, 0, 5, 5, true},
        WinCase{"RocketsLeft", {GameTypes::RocketTime}, 0, 0, 0, 0, 2, 0, false},
        WinCase{"DigDone", {GameTypes::DigTurns}, 0, 5, 5, 5, 5, 0, true},
        WinCase{"OneOfTwoMet", {GameTypes::JellyTurns, GameTypes::CollectTurns}, 0, 0, 3, 0, 0, 0, false},
        WinCase{"BothMetInEitherOrder", {GameTypes::CollectTurns, GameTypes::JellyTurns}, 0, 5, 0, 0, 5, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoalCounters, ATutorialPlayIsWonWhenItsMovesRunOutWhateverItsScore) {
    ASSERT_NE(LoadWith("ScoreInTurns\n100000\n200000\n300000\n20"), nullptr);
    Play("", 1);
    root->tutorijalOnThisLevel = true;
    root->levelScoreCap = 100;
    // The score of 500 is well over the cap of 100, so an ordinary points level would be won here.
    // The tutorial must still answer no until its moves are at 0.
    InGameManager::score = 500;
    EXPECT_FALSE(root->ProveriPobedu()) << "a tutorial's points never pass by the score";
    InGameManager::movesSoFar = 0;
    EXPECT_TRUE(root->ProveriPobedu());
}

TEST_F(GoalCounters, ABringDownArrivalAsksForWorkAndTheLastOneWinsOnceTheBoardIsStill) {
    ASSERT_NE(LoadWith("BringDownInTurns\n2\n20\n20\n20\nSSSSS\n00000\n00000\n00000\nEEEEE"), nullptr);
    Play("", 2);
    ASSERT_EQ(root->bringDownNumber, 2);
    // The flag is cleared so that the first arrival has to set it. No frame is played between the
    // two calls, so it is still set at the second one, and that is what makes the second ask for a
    // refill too.
    root->proveriLance = false;
    root->BringDownStuff(At(3, 0));
    EXPECT_EQ(root->bringDownNumber, 1);
    EXPECT_TRUE(root->proveriLance);
    EXPECT_FALSE(root->proveriRupe);
    root->BringDownStuff(At(3, 0));
    EXPECT_TRUE(root->proveriRupe) << "a scan was pending already: a refill is asked for";
    EXPECT_EQ(root->bringDownNumber, 0);
    EXPECT_FALSE(InGameManager::endOfGame) << "the win waits for the board";
    // The win comes some frames after the count reaches 0. The loop stops as soon as the level
    // ends, and the limit of 300 frames keeps a failing test from running forever.
    for (int i = 0; i < 300 && !InGameManager::endOfGame; ++i) Play("", 1);
    EXPECT_TRUE(InGameManager::endOfGame);
    EXPECT_TRUE(root->win);
}

TEST_F(GoalCounters, ARocketAboveTheArrivalAsksForARefill) {
    ASSERT_NE(LoadWith("BringDownInTurns\n3\n20\n20\n20\nSSSSS\n00000\n00000\n00000\nEEEEE"), nullptr);
    Play("", 2);
    ASSERT_TRUE(root->PaintCell(3, 1, 'R', 'O'));
    // Both flags start cleared, so no scan is pending. A refill asked for on this first arrival
    // can therefore only be due to the piece painted one cell above, at (3, 1).
    root->proveriLance = false;
    root->proveriRupe = false;
    root->BringDownStuff(At(3, 0));
    EXPECT_TRUE(root->proveriLance);
    EXPECT_TRUE(root->proveriRupe);
}

TEST_F(GoalCounters, ATwoLayerJellyTakesTwoHitsAndIsEmptiedOnTheSecond) {
    ASSERT_NE(LoadWith("JellyInTurns\n20\n20\n20\n00000\n00000\n00200\n00000\n00010"), nullptr);
    Play("", 2);
    // The digits of the table are layers: the 2 and the 1 give a total of 3. Table rows run from
    // the top down while cells count from the bottom, so the last line's 1 is at column 3, row 0.
    ASSERT_EQ(root->totalJelly, 3);
    ASSERT_TRUE(root->jellyMatrica[2][2]);
    root->BreakJelly({2, 2});
    EXPECT_EQ(root->totalJelly, 3) << "one frame later";
    Play("", 1);
    EXPECT_EQ(root->totalJelly, 2);
    ASSERT_TRUE(root->jellyMatrica[2][2]);
    // After the first hit the cell still holds a jelly, now of the single-layer kind.
    EXPECT_EQ(root->jellyMatrica[2][2]->tipLoptice.gemType, Kind::Jelly);
    // Both hits fall in the same frame, but only one finds a jelly, so the total goes from 2 to 1
    // and not to 0.
    root->BreakJelly({2, 2});
    root->BreakJelly({1, 1});  // no jelly there
    Play("", 1);
    EXPECT_EQ(root->totalJelly, 1);
    EXPECT_FALSE(root->jellyMatrica[2][2]);
    EXPECT_FALSE(InGameManager::endOfGame);
    root->BreakJelly({3, 0});
    Play("", 1);
    EXPECT_EQ(root->totalJelly, 0);
    EXPECT_TRUE(InGameManager::endOfGame) << "the last layer wins the jelly level";
}

}  // namespace
