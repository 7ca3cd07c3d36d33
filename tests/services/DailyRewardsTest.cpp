#include "services/NotificationManager.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"
#include "frontend/LanguageManager.h"
#include "services/CoinManager.h"
#include "tests/support/ServerFixture.h"

namespace {

using engine::PrefsStore;
const engine::LocalTime kStamp = *engine::Clock::Make({2026, 1, 10, 12, 0, 0, 0});

class DailyRewardsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        PrefsStore::DeleteKey("serverHost");  // the device's clock, but where a test sets a server
        NotificationManager::dailyOut = false;
        engine::Instantiate("DailyScreen")->SetName("DailyScreen");
        PrefsStore::SetString("LastDailyRewards-1", NotificationManager::StampText(kStamp));
    }
    void TearDown() override {
        engine::Clock::UseSystem();
        ServerFixture::TearDown();
    }
    void At(int secondsAfterStamp) { engine::Clock::Set(kStamp + std::chrono::seconds(secondsAfterStamp)); }
    static engine::GameObject* DayPart(const std::string& path) {
        engine::Transform* found = engine::GameObject::Find("DailyScreen")->transform().Find("DailyDays/" + path);
        return found ? &found->gameObject() : nullptr;
    }
    static bool Enabled(const std::string& path) {
        engine::GameObject* found = DayPart(path);
        return found && found->GetComponent<engine::Renderer>()->enabled;
    }
    // A tap on the day's collect button, as the scenes pass it on; the coins it paid.
    static int Collect(int n) {
        const int before = CoinManager::coins;
        NotificationManager::CollectReward(*DayPart("day" + std::to_string(n) + "/collectDaily"));
        return CoinManager::coins - before;
    }
    // Which of a day's parts show: C collected, B the button, D the day text.
    static std::string Day(int n) {
        const std::string day = "day" + std::to_string(n) + "/";
        const char* button = n <= 2 ? "largeText" : n <= 4 ? "mediumText" : "smallText";
        return std::string(Enabled(day + "CollectedText") ? "C" : "") + (Enabled(day + button) ? "B" : "") +
               (Enabled(day + "collectDaily") ? "b" : "") + (Enabled(day + "dayText") ? "D" : "");
    }
};

TEST_F(DailyRewardsTest, ARewardPastItsDueTimeIsStampedAndSchedulesTheNextWhenShown) {
    At(86461);
    Launch();
    EXPECT_TRUE(NotificationManager::dailyOut);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"SendNotification|" + LanguageManager::dailyRewardText + "|86460|1112332"}));
    EXPECT_EQ(Day(1), "Bb");
    EXPECT_EQ(Day(2), "D");
    // The showing stamps the reward and moves the streak on, so the notification and the next
    // reward count from the same time; the next check finds nothing due.
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"), "2026-01-11 12:01:01");
    EXPECT_EQ(PrefsStore::GetInt("DailyRewadsLevel-1"), 1);
    NotificationManager::dailyOut = false;
    engine::SendMessage(engine::GameObject::Find("LifeManager"), "ChecklNotificationDailyRewards");
    EXPECT_FALSE(NotificationManager::dailyOut);

    EXPECT_EQ(Collect(1), 20);
    EXPECT_EQ(Day(1), "C");  // its button off: a second tap finds nothing to collect
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"), "2026-01-11 12:01:01");
}

TEST_F(DailyRewardsTest, ARewardNotYetDueWaitsUntilASecondAfterIt) {
    At(86460);
    Launch();
    EXPECT_FALSE(NotificationManager::dailyOut);
    Step(50);
    EXPECT_FALSE(NotificationManager::dailyOut);
    Step(80);  // the clock ticks once the time query ended: a second past due, and the next check shows it
    EXPECT_TRUE(NotificationManager::dailyOut);
}

TEST_F(DailyRewardsTest, TheStreakGoesOnAfterTheDayCollectedLastUnlessLateOrDone) {
    struct Case {
        int stored;
        int late;  // seconds past the due time
        int current;
    };
    const Case cases[] = {{3, 10, 4}, {5, 10, 1}, {3, 86400 + 60, 1}, {0, 10, 1}, {42, 10, 1}};
    for (const Case& c : cases) {
        engine::World::Current().Reset();
        engine::Instantiate("DailyScreen")->SetName("DailyScreen");
        PrefsStore::SetString("LastDailyRewards-1", NotificationManager::StampText(kStamp));
        PrefsStore::SetInt("DailyRewadsLevel-1", c.stored);
        At(86460 + c.late);
        Launch();
        for (int day = 1; day <= 5; ++day)
            EXPECT_EQ(Day(day), day < c.current ? "C" : day == c.current ? "Bb" : "D") << c.stored << " " << day;
        EXPECT_EQ(PrefsStore::GetInt("DailyRewadsLevel-1"), c.current) << c.stored;
        EXPECT_EQ(Collect(c.current), 20 * c.current);
    }
}

