#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class GameObject;
}  // namespace engine

// The daily reward and the server clock, the second component on "LifeManager". A reward falls due
// 86460 s after the previous one was shown; five days in a row pay 20, 40, 60, 80 and 100 coins.
// Showing it stamps it, moves the streak on and marks its day owed, in one save; collecting pays the
// owed day, closing it with the back key forfeits it. A day still owed when the game ended (a kill
// while the screen showed) is offered again by the first check of the next start.
class NotificationManager : public engine::Component {
    GEMFALL_COMPONENT(NotificationManager)
public:
    static void Describe(engine::TypeBuilder<NotificationManager>& type);

    static constexpr int kNotificationId = 1112332;
    int durationMultiPlicator = 86460;
    // The clock: the device's time, replaced by the game server's when the time query answers.
    inline static engine::LocalTime serverNow{};
    inline static std::string help;
    inline static bool dailyOut = false;

    // A stamp as it is saved: the invariant "yyyy-MM-dd HH:mm:ss".
    static std::string StampText(engine::LocalTime time);
    // Reads a saved stamp in the invariant forms the clock knows.
    static std::optional<engine::LocalTime> ReadStamp(std::string_view text);
    // The day (1 to 5) of a day object by the digit in its name ("day3": 3; none of 2 to 5: 1).
    static int DayOf(std::string_view dayObjectName);
    // The server's time, when its text is a whole "yyyy-MM-dd HH:mm:ss" (or with a "T") within a
    // week of the device's clock; empty, with a log line, otherwise.
    static std::optional<engine::LocalTime> ReadServerTime(std::string_view text, engine::LocalTime device);
    // The coins of a day's "collectDaily" by the name of its parent ("day3": 60).
    static int RewardFor(std::string_view dayObjectName);
    // A tap on a day's "collectDaily": the day is marked collected on the screen (its button off, so
    // that it pays once) and its coins are paid through the wallet, in the save that ends the debt.
    static void CollectReward(engine::GameObject& button);
    // The screen closed without collecting: the owed coins are lost.
    static void ForfeitReward();

    void SetUp() override;
    void PauseChanged(bool paused) override;
    void ChecklNotificationDailyRewards();
    void ShowDailyRewards(engine::LocalTime notyfDate);
    // The five days on the screen with day current + 1 (0 to 4) to collect; the screen slides in.
    void ShowDays(int current);
    void SendNotification(const std::string& text, int secDuration);
    void DateTimeNow();
    engine::Routine CheckServerTime();
    engine::Routine CountSecounds();
    engine::Routine ReciveNotificationDailyRewards(int secDuration);
    engine::Routine WaitToAllLoad();

private:
    // Shows the day still owed from an earlier run; false when none is.
    bool OfferOwedReward();
    bool owedLooked_ = false;  // the first check of the process looks for an owed day
};
