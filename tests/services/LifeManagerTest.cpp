/*
 * Runs the lives counter on a pinned clock through losing and regaining lives, the refill
 * countdown and time spent away. Tests seed the saved settings, build the object, then step frames
 * or send it messages by name, and read the outcome from the static life count, the saved keys,
 * the child objects' text and the recorded host calls. Stepped frames drive the visible countdown,
 * while an absence is made by moving the clock between a pause and a resume. Seeding has to come
 * before building, because the saved lives are read at set-up.
 */
#include "services/LifeManager.h"

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "tests/support/HostFixture.h"

namespace {

using engine::PrefsStore;
constexpr int kFramesPerSecond = 60;

class LifeManagerTest : public HostFixture {
protected:
    // lifeLeft and startCount are statics that outlive a test, so they go back to full lives and a
    // whole 1800 s refill here. Pinning the clock at noon gives fixed full-at times: 12:30 after
    // one loss from five lives, 13:00 after two.
    void SetUp() override {
        HostFixture::SetUp();
        LifeManager::lifeLeft = LifeManager::kMaxLives;
        LifeManager::startCount = 1800;
        engine::Clock::Set(*engine::Clock::Make({2026, 1, 10, 12, 0, 0, 0}));
    }
    // The pinned clock is global as well; without handing it back, the fixed time would carry over
    // into the next test in the process.
    void TearDown() override {
        engine::Clock::UseSystem();
        HostFixture::TearDown();
    }
    // The object is instantiated under one name and then answers to LifeManager, which is why the
    // other helpers look it up by that name.
    static LifeManager* Make() {
        engine::GameObject* object = engine::Instantiate("LifeManagerAndroid");
        return Extensions::Get<LifeManager>(object);
    }
    static std::string Child(const char* name) {
        return engine::GameObject::Find("LifeManager")
            ->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<engine::TextMesh>()
            ->text;
    }
    static void Send(const char* method) { engine::SendMessage(engine::GameObject::Find("LifeManager"), method); }
    static void Seconds(int seconds) { Step(seconds * kFramesPerSecond); }
    // Away from the game for `seconds`, after the first half second that arms the pause handler.
    static void Away(int seconds) {
        // No frame is stepped between the two broadcasts, so the countdown cannot tick and the
        // catch-up comes from the resume alone.
        engine::World::Current().BroadcastPause(true);
        engine::Clock::Advance(seconds);
        engine::World::Current().BroadcastPause(false);
    }
};

TEST_F(LifeManagerTest, AFreshInstallHasFiveLivesAndNoCountdown) {
    LifeManager* lives = Make();
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(lives->gameObject().name(), "LifeManager");
    EXPECT_TRUE(lives->gameObject().keepAcrossScenes());
    Seconds(2);
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 5);
    EXPECT_EQ(Child("lifes"), "5");
    EXPECT_EQ(Child("lifeTimer"), LanguageManager::fullHpText);
    EXPECT_FALSE(lives->running);
    EXPECT_EQ(LifeManager::lifePrice, 50);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LifeManagerTest, LosingALifeAtFiveStartsTheClockAndSchedulesTheNotification) {
    Make();
    Step();
    Send("ReduceLife");
    // The full-at time is saved as separate date parts: 12:00 plus one refill of 1800 s gives
    // 12:30.
    EXPECT_EQ(PrefsStore::GetInt("year"), 2026);
    EXPECT_EQ(PrefsStore::GetInt("hours"), 12);
    EXPECT_EQ(PrefsStore::GetInt("minutes"), 30);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"sendNotification|" + LanguageManager::fullLifeNotText + "|1800|1112336"}));
    Step(2);
    EXPECT_EQ(Child("lifeTimer"), "30:00");
    Seconds(1);
    EXPECT_EQ(Child("lifeTimer"), "29:59");
    EXPECT_EQ(Child("lifes"), "4");
    // A second loss moves the full-at time another 1800 s on; its delay is the time left in whole seconds.
    Send("ReduceLife");
    EXPECT_EQ(PrefsStore::GetInt("hours"), 13);
    EXPECT_EQ(PrefsStore::GetInt("minutes"), 0);
    // Two refills from noon end at 13:00, 3600 s away at the start; one second has run, which
    // leaves 3599.
    EXPECT_EQ(Calls().back(), "sendNotification|" + LanguageManager::fullLifeNotText + "|3599|1112336");
}

// Part way through a second, the first loss still asks for the whole refill time.
TEST_F(LifeManagerTest, TheFirstLossInsideASecondSchedulesTheWholeRefillTime) {
    // At 600 ms past noon, a full-at time cut to whole seconds would be only 1799.4 s away and
    // would ask for 1799 instead of 1800.
    engine::Clock::Set(*engine::Clock::Make({2026, 1, 10, 12, 0, 0, 600}));
    Make();
    Step();
    Send("ReduceLife");
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"sendNotification|" + LanguageManager::fullLifeNotText + "|1800|1112336"}));
}

