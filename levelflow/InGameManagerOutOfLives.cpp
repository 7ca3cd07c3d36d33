// The out-of-lives mode: it takes the frame step's place while the out-of-lives screen is up. Only
// the screen's and the shops' buttons can be pressed; a tap on anything else leaves for the map, and
// a life that comes back (bought, rewarded or refilled) restarts the level in place.
#include <algorithm>
#include <array>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/Input.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "services/LifeManager.h"

namespace {

constexpr std::array<std::string_view, 10> kPressable = {
    "WatchVideo", "GetButton", "buyThisLife", "addLife", "AddCoins", "small", "medium", "large", "back", "cancel",
};

}  // namespace

void InGameManager::OutOfLivesMode() {
    if (LifeManager::lifeLeft >= 1) {
        outOfLives = false;
        LevelScreens::Hide("Interfejs Gameplay_time", "izlazi win");
        engine::Log::Line("calling restartboard. out of lives!");
        StartRoutine("RestartBoard");
        return;
    }
    LifeManager::CopyTimerTo("lifeText");
    // Both halves of a tap may come in one frame here.
    if (Input::GetMouseButtonDown(0)) OutOfLivesPress();
    if (Input::GetMouseButtonUp(0)) OutOfLivesRelease();
}

void InGameManager::OutOfLivesPress() {
    clickedOn = RaycastFunct(Input::mousePosition);
    engine::GameObject* pressed = clickedOn.get();
    if (!pressed) return;
    if (std::find(kPressable.begin(), kPressable.end(), pressed->name()) == kPressable.end()) {
        clickedOn = {};
        return;
    }
    AnimateButton(pressed, 1);
}

void InGameManager::OutOfLivesRelease() {
    engine::GameObject* pressed = clickedOn.get();
    if (!pressed) {
        // The player leaves the level; the next play works its star tier out afresh.
        outOfLives = false;
        startStars = -1;
        GoToMap();
        StartAdLeaving("NoLives");
        return;
    }
    AnimateButton(pressed, 2);
    if (RaycastFunct(Input::mousePosition) != pressed) return;
    if (pressed->name() != "back") CallHandler(pressed->name());
}