// A day shown when the game ended, neither collected nor closed, is offered again by the first check
// of the next start, and the next reward still falls due a day after the showing.
TEST_F(DailyRewardsTest, ADayOwedFromTheLastRunIsOfferedAgainAndTheNextStillFallsDue) {
    PrefsStore::SetInt("DailyRewadsLevel-1", 3);
    PrefsStore::SetInt("DailyRewardOwed-1", 3);
    At(86459);
    Launch();
    EXPECT_TRUE(NotificationManager::dailyOut);
    for (int day = 1; day <= 5; ++day) EXPECT_EQ(Day(day), day < 3 ? "C" : day == 3 ? "Bb" : "D") << day;
    EXPECT_TRUE(Calls().empty()) << "the notification was scheduled when the day was first shown";
    EXPECT_EQ(Collect(3), 60);
    EXPECT_FALSE(PrefsStore::HasKey("DailyRewardOwed-1"));
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"), "2026-01-10 12:00:00");

    NotificationManager::dailyOut = false;
    Step(130);  // past the due time: the armed wait shows day 4
    EXPECT_TRUE(NotificationManager::dailyOut);
    EXPECT_EQ(Day(4), "Bb");
    EXPECT_EQ(PrefsStore::GetInt("DailyRewardOwed-1"), 4);
}

TEST_F(DailyRewardsTest, TheServersTimeDecides) {
    PrefsStore::SetString("serverHost", server.host());
    server.timeNow = "2026-01-12 09:00:00";
    At(60);  // the device thinks a minute has passed
    Launch();
    EXPECT_FALSE(NotificationManager::dailyOut);
    Settle();
    for (int i = 0; i < 200 && NotificationManager::help.empty(); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(NotificationManager::StampText(NotificationManager::serverNow).substr(0, 13), "2026-01-12 09");
    engine::SendMessage(engine::GameObject::Find("LifeManager"), "ChecklNotificationDailyRewards");
    EXPECT_TRUE(NotificationManager::dailyOut);
}

// Only a whole date and time near the device's clock replaces it: a far date would lock the reward
// for good, a cut one would pass for another day.
TEST_F(DailyRewardsTest, AServerTimeThatIsCutOrFarOffIsRefused) {
    const std::pair<const char*, bool> texts[] = {
        {"2026-01-12 09:00:00", true},
        {" 2026-01-10T11:00:00\n", true},
        {"2026-01-03 12:00:01", true},
        {"9999-12-31", false},
        {"2026-12-2", false},
        {"2026-01-10 12:00", false},
        {"2026-01-10 12:00:00 x", false},
        {"2026-01-17 12:00:01", false},
        {"1970-01-01 00:00:00", false},
    };
    for (const auto& [text, taken] : texts)
        EXPECT_EQ(NotificationManager::ReadServerTime(text, kStamp).has_value(), taken) << text;

    PrefsStore::SetString("serverHost", server.host());
    server.timeNow = "9999-12-31 23:59:59";
    NotificationManager::help.clear();
    At(86461);
    Launch();
    const char* refused = "timeNow.php: 9999-12-31 23:59:59 lies more than a week from the device's clock";
    for (int i = 0; i < 400 && !engine::Log::Contains(refused); ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(engine::Log::Contains(refused));
    EXPECT_EQ(NotificationManager::StampText(NotificationManager::serverNow).substr(0, 10), "2026-01-11");
    EXPECT_TRUE(NotificationManager::help.empty());
}

TEST_F(DailyRewardsTest, AnUnreadableStampCountsFromNow) {
    PrefsStore::SetString("LastDailyRewards-1", "sometime");
    At(0);
    Launch();
    EXPECT_FALSE(NotificationManager::dailyOut);
    EXPECT_TRUE(engine::Log::Contains("LastDailyRewards NE VALJAAAA"));
    EXPECT_EQ(PrefsStore::GetString("LastDailyRewards-1"), "sometime");
}

TEST_F(DailyRewardsTest, EachAccountHasItsOwnStreak) {
    ServerManager::userID = "12345";
    At(86461);
    Launch();
    EXPECT_FALSE(NotificationManager::dailyOut);  // no stamp for this account yet
    ServerManager::userID = "-1";
}

TEST_F(DailyRewardsTest, TheButtonsPayByTheirDay) {
    const std::pair<const char*, int> cases[] = {{"day1", 20}, {"day2", 40}, {"day3", 60}, {"day4", 80}, {"day5", 100}};
    for (const auto& [name, coins] : cases) EXPECT_EQ(NotificationManager::RewardFor(name), coins) << name;
}

}  // namespace
