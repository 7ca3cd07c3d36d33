#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class TextMesh;
}

// The player's lives, kept across scenes on the object "LifeManager" (made from the template
// "LifeManagerAndroid" by a scene that finds none). Scenes send it "AddLife" and "ReduceLife" and
// read the statics. A life comes back every 1800 s, also while the game is closed: the saved full-at
// time says when all five are back, and the snapshot taken when the game went to the background lets
// the countdown catch up on return. A life owed by a level left in the background ("TakeLife") is
// taken at set-up.
class LifeManager : public engine::Component {
    GEMFALL_COMPONENT(LifeManager)
public:
    static void Describe(engine::TypeBuilder<LifeManager>& type);

    static constexpr int kMaxLives = 5;
    static constexpr int kNotificationId = 1112336;
    inline static int lifeLeft = kMaxLives;
    inline static int lifePrice = 50;
    inline static int trajanjeZivota = 1800;
    // Seconds left on the life being counted down.
    inline static float startCount = 1800;

    // The lives object set up last that is still alive.
    inline static engine::Ref<LifeManager> kept;
    // "AddLife" on the kept lives object; nothing without one.
    static void AddLifeToKept();
    // "ReduceLife" on the kept lives object; nothing without one.
    static void ReduceLifeOfKept();
    // The kept countdown's text written into the text object of that name, where it differs.
    static void CopyTimerTo(std::string_view objectName);

    // The lives count and the countdown, children "lifes" and "lifeTimer".
    engine::Ref<engine::TextMesh> zivotiText;
    engine::Ref<engine::TextMesh> vremeText;
    bool startFirst = false;
    bool running = false;
    // The lives clock: the device's time at set-up and resume, one second on each second.
    engine::LocalTime serverNow{};

    void SetUp() override;
    void FrameStep() override;
    void PauseChanged(bool paused) override;

    void AddLife();
    void ReduceLife();
    void SendNotification(const std::string& text, int secDuration);
    void DateTimeNow();
    void StartFirstFunk() { startFirst = true; }
    engine::Routine LifeCountDown();
    engine::Routine CountSecounds();

    // The snapshot the countdown catches up from: the time `at` (the lives clock when going to the
    // background, the device's time when quitting), the running life's seconds and the lives, saved.
    static void SaveSnapshot(engine::LocalTime at);
    // "mm:ss" of whole seconds left.
    static std::string CountdownText(float secondsLeft);

private:
    void ShowLives();
    // "LIVES" := lifeLeft, saved.
    static void SaveLives();
    void ShowTimer(const std::string& text);
    void ShowFull();
    void FullOrCountDown();
    // Saved lives within 0 to 5, 5 when none are saved.
    static int SavedLives();
    // The full-at time moved by `seconds` from the stored one (or from now), saved and notified.
    void MoveFullAt(int seconds);
};
