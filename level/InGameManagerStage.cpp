// The stage around the board: the doors, the safe, the alarm and the lights open as play starts
// and the Lopov figure drops in; the doors close on a win. On the next-level path the transition
// curtain opens over the new level and the goal popup comes up.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"

namespace {

// The named object's animator plays the state; false when the object or its animator is missing.
bool PlayOn(const char* objectName, const char* state) {
    auto* animator = Extensions::Animator(engine::GameObject::Find(objectName));
    if (!animator) return false;
    animator->Play(state);
    return true;
}

bool PlayOn(const engine::Ref<engine::GameObject>& object, const char* state) {
    auto* animator = Extensions::Animator(object.get());
    if (!animator) return false;
    animator->Play(state);
    return true;
}

}  // namespace

void InGameManager::Intro2Wait() {
    PlayOn("Intro2(Clone)", "Intro izlaz");
    // A first play of the tutorial levels is guided by the tutorial instead.
    if (!FirstPlay(6)) SetInfo();
}

void InGameManager::otvoriVrata() {
    // Each step needs its object; the first one missing ends the opening, the steps before stay done.
    const auto stage = [this] {
        if (!PlayOn("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 1")) return false;
        if (!PlayOn("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 1")) return false;
        StartRoutine("LopovUlaz");
        if (!PlayOn("Sef", "Sef Animacija 1")) return false;
        if (!PlayOn("Crveni Alarm telo", "New State")) return false;
        if (!PlayOn("IntroOSTATAK_2", "Svetlo GP scena  1")) return false;
        if (!PlayOn("IntroOSTATAK_21", "Svetlo GP scena Spotlight 1")) return false;
        for (const auto* meter :
             {&jellyPunjenje, &collectPunjenje, &poeniPunjenje, &bringDownPunjenje, &rocketPunjenje})
            if (*meter && (*meter)->activeInHierarchy() && !PlayOn(*meter, "New State")) return false;
        return true;
    };
    if (!stage()) engine::Log::Line("Door error");
}

void InGameManager::zatvoriVrata() {
    if (!PlayOn("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 2") ||
        !PlayOn("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 2"))
        engine::Log::Line("zatvoriVrata: a stage door is missing");
}

engine::Routine InGameManager::LopovUlaz() {
    co_await engine::NextFrame{};
    if (Lopov) Lopov->SetActive(true);
    SoundManager::PlaySound("soundLopovPada");
}
