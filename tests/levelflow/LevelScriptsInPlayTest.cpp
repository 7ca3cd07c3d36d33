#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/SceneInventory.h"
#include "tests/support/ShippedLevel.h"

namespace {

// The level scene's animation-event scripts as a player meets them: level 7 of world 1 started
// directly, its board painted, one swap played, and what the shipped scene's clips do read back
// from the dumps.
class LevelScriptsInPlay : public ShippedLevel {};

TEST_F(LevelScriptsInPlay, ThePiggyBankPaysOnceByHowTheLevelEnded) {
    const struct {
        const char* what;
        const char* stars;  // of level 7 before the play
        bool wins;
        int paid;
    } cases[] = {
        {"won with its first star", "0", true, 10},
        {"won again with nothing new", "3", true, 0},
        {"lost, and the continue refused", "0", false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        savedSettings = std::string("choosenLanguage=string:_en\ncoins=int:1000\nworld1star7=int:") + c.stars + "\n";
        road.clear();
        arguments = kLevel;
        // The end screen is up by then.
        int64_t frame = kSwap + 640;
        if (c.wins) {
            PlayTheWinningSwap();
            EXPECT_EQ(Value(Block(RunTo(frame, {"state"}), "state", frame), "win"), "true");
        } else {
            PlayTheLosingSwap();
            frame = TapOn("Interfejs Gameplay_Kraj fail/EndButton", frame);
        }
        // Long after the piggy bank's jump, and once more later: it paid once.
        const int64_t after = frame + 1500;
        const int64_t later = after + 600;
        road += "at " + std::to_string(after) + " dump prefs\n";
        const std::string out = RunTo(later, {"prefs"});
        EXPECT_EQ(Coins(out, after), 1000 + c.paid);
        EXPECT_EQ(Coins(out, later), 1000 + c.paid);
    }
}

// Every clip event the level scene's inventory names is raised on the road of a won level left by
// its Next: the figures on the stage, the piggy bank and the transition curtain.
TEST_F(LevelScriptsInPlay, EveryEventOfTheSceneIsRaisedOnTheWayToTheNextLevel) {
    savedSettings = "choosenLanguage=string:_en\nworld1star7=int:0\n";
    PlayTheWinningSwap();
    const int64_t next = TapOn("Interfejs Gameplay_Kraj win/ButtonNext", kSwap + 640);
    const int64_t end = next + 900;
    EXPECT_EQ(scene_inventory::Unraised("GameScene", Block(RunTo(end, {"events"}), "events", end)),
              std::vector<std::string>{});
}

TEST_F(LevelScriptsInPlay, TheMovesCounterCountsDownTheMovesTurnedIntoSpecials) {
    savedSettings = "choosenLanguage=string:_en\nworld1star7=int:0\n";
    PlayTheWinningSwap();
    // The win fires the 23 moves left one after another; the counter's alarm turns its number each time.
    constexpr int64_t kFrom = kSwap + 200;
    constexpr int64_t kTo = kSwap + 1400;
    constexpr int64_t kStep = 10;
    for (int64_t at = kFrom; at < kTo; at += kStep) road += "at " + std::to_string(at) + " dump state\n";
    for (int64_t at = kFrom + 1; at < kTo; at += kStep) road += "at " + std::to_string(at) + " dump objects\n";
    const std::string out = RunTo(kTo, {});
    int countedDown = 0;
    for (int64_t at = kFrom; at < kTo; at += kStep) {
        const std::string moves = Value(Block(out, "state", at), "movesSoFar");
        const std::string shown = TextOf(Objects(Block(out, "objects", at + 1)), "HUD/movesText");
        if (moves != "0" && moves != "23" && shown == moves) ++countedDown;
    }
    EXPECT_GE(countedDown, 5) << "the counter did not follow the moves taken off";
}

TEST_F(LevelScriptsInPlay, TheAlienLeansBackWhileBothSwitchesAreOffAndSwaysWhenOneIsBack) {
    savedSettings = "choosenLanguage=string:_en\n";
    const std::vector<Line> start = ObjectsAt(kPaint);
    const Line* body = Shown(start, "VARIDERp/Varider telo");
    ASSERT_NE(body, nullptr);
    const float rest = body->y;
    int64_t frame = TapOn(start, "ButtonsTopLeftHolder/ButtonMusic", kPaint + 1);
    frame = TapOn(start, "ButtonsTopLeftHolder/ButtonSound", frame + 5);
    const int64_t music = frame + 60;
    TapOn(start, "ButtonsTopLeftHolder/ButtonMusic", music);
    for (int64_t at = frame; at < music + 150; at += 5) road += "at " + std::to_string(at) + " dump objects\n";
    const std::string out = RunTo(music + 150, {});
    const auto heightAt = [&](int64_t at) {
        const std::vector<Line> lines = Objects(Block(out, "objects", at));
        const Line* shown = Shown(lines, "VARIDERp/Varider telo");
        return shown ? shown->y - rest : 100.0f;
    };
    // Both off: it leans back and stays so until the music comes back.
    EXPECT_LT(heightAt(frame + 40), -0.02f);
    EXPECT_FLOAT_EQ(heightAt(frame + 55), heightAt(frame + 40));
    // The music back on: it sways, up off its seat, then settles into its idle again.
    float highest = -100;
    for (int64_t at = music + 5; at < music + 80; at += 5) highest = std::max(highest, heightAt(at));
    EXPECT_GT(highest, 0.02f);
    EXPECT_NEAR(heightAt(music + 145), 0, 0.005f);
}

TEST_F(LevelScriptsInPlay, TheHeartShopComesBackWhereItStoodAfterShrinkingAway) {
    savedSettings = "choosenLanguage=string:_en\ncoins=int:1000\nLIVES=int:3\n";
    int64_t frame = TapOn("ShopButtons/addLife", kPaint);
    frame += 60;
    const std::vector<Line> open = ObjectsAt(frame);
    const Line* shop = Shown(open, "Srce Kupovna");
    ASSERT_TRUE(shop && shop->box);
    ASSERT_TRUE(OnScreen(shop, -0.5f, 8.5f));
    const Line* holder = Shown(open, "Srce shop holder");
    ASSERT_NE(holder, nullptr);
    // A tap beside the shop shrinks it away; its holder goes back to its resting place.
    road += "at " + std::to_string(frame + 1) + " tap 4 12\n";
    frame += 60;
    const std::vector<Line> closed = ObjectsAt(frame);
    const Line* resting = Shown(closed, "Srce shop holder");
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(resting->x, holder->x);
    EXPECT_EQ(resting->y, holder->y);
    ASSERT_TRUE(Shown(closed, "Srce Kupovna") && Shown(closed, "Srce Kupovna")->box);
    const auto& shrunk = *Shown(closed, "Srce Kupovna")->box;
    EXPECT_EQ(shrunk[0], shrunk[2]) << "the shop did not shrink away";
    frame = TapOn("ShopButtons/addLife", frame);
    frame += 60;
    const std::vector<Line> reopened = ObjectsAt(frame);
    const Line* again = Shown(reopened, "Srce Kupovna");
    ASSERT_TRUE(again && again->box);
    EXPECT_EQ(*again->box, *shop->box);
}

}  // namespace