TEST_F(LifeManagerTest, TheRewardVideoIsPreloadedWhenOneLifeIsLeft) {
    for (int before : {3, 2, 1}) {
        PrefsStore::DeleteAll();
        // The object is kept across scenes, so the world is reset on each pass; otherwise the
        // lookup by name could reach the one from the pass before.
        engine::World::Current().Reset();
        host->missingMethods.clear();
        PrefsStore::SetInt("LIVES", before);
        Make();
        const size_t calls = Calls().size();
        Send("ReduceLife");
        // The count taken before the loss skips set-up calls, so the entry at that index is the
        // first call the loss made: the preload has to come ahead of the notification. Of the
        // losses 3 to 2, 2 to 1 and 1 to 0, only the middle one preloads.
        const bool preloaded = Calls().size() > calls && Calls()[calls] == "loadRewardVideo";
        EXPECT_EQ(preloaded, before == 2) << before;
    }
}

TEST_F(LifeManagerTest, TheFifthLifeStopsTheClockWithoutANotification) {
    PrefsStore::SetInt("LIVES", 4);
    LifeManager* lives = Make();
    Step(2);
    EXPECT_TRUE(lives->running);
    Send("AddLife");
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_FALSE(lives->running);
    EXPECT_EQ(Child("lifeTimer"), LanguageManager::fullHpText);
    EXPECT_FALSE(PrefsStore::HasKey("year"));
    EXPECT_TRUE(Calls().empty());
    // Already at the cap, a further life is dropped rather than stored as a sixth.
    Send("AddLife");
    EXPECT_EQ(LifeManager::lifeLeft, 5);
}

TEST_F(LifeManagerTest, LosingALifeAtZeroStillMovesTheFullAtTime) {
    PrefsStore::SetInt("LIVES", 0);
    Make();
    Send("ReduceLife");
    Send("ReduceLife");
    EXPECT_EQ(LifeManager::lifeLeft, 0);
    // The count cannot go below 0, yet both losses lengthen the wait: one refill from noon would
    // end at 12:30, and only two reach hour 13.
    EXPECT_EQ(PrefsStore::GetInt("hours"), 13);
}

TEST_F(LifeManagerTest, ALifeComesBackOnTheTickAfterZero) {
    Make();
    Step();
    Send("ReduceLife");
    Step(2);
    Seconds(1800);
    // Zero stays on show for a full second before the life is paid, so 1800 s after the loss the
    // count is still 4.
    EXPECT_EQ(Child("lifeTimer"), "00:00");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
    Seconds(1);
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    EXPECT_EQ(Child("lifeTimer"), LanguageManager::fullHpText);
    EXPECT_FALSE(PrefsStore::HasKey("year"));
}

TEST_F(LifeManagerTest, TheFirstHalfSecondIgnoresPauseAndResume) {
    Make();
    engine::World::Current().BroadcastPause(true);
    // The yearM key stands for the whole snapshot: its absence shows that the early pause wrote
    // nothing.
    EXPECT_FALSE(PrefsStore::HasKey("yearM"));
    engine::World::Current().BroadcastPause(false);
    Seconds(1);
    engine::World::Current().BroadcastPause(true);
    EXPECT_EQ(PrefsStore::GetInt("yearM"), 2026);
}

TEST_F(LifeManagerTest, OtherScenesReachTheKeptLivesAndTheirCountdown) {
    // With no LifeManager built yet, both calls must do nothing, whether the target text is
    // missing or, as in the second copy, already there.
    LifeManager::AddLifeToKept();
    LifeManager::CopyTimerTo("lifeText");
    engine::GameObject::Create("lifeText")->AddComponent<engine::TextMesh>()->text = "as built";
    LifeManager::CopyTimerTo("lifeText");
    EXPECT_EQ(Extensions::Find<engine::TextMesh>("lifeText")->text, "as built");
    Make();
    Send("ReduceLife");
    Seconds(2);
    LifeManager::AddLifeToKept();
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    // The added life filled the count and stopped the clock, so another loss is needed to have a
    // running countdown to copy.
    Send("ReduceLife");
    Seconds(2);
    LifeManager::CopyTimerTo("lifeText");
    EXPECT_EQ(Extensions::Find<engine::TextMesh>("lifeText")->text, Child("lifeTimer"));
    EXPECT_NE(Child("lifeTimer"), "");
}

