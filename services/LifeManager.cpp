/*
 * Keeps the player's lives and gives them back over time. Losing or adding a life moves one saved
 * moment, the time at which all lives are back, and reschedules the host's notification for it.
 * While lives are below the maximum, the routine LifeCountDown ticks towards the next one;
 * `running` tells FrameStep() whether it must start it. A pause saves a snapshot of the time and
 * the seconds left, from which the routine later works out the lives regained while away.
 */
#include "services/LifeManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "services/AndroidExtension.h"
#include "services/SavedTime.h"

GEMFALL_REGISTER_COMPONENT(LifeManager);

namespace {
using engine::PrefsStore;

constexpr const char* kLivesKey = "LIVES";
constexpr SavedTime kFullAt{"year", "month", "day", "hours", "minutes", "seconds"};
constexpr SavedTime kSnapshot{"yearM", "monthM", "dayM", "hoursM", "minutesM", "secondsM"};

engine::TextMesh* ChildText(engine::Transform& parent, const char* name) {
    return Extensions::Get<engine::TextMesh>(parent.Find(name));
}

float SecondsBetween(engine::LocalTime from, engine::LocalTime to) {
    return std::chrono::duration<float>(to - from).count();
}

// Deletes only the year key of each time; the other parts stay stored. Saving is left to the
// caller.
void ForgetRefill() {
    PrefsStore::DeleteKey(kSnapshot.year);
    PrefsStore::DeleteKey(kFullAt.year);
}
}  // namespace

void LifeManager::Describe(engine::TypeBuilder<LifeManager>& type) {
    type.Method("AddLife", &LifeManager::AddLife)
        .Method("ReduceLife", &LifeManager::ReduceLife)
        .Method("StartFirstFunk", &LifeManager::StartFirstFunk)
        .Method("LifeCountDown", &LifeManager::LifeCountDown)
        .Method("CountSecounds", &LifeManager::CountSecounds);
}

void LifeManager::SetUp() {
    kept = this;
    // Comes first, because ReduceLife() and the countdown further down both reckon from serverNow.
    DateTimeNow();
    engine::KeepAcrossScenes(&gameObject());
    gameObject().SetName("LifeManager");
    zivotiText = ChildText(transform(), "lifes");
    vremeText = ChildText(transform(), "lifeTimer");

    if (PrefsStore::HasKey(kLivesKey)) {
        lifeLeft = SavedLives();
    } else {
        lifeLeft = kMaxLives;
        ShowLives();
        ForgetRefill();
        SaveLives();
    }
    if (PrefsStore::HasKey("TakeLife")) {
        // The flag is removed and saved before the life is taken, so that a kill between the two
        // cannot take the life twice.
        PrefsStore::DeleteKey("TakeLife");
        PrefsStore::Save();
        ReduceLife();
    }
    FullOrCountDown();
    Invoke("StartFirstFunk", 0.5f);
}

// ReduceLife() starts no countdown itself: this does, on a frame that finds lives below the
// maximum and none running.
void LifeManager::FrameStep() {
    if (running || lifeLeft > kMaxLives - 1) return;
    StartRoutine("LifeCountDown");
}

void LifeManager::AddLifeToKept() {
    if (kept) kept->AddLife();
}

void LifeManager::ReduceLifeOfKept() {
    if (kept) kept->ReduceLife();
}

void LifeManager::CopyTimerTo(std::string_view objectName) {
    const engine::TextMesh* timer = kept ? kept->vremeText.get() : nullptr;
    engine::TextMesh* copy = timer ? Extensions::Find<engine::TextMesh>(objectName) : nullptr;
    if (copy && copy->text != timer->text) copy->text = timer->text;
}

void LifeManager::ReduceLife() {
    const PrefsStore::Batch oneSave;  // the lives and the time they are full again
    // Capping at the maximum before subtracting makes too high a count lose a life from the
    // maximum; the outer max() keeps it from going below 0.
    lifeLeft = std::max(std::min(lifeLeft, kMaxLives) - 1, 0);
    SaveLives();
    ShowLives();
    if (lifeLeft == 1) AndroidExtension::CallMethod("loadRewardVideo");
    MoveFullAt(trajanjeZivota);
}

