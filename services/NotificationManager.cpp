/*
 * Keeps a running clock in serverNow and tests against it whether the saved stamp is old enough
 * for the next daily reward. Set-up and resume both take the device's time, query the server and
 * then tick once a second. The reward check either shows the five-day screen or waits out the
 * remainder and checks again. Stamp, streak day and owed day are saved under keys ending in
 * ServerManager::userID, which keeps users apart; collecting or forfeiting removes the owed day.
 */
#include "services/NotificationManager.h"

#include <chrono>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "engine/TextParse.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/TextMeshExtensions.h"
#include "services/AndroidExtension.h"
#include "services/CoinManager.h"
#include "services/GameServerAddress.h"
#include "services/ServerManager.h"

GEMFALL_REGISTER_COMPONENT(NotificationManager);

namespace {
using engine::PrefsStore;
constexpr int kDays = 5;
constexpr int kCoinsPerDay = 20;  // day n pays n times this
// Indexed by day minus one. ShowDays and CollectReward both take the child's name from here, so
// the text shown is the one hidden again.
constexpr const char* kRewardButtonTexts[kDays] = {"largeText", "largeText", "mediumText", "mediumText", "smallText"};

std::string StampKey() { return "LastDailyRewards" + ServerManager::userID; }
std::string DayKey() { return "DailyRewadsLevel" + ServerManager::userID; }
// The day of a reward shown and neither collected nor closed yet: saved with the showing's stamp.
std::string OwedKey() { return "DailyRewardOwed" + ServerManager::userID; }

}  // namespace

void NotificationManager::Describe(engine::TypeBuilder<NotificationManager>& type) {
    // StartRoutine is given only a name for CheckServerTime, CountSecounds and WaitToAllLoad, so
    // these strings must match the ones used there.
    type.Method("ChecklNotificationDailyRewards", &NotificationManager::ChecklNotificationDailyRewards)
        .Method("CheckServerTime", &NotificationManager::CheckServerTime)
        .Method("CountSecounds", &NotificationManager::CountSecounds)
        .Method("WaitToAllLoad", &NotificationManager::WaitToAllLoad)
        .Field("durationMultiPlicator", &NotificationManager::durationMultiPlicator);
}

std::string NotificationManager::StampText(engine::LocalTime time) { return engine::Clock::Format(time); }

std::optional<engine::LocalTime> NotificationManager::ReadStamp(std::string_view text) {
    return engine::Clock::Parse(text);
}

std::optional<engine::LocalTime> NotificationManager::ReadServerTime(std::string_view text, engine::LocalTime device) {
    constexpr auto kMostGap = std::chrono::days{7};
    const std::string_view trimmed = engine::Trim(text);
    std::optional<engine::LocalTime> time = engine::Clock::ParseExact(trimmed, engine::Clock::kDefaultPattern);
    if (!time) time = engine::Clock::ParseExact(trimmed, "yyyy-MM-ddTHH:mm:ss");
    if (!time) {
        engine::Log::Write("timeNow.php: the reply is no whole date and time; the device's clock is used");
        return std::nullopt;
    }
    // Exactly seven days still passes: a device at 10 March 12:00 accepts 3 March 12:00 to 17
    // March 12:00. The limit matters because serverNow decides whether a reward is due.
    if (*time > device + kMostGap || *time < device - kMostGap) {
        engine::Log::Write("timeNow.php: ", engine::Clock::Format(*time),
                           " lies more than a week from the device's clock; the device's clock is used");
        return std::nullopt;
    }
    return time;
}

int NotificationManager::DayOf(std::string_view dayObjectName) {
    // Tried from 5 downwards, so a name with several of these digits gives the highest: "day25" is
    // day 5. An empty name falls through to day 1.
    for (const char digit : {'5', '4', '3', '2'})
        if (dayObjectName.find(digit) != std::string_view::npos) return digit - '0';
    return 1;
}

int NotificationManager::RewardFor(std::string_view dayObjectName) { return kCoinsPerDay * DayOf(dayObjectName); }

void NotificationManager::CollectReward(engine::GameObject& button) {
    // The day is the button's parent. Without one the name stays empty, DayOf gives 1 and 20 coins
    // are paid.
    const engine::Transform* parent = button.transform().parent();
    engine::GameObject* day = parent ? &parent->gameObject() : nullptr;
    const std::string dayName = day ? day->name() : "";
    const int dayNumber = DayOf(dayName);
    Extensions::ShowButton(&button, false);
    Extensions::ShowButton(Extensions::ChildOf(day, kRewardButtonTexts[dayNumber - 1]), false);
    Extensions::ShowButton(Extensions::ChildOf(day, "CollectedText"), true);
    // The debt must go before AddCoins saves. Deleted afterwards, it could still be stored beside
    // the paid coins if the game ended there, and the day would be offered again.
    PrefsStore::DeleteKey(OwedKey());
    CoinManager::AddCoins(RewardFor(dayName));  // its save takes the paid mark with the coins
}