// Going to the background snapshots the lives clock; the start screen's quit passes the device's time.
TEST_F(LifeManagerTest, TheSnapshotHoldsTheTimeGivenWithTheCountdownAndTheLives) {
    LifeManager* lives = Make();
    Send("ReduceLife");
    Seconds(3);
    const auto saved = [] {
        return engine::Clock::Make({PrefsStore::GetInt("yearM"), PrefsStore::GetInt("monthM"),
                                    PrefsStore::GetInt("dayM"), PrefsStore::GetInt("hoursM"),
                                    PrefsStore::GetInt("minutesM"), PrefsStore::GetInt("secondsM"), 0});
    };
    // The saved parts stop at seconds, so the time compared with them is floored the same way.
    const auto whole = [](engine::LocalTime time) { return std::chrono::floor<std::chrono::seconds>(time); };
    engine::World::Current().BroadcastPause(true);
    EXPECT_EQ(saved(), whole(lives->serverNow));
    EXPECT_FLOAT_EQ(PrefsStore::GetFloat("count"), LifeManager::startCount);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 4);

    // Moving the clock without stepping frames leaves serverNow behind, which lets the checks tell
    // the time passed in from the manager's own. The static is changed directly to show that the
    // snapshot saves the current count.
    engine::Clock::Advance(100);
    LifeManager::lifeLeft = 3;
    LifeManager::SaveSnapshot(engine::Clock::Now());
    EXPECT_EQ(saved(), whole(engine::Clock::Now()));
    EXPECT_NE(saved(), whole(lives->serverNow));
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 3);
}

TEST_F(LifeManagerTest, ReturningCatchesUpLifeByLifeNeverAboveFive) {
    struct Case {
        int lives;
        float count;
        int away;
        int livesAfter;
        const char* timer;
    };
    // The time away first uses up the running count, then whole refills of 1800 s. In the first
    // case 500 - 100 leaves 400 s, so 1800 - 400 = 1400 s, or 23:20. In the second 2000 - 100 -
    // 1800 leaves 100 s, so 1700 s, or 28:20. The last would give one life plus four more, six in
    // all, and is capped at five.
    const Case cases[] = {
        {3, 100, 500, 4, "23:20"},   // the running life back, 1400 s on the next
        {2, 100, 2000, 4, "28:20"},  // two lives in 2000 s, not three
        {1, 1800, 60, 1, "29:00"},   // still counting the same life
        {1, 100, 9000, 5, nullptr},  // more than enough: full, whatever the clock
    };
    for (const Case& c : cases) {
        engine::World::Current().Reset();
        PrefsStore::DeleteAll();
        PrefsStore::SetInt("LIVES", c.lives);
        // A full-at time far enough ahead that only the catch-up decides.
        for (auto [key, value] : {std::pair{"year", 2026}, {"month", 1}, {"day", 10}, {"hours", 15}})
            PrefsStore::SetInt(key, value);
        Make();
        Seconds(1);
        // Set after the second that arms the pause handler and right before leaving, so the
        // snapshot holds exactly this count.
        LifeManager::startCount = c.count;
        Away(c.away);
        Step(2);
        EXPECT_EQ(LifeManager::lifeLeft, c.livesAfter) << c.away;
        EXPECT_EQ(Child("lifeTimer"), c.timer ? c.timer : LanguageManager::fullHpText) << c.away;
        // The snapshot is removed once counted; left behind, it could pay for the same absence
        // again.
        EXPECT_FALSE(PrefsStore::HasKey("yearM"));
    }
}

TEST_F(LifeManagerTest, AnOwedLifeIsTakenOnceAtSetUp) {
    PrefsStore::SetInt("LIVES", 4);
    PrefsStore::SetInt("TakeLife", 1);
    Make();
    // The debt is settled while the object is built, with no frame stepped, and its key goes with
    // it so that a later start takes nothing more.
    EXPECT_EQ(LifeManager::lifeLeft, 3);
    EXPECT_EQ(PrefsStore::GetInt("LIVES"), 3);
    EXPECT_FALSE(PrefsStore::HasKey("TakeLife"));
    EXPECT_EQ(Child("lifes"), "3");
}

TEST_F(LifeManagerTest, SavedLivesOutsideTheRangeCountAsFull) {
    PrefsStore::SetInt("LIVES", 42);
    Make();
    EXPECT_EQ(LifeManager::lifeLeft, 5);
    // The loss counts down from the corrected 5, not from the saved 42.
    Send("ReduceLife");
    EXPECT_EQ(LifeManager::lifeLeft, 4);
}

TEST_F(LifeManagerTest, TheCountdownShowsMinutesAndSeconds) {
    EXPECT_EQ(LifeManager::CountdownText(1800), "30:00");
    // Fractions are cut, not rounded: 65.9 s reads as 65, one minute and five seconds.
    EXPECT_EQ(LifeManager::CountdownText(65.9f), "01:05");
    EXPECT_EQ(LifeManager::CountdownText(0), "00:00");
}

}  // namespace