void LifeManager::AddLife() {
    const PrefsStore::Batch oneSave;  // the lives and the time they are full again
    lifeLeft = std::min(lifeLeft + 1, kMaxLives);
    ShowLives();
    if (lifeLeft == kMaxLives) {
        // Cleared here because the stopped routine will not reach its own ShowFull(); left true,
        // it would keep FrameStep() from starting the next countdown.
        running = false;
        StopRoutine("LifeCountDown");
        ShowTimer(LanguageManager::fullHpText);
        ForgetRefill();
    }
    SaveLives();
    // A life given now need not be waited for, so the full-at time comes one period nearer.
    if (lifeLeft <= kMaxLives - 1) MoveFullAt(-trajanjeZivota);
}

// Shifts the pending full-at time, or starts from now when there is none. If trajanjeZivota were
// 600, two lost lives would put it 1200 seconds ahead, and one added life would bring it back to
// 600.
void LifeManager::MoveFullAt(int seconds) {
    const engine::LocalTime base = kFullAt.Read().value_or(serverNow);
    const engine::LocalTime fullAt = std::chrono::floor<std::chrono::seconds>(base) + std::chrono::seconds(seconds);
    kFullAt.Write(fullAt);
    PrefsStore::Save();
    // The full-at time is whole seconds from now: the delay counts from the same whole second.
    SendNotification(LanguageManager::fullLifeNotText,
                     static_cast<int>(SecondsBetween(std::chrono::floor<std::chrono::seconds>(serverNow), fullAt)));
}

void LifeManager::SendNotification(const std::string& text, int secDuration) {
    AndroidExtension::CallDirect({"sendNotification", {text, secDuration, kNotificationId}});
}

void LifeManager::DateTimeNow() {
    serverNow = engine::Clock::Now();
    StartRoutine("CountSecounds");
}

// Advances serverNow by one a second, so that the clock is read only in DateTimeNow().
engine::Routine LifeManager::CountSecounds() {
    while (true) {
        co_await engine::Seconds{1};
        serverNow += std::chrono::seconds(1);
    }
}

// Settles the time away first, then counts down. A full-at time already reached gives all lives at
// once; otherwise a snapshot, if there is one, sets the lives gained and the seconds left; without
// one a whole period starts.
engine::Routine LifeManager::LifeCountDown() {
    startCount = static_cast<float>(trajanjeZivota);
    running = true;
    ShowTimer("");
    if (const std::optional<engine::LocalTime> fullAt = kFullAt.Read()) {
        if (SecondsBetween(serverNow, *fullAt) <= 0) {
            lifeLeft = kMaxLives;
            ShowLives();
            ShowFull();
            SaveLives();
            co_return;
        }
        if (const std::optional<engine::LocalTime> snapshot = kSnapshot.Read()) {
            engine::Log::Write("lives snapshot ", engine::Clock::Format(*snapshot));
            // A clock set back counts as no time away; a saved count outside one life is a full life.
            const float elapsed = std::max(0.0f, SecondsBetween(*snapshot, serverNow));
            float count = PrefsStore::GetFloat("count", startCount);
            // Written as a negated range so that a NaN, which fails both comparisons, is replaced
            // too.
            if (!(count >= 0 && count <= trajanjeZivota)) count = static_cast<float>(trajanjeZivota);
            int gained = 0;
            if (elapsed > count) {
                // The running life is back, and one more for each whole period after it.
                const float after = elapsed - count;
                // With a period of 600, 200 seconds left and 900 away, `after` is 700: 1 + 1 = 2
                // lives are gained, and 600 - 100 = 500 seconds remain for the next.
                gained = 1 + static_cast<int>(after / trajanjeZivota);
                startCount = trajanjeZivota - std::fmod(after, static_cast<float>(trajanjeZivota));
            } else {
                startCount = count - elapsed;
            }
            lifeLeft = std::min(lifeLeft + gained, kMaxLives);
            ShowLives();
        }
        // The snapshot is used up here; kept, it would credit the same absence again at the
        // routine's next start.
        PrefsStore::DeleteKey(kSnapshot.year);
        PrefsStore::Save();
        if (lifeLeft == kMaxLives) {
            ShowFull();
            SaveLives();
            co_return;
        }
        SaveLives();
    }
    co_await engine::NextFrame{};
    ShowTimer(CountdownText(startCount));
    co_await engine::Seconds{1};
    while (true) {
        startCount -= 1;
        // The test is below 0, not at 0, so "00:00" is shown for a second before the life is
        // given.
        if (startCount < 0) {
            lifeLeft = std::min(lifeLeft + 1, kMaxLives);
            SaveLives();
            ShowLives();
            startCount = static_cast<float>(trajanjeZivota);
            if (lifeLeft == kMaxLives) {
                ShowFull();
                PrefsStore::Save();
                co_return;
            }
        }
        ShowTimer(CountdownText(startCount));
        co_await engine::Seconds{1};
    }
}