void NotificationManager::ForfeitReward() {
    // After a collected reward the key is already gone, so closing the screen then changes and
    // saves nothing.
    if (!PrefsStore::HasKey(OwedKey())) return;
    PrefsStore::DeleteKey(OwedKey());
    PrefsStore::Save();
}

bool NotificationManager::OfferOwedReward() {
    if (!PrefsStore::HasKey(OwedKey())) return false;
    const int owed = PrefsStore::GetInt(OwedKey());
    if (owed < 1 || owed > kDays) {
        engine::Log::Write("DailyRewardOwed holds ", owed, ", not a day: dropped");
        ForfeitReward();
        return false;
    }
    engine::Log::Write("a daily reward shown before the game ended is offered again: day ", owed);
    // ShowDays counts from zero: an owed day 3 is passed as 2. Stamp and streak are left alone,
    // since they were moved on when the day was first shown.
    ShowDays(owed - 1);
    return true;
}

void NotificationManager::SetUp() {
    DateTimeNow();
    // Without a saved stamp there is nothing to measure from, and with "autoLogin" saved this path
    // makes no check.
    if (PrefsStore::HasKey(StampKey()) && !PrefsStore::HasKey("autoLogin")) {
        engine::Log::Write("check1");
        ChecklNotificationDailyRewards();
    }
}

void NotificationManager::PauseChanged(bool paused) {
    if (paused) return;
    // The old ticker has to stop before DateTimeNow leads to a new one; two running together would
    // move serverNow two seconds each second.
    StopRoutine("CountSecounds");
    DateTimeNow();
    if (PrefsStore::HasKey(StampKey())) StartRoutine("WaitToAllLoad");
}

void NotificationManager::DateTimeNow() {
    // Gives serverNow a usable value while the server query is still pending.
    serverNow = engine::Clock::Now();
    StartRoutine("CheckServerTime");
}

// The server's time over the server's own scheme (https where the host is https).
engine::Routine NotificationManager::CheckServerTime() {
    const std::string address = GameServerAddress::Of("webPLayer/timeNow.php", {}, false);
    if (address.empty()) {  // no server: the device's time
        StartRoutine("CountSecounds");
        co_return;
    }
    const auto request = engine::Http::Get(address, ServerManager::requestSeconds);
    engine::Until replied{[request] { return request->isDone(); }};  // named: see ServerManager::Done
    co_await replied;
    // A failed request and a reply that ReadServerTime rejects end the same way, with no time.
    const std::optional<engine::LocalTime> time =
        request->error().empty() ? ReadServerTime(request->text(), engine::Clock::Now()) : std::nullopt;
    if (time) {
        help = request->text();
        serverNow = *time;
    } else {
        // Read afresh, because time has passed since DateTimeNow set the clock and the ticker was
        // not yet started by this routine.
        serverNow = engine::Clock::Now();
    }
    StartRoutine("CountSecounds");
}

engine::Routine NotificationManager::CountSecounds() {
    // The loop has no end of its own; PauseChanged stops it by name on resume.
    while (true) {
        co_await engine::Seconds{1};
        serverNow += std::chrono::seconds(1);
    }
}

void NotificationManager::ChecklNotificationDailyRewards() {
    // The flag is tested first, so later checks skip OfferOwedReward. A reward shown in this run
    // is marked owed too, and without the flag each check would show it again until it was
    // collected or closed.
    const bool owedShown = !owedLooked_ && OfferOwedReward();
    owedLooked_ = true;
    const std::string stampText = PrefsStore::GetString(StampKey());
    engine::Log::Write("Dailyy Stuff  ", stampText);
    std::optional<engine::LocalTime> stamp = ReadStamp(stampText);
    // An empty or unreadable stamp counts as now on the device's clock, which puts the due time a
    // full interval after it. The saved text itself is not replaced here.
    if (!stamp) {
        engine::Log::Write("LastDailyRewards NE VALJAAAA", stampText, "\n VREMEEE");
        stamp = engine::Clock::Now();
    }
    // The default 86460 s is a day and a minute: a stamp of 10 March 08:00:00 falls due on 11
    // March at 08:01:00.
    const engine::LocalTime due = *stamp + std::chrono::seconds(durationMultiPlicator);
    engine::Log::Write("check2");
    // An owed reward on the screen is not replaced: one due meanwhile waits for the next check.
    if (owedShown && serverNow > due) return;
    if (serverNow > due) {
        engine::Log::Write("check3");
        engine::Log::Write("Notifikacija daily rewards!");
        // The next interval runs from this showing, not from the due time: a reward due at 08:01
        // but shown at 20:00 is followed by one due at 20:01 the next day.
        PrefsStore::SetString(StampKey(), StampText(serverNow));  // saved with the day shown
        SendNotification(LanguageManager::dailyRewardText, durationMultiPlicator);
        ShowDailyRewards(due);
        return;
    }
    engine::Log::Write("check4");
    // Checks repeat on resume. Without this stop, each would leave another wait running that ends
    // in a check of its own.
    StopRoutine("ReciveNotificationDailyRewards");
    // The due test is strictly greater, so the wait goes one second past it: 600 s remaining gives
    // 601, and exactly on the due time gives 1.
    const auto wait = std::chrono::duration_cast<std::chrono::seconds>(due - serverNow).count() + 1;
    StartRoutine("ReciveNotificationDailyRewards", ReciveNotificationDailyRewards(static_cast<int>(wait)));
}

