#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "tests/support/ShippedGame.h"

namespace {

// The daily reward as a player meets it in the start scene: one falls due 86460 s after the last
// was collected, and the start scene's set-up shows it.
class DailyRewardGame : public ShippedGame {
protected:
    static constexpr int64_t kShown = 60;  // the screen has slid in by then

    // Settings of a player with 5000 coins whose last reward, day `lastDay` (0: none yet), was
    // collected `hoursAgo` hours before now.
    static std::string Saved(int lastDay, int hoursAgo) {
        std::string saved = "choosenLanguage=string:_en\ncoins=int:5000\nLastDailyRewards-1=string:" +
                            engine::Clock::Format(engine::Clock::Now() - std::chrono::hours(hoursAgo)) + "\n";
        if (lastDay > 0) saved += "DailyRewadsLevel-1=int:" + std::to_string(lastDay) + "\n";
        return saved;
    }

    // Which of day n's parts are drawn: C its "Collected" mark, B its collect button, D its day.
    static std::string DayParts(const std::string& block, int n) {
        const std::vector<Line> lines = Objects(block);
        std::vector<std::string> raw;
        std::istringstream in(block);
        for (std::string line; std::getline(in, line);)
            if (line.find(" active=") != std::string::npos) raw.push_back(line);
        const auto drawn = [&](const std::string& part) {
            const std::string path = "/day" + std::to_string(n) + "/" + part;
            for (size_t i = 0; i < lines.size() && i < raw.size(); ++i)
                if (lines[i].active && lines[i].path.ends_with(path))
                    return raw[i].find(" drawn=0") == std::string::npos;
            return false;
        };
        const char* button = n <= 2 ? "largeText" : n <= 4 ? "mediumText" : "smallText";
        return std::string(drawn("CollectedText") ? "C" : "") + (drawn(button) && drawn("collectDaily") ? "B" : "") +
               (drawn("dayText") ? "D" : "");
    }

    static std::string Collect(int n) { return "day" + std::to_string(n) + "/collectDaily"; }

    // The settings the last run left in its file, as the next launch finds them.
    std::string Left() const { return ReadFile(dir / "prefs.txt"); }
};

TEST_F(DailyRewardGame, ARewardDueAtLaunchShowsItsDayAndPaysItOnce) {
    struct Case {
        int lastDay;
        int hoursAgo;
        int current;
    };
    // In time the streak goes on after the last day; after day 5, or more than a day late, it starts again.
    const Case cases[] = {{0, 25, 1}, {2, 25, 3}, {4, 30, 5}, {5, 25, 1}, {2, 50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("last day " + std::to_string(c.lastDay) + ", " + std::to_string(c.hoursAgo) + " hours ago");
        savedSettings = Saved(c.lastDay, c.hoursAgo);
        road.clear();
        const std::string shown = Block(RunTo(kShown, {"objects"}), "objects", kShown);
        const std::vector<Line> screen = Objects(shown);
        ASSERT_NE(Shown(screen, "DailyScreen"), nullptr);
        EXPECT_EQ(Shown(screen, "DailyScreen")->x, 0.0f) << "the daily screen is not in the view";
        EXPECT_EQ(TextOf(screen, "day" + std::to_string(c.current) + "/dayText"), "Day " + std::to_string(c.current));
        for (int day = 1; day <= 5; ++day)
            EXPECT_EQ(DayParts(shown, day), day < c.current ? "C" : day == c.current ? "B" : "D") << "day " << day;

        const int64_t collected = TapOn(screen, Collect(c.current), kShown + 1) + 60;
        const std::string out = RunTo(collected, {"objects", "prefs"});
        const std::string prefs = Block(out, "prefs", collected);
        const int paid = 20 * c.current;
        EXPECT_EQ(Value(prefs, "coins"), "int:" + std::to_string(5000 + paid));
        EXPECT_EQ(Value(prefs, "DailyRewadsLevel-1"), "int:" + std::to_string(c.current));
        EXPECT_EQ(TextOf(Objects(Block(out, "objects", collected)), "CoinManager/coinsText"),
                  std::to_string(5000 + paid));

        // The next launch finds the reward collected: nothing shows and nothing more is paid.
        savedSettings = Left();
        road.clear();
        const std::string again = RunTo(kShown, {"objects", "prefs"});
        const std::vector<Line> relaunched = Objects(Block(again, "objects", kShown));
        const Line* daily = Shown(relaunched, "DailyScreen");
        ASSERT_NE(daily, nullptr);
        EXPECT_NE(daily->x, 0.0f);
        EXPECT_EQ(Value(Block(again, "prefs", kShown), "coins"), "int:" + std::to_string(5000 + paid));
    }
}

// Closing the screen with the back key pays nothing, and the streak has moved on all the same.
TEST_F(DailyRewardGame, TheBackKeyForfeitsTheRewardButTheStreakMovesOn) {
    savedSettings = Saved(2, 25);
    road = "at " + std::to_string(kShown + 1) + " key back\n";
    const int64_t left = kShown + 40;
    const std::string prefs = Block(RunTo(left, {"prefs"}), "prefs", left);
    EXPECT_EQ(Value(prefs, "coins"), "int:5000");
    EXPECT_EQ(Value(prefs, "DailyRewadsLevel-1"), "int:3");

    savedSettings = Left();
    road.clear();
    const std::vector<Line> screen = ObjectsAt(kShown);
    ASSERT_NE(Shown(screen, "DailyScreen"), nullptr);
    EXPECT_NE(Shown(screen, "DailyScreen")->x, 0.0f) << "a closed reward shows again";
}

// A reward shown when the game is killed, neither collected nor closed, is offered again at the next
// start, once, for the same day.
TEST_F(DailyRewardGame, ARewardLostToAKillWhileItShowsIsOfferedAgainOnce) {
    savedSettings = Saved(2, 25);
    const int64_t killed = kShown + 40;
    const std::string prefs = Block(RunTo(killed, {"prefs"}), "prefs", killed);
    EXPECT_EQ(Value(prefs, "coins"), "int:5000");

    savedSettings = Left();
    const std::string shown = Block(RunTo(kShown, {"objects"}), "objects", kShown);
    const std::vector<Line> screen = Objects(shown);
    ASSERT_NE(Shown(screen, "DailyScreen"), nullptr);
    EXPECT_EQ(Shown(screen, "DailyScreen")->x, 0.0f) << "the reward is not offered again";
    for (int day = 1; day <= 5; ++day)
        EXPECT_EQ(DayParts(shown, day), day < 3 ? "C" : day == 3 ? "B" : "D") << "day " << day;
    const int64_t collected = TapOn(screen, Collect(3), kShown + 1) + 60;
    EXPECT_EQ(Value(Block(RunTo(collected, {"prefs"}), "prefs", collected), "coins"), "int:5060");

    savedSettings = Left();
    road.clear();
    const std::vector<Line> after = ObjectsAt(kShown);
    ASSERT_NE(Shown(after, "DailyScreen"), nullptr);
    EXPECT_NE(Shown(after, "DailyScreen")->x, 0.0f) << "a collected reward is offered again";
    EXPECT_EQ(Value(Block(RunTo(kShown, {"prefs"}), "prefs", kShown), "coins"), "int:5060");
}

}  // namespace