void LifeManager::PauseChanged(bool paused) {
    if (!startFirst) return;
    if (paused) {
        // Records the moment of leaving together with the seconds left of the running life.
        SaveSnapshot(serverNow);
        return;
    }
    // The old ticker is stopped before DateTimeNow() starts another, so that two do not advance
    // serverNow together.
    StopRoutine("CountSecounds");
    DateTimeNow();
    running = false;
    StopRoutine("LifeCountDown");
    if (!PrefsStore::HasKey(kLivesKey)) {
        PrefsStore::SetInt(kLivesKey, kMaxLives);
        PrefsStore::Save();
    }
    // Read back from storage, so that the catch-up adds to the saved count.
    lifeLeft = SavedLives();
    FullOrCountDown();
}

// Full: no refill is pending; else the countdown (re)starts, catching up from the snapshot.
void LifeManager::FullOrCountDown() {
    if (lifeLeft > kMaxLives - 1) {
        ForgetRefill();
        PrefsStore::Save();
        ShowTimer(LanguageManager::fullHpText);
    } else {
        StartRoutine("LifeCountDown");
    }
    ShowLives();
}

// Fractions are cut off and there is no hours part: 125.9 gives "02:05", and 3600 gives "60:00".
std::string LifeManager::CountdownText(float secondsLeft) {
    const int whole = static_cast<int>(secondsLeft);
    const int minutes = whole / 60, seconds = whole % 60;
    const auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return twoDigits(minutes) + ":" + twoDigits(seconds);
}

// A value out of range counts as full lives; storage keeps it until the next SaveLives().
int LifeManager::SavedLives() {
    const int saved = PrefsStore::GetInt(kLivesKey, kMaxLives);
    if (saved >= 0 && saved <= kMaxLives) return saved;
    engine::Log::Write("LIVES holds ", saved, ", outside 0 to ", kMaxLives, ": counted as ", kMaxLives);
    return kMaxLives;
}

// Used by the countdown just before it ends. It saves nothing, so each call is followed by a save.
void LifeManager::ShowFull() {
    ForgetRefill();
    ShowTimer(LanguageManager::fullHpText);
    running = false;
}

void LifeManager::SaveSnapshot(engine::LocalTime at) {
    // `count` goes with the snapshot, as LifeCountDown needs both; the save inside SaveLives()
    // stores them along with the lives.
    kSnapshot.Write(std::chrono::floor<std::chrono::seconds>(at));
    PrefsStore::SetFloat("count", startCount);
    SaveLives();
}

void LifeManager::SaveLives() {
    PrefsStore::SetInt(kLivesKey, lifeLeft);
    PrefsStore::Save();
}

// Without its text object the count goes on unseen.
void LifeManager::ShowLives() {
    if (zivotiText) zivotiText->text = std::to_string(lifeLeft);
}

void LifeManager::ShowTimer(const std::string& text) {
    if (vremeText) vremeText->text = text;
}