engine::Routine NotificationManager::ReciveNotificationDailyRewards(int secDuration) {
    co_await engine::Seconds{static_cast<float>(secDuration)};
    ChecklNotificationDailyRewards();
}

engine::Routine NotificationManager::WaitToAllLoad() {
    // The server's answer may arrive during this pause; until it does, the check would use the
    // device's time.
    co_await engine::Seconds{2};
    ChecklNotificationDailyRewards();
}

void NotificationManager::SendNotification(const std::string& text, int secDuration) {
    // A refused call is only logged; the reward goes on without the notification.
    if (!AndroidExtension::CallDirect({"SendNotification", {text, secDuration, kNotificationId}}))
        engine::Log::Write("!!!!!!!!!!!!!!!!!!!!!!!!!!! ERROR Saljem notifikaciju: ", text,
                           " - za period: ", secDuration, " s");
}

void NotificationManager::ShowDailyRewards(engine::LocalTime notyfDate) {
    engine::Log::Write("??????????????????????????????????????  ShowDailyRewards");
    // The streak goes on with the day after the one shown last, unless that was day 5 or the reward
    // waited more than a day past its due time; a saved day outside 1 to 4 starts it again.
    const int shown = PrefsStore::GetInt(DayKey());
    // The limit itself still counts: a reward due on 11 March at 08:01 keeps the streak up to 12
    // March 08:01:00.
    const bool inTime = notyfDate + std::chrono::hours(24) >= serverNow;
    // The number of the day shown last doubles as the zero-based index of the next. A saved 2 in
    // time gives current 2, so day 3 is shown and 3 is saved as both streak and owed day; a saved
    // 5 gives 0 and day 1.
    const int current = PrefsStore::HasKey(DayKey()) && shown >= 1 && shown <= kDays - 1 && inTime ? shown : 0;
    ShowDays(current);
    PrefsStore::SetInt(DayKey(), current + 1);
    PrefsStore::SetInt(OwedKey(), current + 1);
    PrefsStore::Save();
}

void NotificationManager::ShowDays(int current) {
    engine::GameObject* screen = engine::GameObject::Find("DailyScreen");
    for (int day = 0; day < kDays; ++day) {
        engine::GameObject* object = engine::GameObject::Find("day" + std::to_string(day + 1));
        if (engine::GameObject* coin = Extensions::ChildOf(object, "coinicC")) {
            const float scale = day == current ? 0.8473321f : 0.567f;
            coin->transform().localScale = {scale, scale, scale};
        }
        engine::GameObject* dayText = Extensions::ChildOf(object, "dayText");
        engine::GameObject* collected = Extensions::ChildOf(object, "CollectedText");
        engine::GameObject* buttonText = Extensions::ChildOf(object, kRewardButtonTexts[day]);
        if (engine::TextMesh* text = Extensions::TextMesh(dayText))
            text->text = engine::ReplaceAll(LanguageManager::dayText, "#", std::to_string(day + 1));
        if (engine::TextMesh* text = Extensions::TextMesh(collected)) text->text = LanguageManager::collectedDailyText;
        if (engine::TextMesh* text = Extensions::TextMesh(buttonText)) text->text = LanguageManager::collectDailyText;
        // Each day shows one of three states. With current 2, days 1 and 2 show as collected, day
        // 3 has its button and text, and days 4 and 5 show only their day text.
        Extensions::ShowButton(buttonText, day == current);
        Extensions::ShowButton(Extensions::ChildOf(object, "collectDaily"), day == current);
        Extensions::ShowButton(collected, day < current);
        Extensions::ShowButton(dayText, day > current);
        for (engine::GameObject* fitted : {dayText, collected, buttonText})
            if (engine::TextMesh* text = Extensions::TextMesh(fitted)) {
                // The font comes before Fit, because the width of the text depends on it.
                LanguageManager::GiveChosenFont(*text);
                TextMeshExtensions::Fit(*text, true);
            }
    }
    if (SoundManager::soundOn) SoundManager::PlaySound("soundDailyIn");
    dailyOut = true;
    if (engine::Animator* animator = screen ? screen->GetComponent<engine::Animator>() : nullptr)
        animator->Play("dailyIzlazi");
}
