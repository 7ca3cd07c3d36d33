/*
 * Tests the levels where two pans of goals must stay in balance: how the pans are weighed, when
 * the gap fails the level, where the pointer goes and what a bought continue changes. Tests load a
 * balance level and many then put their own entries into collectCandy, the left pan, and
 * collectCandy2, the right one. DodajUTeglu turns the difference into targetTime, and a routine
 * moves the pointer's clip there over the next frames. The last test plays the whole path, from a
 * move through the failed level to the continue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "frontend/LanguageManager.h"
#include "services/CoinManager.h"
#include "tests/levelflow/GameSceneFixture.h"

namespace {

using Entry = InGameManager::CandyForCollecting;
using Pan = std::vector<Entry>;
using Kind = CollectTypeEnum;

// A slash parts the left pan from the right one. Three equal goal lines, then the 20 moves and a
// last number for the scale.
constexpr const char* kBalance = "BalanceInTurns\n2/4\n2/4\n2/4\n20\n3";

// Takes the kind before the colour, unlike the entry itself, so that the colour can be left out
// where it does not matter.
Entry Of(int number, Kind tip, GemColorEnum colour = GemColorEnum::Red) { return {number, colour, tip}; }

class BalanceScale : public GameSceneFixture {
protected:
    void LoadBalance(const char* missions = kBalance) {
        ASSERT_NE(Load(6, 1, QuietTable(missions)), nullptr);
        Play("", 2);
    }
    static std::string At(int64_t frame, const std::string& action) {
        return "at " + std::to_string(frame) + " " + action + "\n";
    }
    // Null when the scale or its animation is not there, so tests assert on it before they read
    // the pose.
    engine::AnimationState* Pointer() const {
        auto* animation = root->balanceAnim ? root->balanceAnim->GetComponent<engine::Animation>() : nullptr;
        return animation ? animation->State("Vaga se krece") : nullptr;
    }
};

// level is the expected answer of CheckBalance, and target is the pose the pointer aims for, from
// 0 at the right end of the scale's swing to 1 at the left.
struct WeighCase {
    const char* name;
    Pan left, right;
    int gap;
    int leftWeight, rightWeight;
    bool level;
    float target;
    // GoogleTest finds this function by the type of its argument and prints the name of the case
    // instead of its raw bytes.
    friend void PrintTo(const WeighCase& c, std::ostream* out) { *out << c.name; }
};

class Weighing : public BalanceScale, public ::testing::WithParamInterface<WeighCase> {};

// The pans are weighed by kind; a gap at or above the level's fails; the pointer aims by the gap.
TEST_P(Weighing, WeighsThePansTestsTheGapAndAimsThePointer) {
    LoadBalance();
    const WeighCase& c = GetParam();
    // The pans and the gap replace what the table gave, so they must be set after the load.
    root->collectCandy = c.left;
    root->collectCandy2 = c.right;
    root->maxBalanceGap = c.gap;
    EXPECT_EQ(root->scaleFirstSum(), c.leftWeight);
    EXPECT_EQ(root->scaleSecondSum(), c.rightWeight);
    EXPECT_EQ(root->CheckBalance(), c.level);
    root->DodajUTeglu();
    // The targets follow 0.5 + (left - right) / (2 x gap), held between 0 and 1. Weights 6 and 4
    // with a gap of 10 give 0.5 + 2 / 20 = 0.6; weights 2 and 25 with a gap of 4 fall far below 0
    // and stop there.
    EXPECT_FLOAT_EQ(root->targetTime, c.target);
}

// A plain piece weighs 1, a stone 2, a bomb 4 and a SpecialSuper 5, so five of the last make 25.
// The limit itself already fails: with a gap of 10 a difference of 10 is out of balance and 9 is
// not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Weighing,
    ::testing::Values(
        WeighCase{"SixAgainstOneBomb", {Of(6, Kind::All)}, {Of(1, Kind::Bomb)}, 10, 6, 4, true, 0.6f},
        WeighCase{"GapEqualFails", {Of(10, Kind::All)}, {Of(0, Kind::All)}, 10, 10, 0, false, 1.0f},
        WeighCase{"GapOneLessPasses", {Of(9, Kind::All)}, {Of(0, Kind::All)}, 10, 9, 0, true, 0.95f},
        WeighCase{
            "RightFarHeavierAimsAtZero", {Of(1, Kind::Stone)}, {Of(5, Kind::SpecialSuper)}, 4, 2, 25, false, 0.0f},
        WeighCase{"StripesOfEitherWayWeighNothing",
                  {Of(3, Kind::SpecialVerticalOrSpecialHorizontal), Of(2, Kind::SpecialVertical)},
                  {Of(1, Kind::SpecialHorizontal), Of(1, Kind::Rocket)},
                  10,
                  6,
                  5,
                  true,
                  0.55f}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbers left in each pan after the continue, in the order of the entries, and the total the
// level then counts.
struct RebalanceCase {
    const char* name;
    Pan left, right;
    std::vector<int> leftAfter, rightAfter;
    int totalSoFar;
};

class Rebalancing : public BalanceScale, public ::testing::WithParamInterface<RebalanceCase> {};

// A bought continue takes half the gap off the heavier pan and puts the rest on the lighter one.
TEST_P(Rebalancing, MovesWeightFromTheHeavierPan) {
    LoadBalance();
    const RebalanceCase& c = GetParam();
    root->collectCandy = c.left;
    root->collectCandy2 = c.right;
    root->BalanceScale();
    std::vector<int> left, right;
    for (const Entry& e : root->collectCandy) left.push_back(e.number);
    for (const Entry& e : root->collectCandy2) right.push_back(e.number);
    EXPECT_EQ(left, c.leftAfter);
    EXPECT_EQ(right, c.rightAfter);
    // The total adds up numbers and not weights: 8 pieces and 2 bombs make 10, though the bombs
    // alone weigh 8.
    EXPECT_EQ(root->totalSoFar, c.totalSoFar);
}

// Weights 2 and 12 differ by 10: 5 go off the right pan, the other 5 onto the left, and both hold
// 7. With three bombs on the right, half of 10 has room for one bomb of 4. It counts as one item
// taken, so 9 are left to add and the left pan goes from 2 to 11. In the last case half the gap is
// 3: both unweighed items and one piece go, and 3 are added on the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rebalancing,
    ::testing::Values(RebalanceCase{"RightHeavier", {Of(2, Kind::All)}, {Of(12, Kind::All)}, {7}, {7}, 14},
                      RebalanceCase{"LeftHeavierRefillsABomb", {Of(12, Kind::All)}, {Of(1, Kind::Bomb)}, {8}, {2}, 10},
                      RebalanceCase{
                          "PartialStepCountsItemsNotWeight", {Of(2, Kind::All)}, {Of(3, Kind::Bomb)}, {11}, {2}, 13},
                      RebalanceCase{"UnweighedKindCountsAsOneItem",
                                    {Of(2, Kind::SpecialVerticalOrSpecialHorizontal), Of(6, Kind::All)},
                                    {Of(0, Kind::All)},
                                    {0, 5},
                                    {3},
                                    8}),
    [](const auto& info) { return std::string(info.param.name); });

// The goal has two entries on the left and one on the right, so the first holder beyond each pan's
// entries must stay hidden. Pans of unequal length also reveal icons put on the wrong side.
TEST_F(BalanceScale, ShowsTheScaleWithOneIconPerPanEntryAndThePointerInTheMiddle) {
    LoadBalance("BalanceInTurns\n2;3/4\n2;3/4\n2;3/4\n20\n9");
    const auto shown = [](const char* name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object && object->GetComponent<engine::SpriteRenderer>()->enabled;
    };
    for (const char* part : {"vagica prva", "vagica druga", "vagica kazaljka", "vagica_4", "vagica lampica", "tas1stf1",
                             "tas1stf2", "tas2stf1"})
        EXPECT_TRUE(shown(part)) << part;
    EXPECT_FALSE(shown("tas1stf3"));
    EXPECT_FALSE(shown("tas2stf2"));
    EXPECT_EQ(engine::GameObject::Find("tas2stf1")->GetComponent<engine::SpriteRenderer>()->sprite,
              root->VratiSprajt(root->collectCandy2[0]));
    ASSERT_NE(Pointer(), nullptr);
    EXPECT_FLOAT_EQ(Pointer()->normalizedTime(), 0.5f);
    // At speed 0 the clip does not run by itself, so the pointer keeps its pose until the routine
    // changes it.
    EXPECT_FLOAT_EQ(Pointer()->speed, 0);
}

// Each kind of goal shows on its pan as its own icon: a stone as a stone, a colour bomb as one.
TEST_F(BalanceScale, EachGoalKindShowsItsOwnIconOnThePan) {
    LoadBalance();
    const struct {
        Kind tip;
        const char* sprite;
    } cases[] = {
        {Kind::Stone, "stone_1"},
        {Kind::SpecialSuper, "colour_bomb"},
        {Kind::Bomb, "icon_bomb"},
        {Kind::SpecialHorizontal, "icon_striped_h"},
        {Kind::SpecialVertical, "icon_striped_v"},
        {Kind::Rocket, "rocket_red"},
    };
    for (const auto& c : cases) EXPECT_EQ(root->VratiSprajt(Of(1, c.tip)), c.sprite) << static_cast<int>(c.tip);
    // A plain goal is told apart by its colour, so it shows that colour's entry of the sprite
    // list, here index 2 for green.
    EXPECT_EQ(root->VratiSprajt(Of(1, Kind::All, GemColorEnum::Green)), root->Sprites[2]);
}

// The pointer moves a hundredth of its clip a frame and snaps to the target once within one; a
// refresh meanwhile only moves the target of the one running routine.
TEST_F(BalanceScale, ThePointerStepsThenSnapsAndRunsOnce) {
    LoadBalance();
    ASSERT_NE(Pointer(), nullptr);
    // The huge gap makes the aim a small one: 0.5 + 70 / 2000 = 0.535. That is three full steps of
    // 0.01 and a rest of 0.005, so both the stepping and the snap are seen.
    root->collectCandy2 = {Of(0, Kind::All)};
    root->maxBalanceGap = 1000;
    root->collectCandy = {Of(70, Kind::All)};  // target 0.535
    root->DodajUTeglu();
    EXPECT_NEAR(root->targetTime, 0.535f, 1e-6);
    std::vector<float> seen = {Pointer()->normalizedTime()};
    // Eight frames are more than the four moves need, so a step too many would show up as a sixth
    // pose.
    for (int frame = 0; frame < 8; ++frame) {
        Play("", 1);
        const float t = Pointer()->normalizedTime();
        // Keeps a pose only when it differs from the last one, so frames in which the pointer
        // rests do not count.
        if (seen.empty() || std::abs(seen.back() - t) > 1e-5f) seen.push_back(t);
        // Refreshes right after the first step, while the routine is still under way, which is
        // when a second one could be started.
        if (seen.size() == 2) root->DodajUTeglu();
    }
    ASSERT_EQ(seen.size(), 5u) << "one step a frame: two routines would skip poses";
    EXPECT_NEAR(seen[1], 0.51f, 1e-4);
    EXPECT_NEAR(seen[2], 0.52f, 1e-4);
    EXPECT_NEAR(seen[3], 0.53f, 1e-4);
    EXPECT_NEAR(seen[4], 0.535f, 1e-4);
    EXPECT_FALSE(root->isBalanceRunning);
}

// Collecting the left pan's colour leaves the right pan heavier by the gap: the settled move fails
// the level through the fail sequence; the bought continue rebalances and play goes on.
TEST_F(BalanceScale, AMoveThatOpensTheGapFailsTheLevelAndAContinueRebalances) {
    LoadBalance();
    // A quiet board makes the dragged move the one source of collected pieces, so the pan numbers
    // can be foretold.
    Paint(kQuietBoard);
    root->collectCandy = {Of(2, Kind::All, GemColorEnum::Red)};
    root->collectCandy2 = {Of(4, Kind::All, GemColorEnum::Blue)};
    const int64_t start = engine::Time::frameCount;
    // The first dump is taken one frame before the drag and shows that pans of 2 and 4 are still
    // in balance. The second leaves 260 frames for the move to settle and the fail sequence to
    // run. Play needs 401 frames for frame 400 to be among them.
    const std::string dumps = Play(
        At(start + 140, "drag cell 2 3 cell 2 4") + At(start + 139, "dump state") + At(start + 400, "dump state"), 401);
    EXPECT_EQ(StateValue(Block(dumps, "state", start + 139), "endOfGame"), "false");
    const std::string state = Block(dumps, "state", start + 400);
    // Pans of 0 and 4 are now 4 apart instead of 2, and that is what fails the level.
    EXPECT_EQ(StateValue(state, "collectCandy[0].number"), "0");
    EXPECT_EQ(StateValue(state, "collectCandy2[0].number"), "4");
    EXPECT_EQ(StateValue(state, "vagicaFail"), "true");
    EXPECT_EQ(StateValue(state, "endOfGame"), "true");
    EXPECT_EQ(TextOf("outOfMovesText"), LanguageManager::balanceDieText);

    // Read before the button is pressed, so that the price is checked as a difference, whatever
    // the player owned.
    const int coins = CoinManager::coins;
    root->ContinueButton();
    EXPECT_EQ(CoinManager::coins, coins - 100);
    EXPECT_FALSE(root->vagicaFail);
    EXPECT_FALSE(InGameManager::endOfGame);
    // The gap of 4 is halved: 2 go off the right pan and 2 onto the left, which leaves 2 on both.
    EXPECT_EQ(root->collectCandy[0].number, 2);
    EXPECT_EQ(root->collectCandy2[0].number, 2);
    EXPECT_TRUE(root->CheckBalance());
    // Plays two more seconds, so that a fail raised again after the continue would have time to
    // show.
    Play("", 120);
    EXPECT_FALSE(InGameManager::endOfGame) << "the rebalanced scale holds";
}

}  // namespace
