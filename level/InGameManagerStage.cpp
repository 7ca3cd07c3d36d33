// The stage around the board: the doors, the safe, the alarm and the lights open as play starts
// and the Lopov figure drops in; the doors close on a win. On the next-level path the transition
// curtain opens over the new level and the goal popup comes up.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"

void InGameManager::Intro2Wait() {
    LevelScreens::PlayState("Intro2(Clone)", "Intro izlaz");
    // A first play of the tutorial levels is guided by the tutorial instead.
    if (!FirstPlay(6)) SetInfo();
}

void InGameManager::otvoriVrata() {
    // Each step needs its object; the first one missing ends the opening, the steps before stay done.
    const auto stage = [this] {
        if (!LevelScreens::PlayState("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 1")) return false;
        if (!LevelScreens::PlayState("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 1")) return false;
        StartRoutine("LopovUlaz");
        if (!LevelScreens::PlayState("Sef", "Sef Animacija 1")) return false;
        if (!LevelScreens::PlayState("Crveni Alarm telo", "New State")) return false;
        if (!LevelScreens::PlayState("IntroOSTATAK_2", "Svetlo GP scena  1")) return false;
        if (!LevelScreens::PlayState("IntroOSTATAK_21", "Svetlo GP scena Spotlight 1")) return false;
        for (const auto* meter :
             {&jellyPunjenje, &collectPunjenje, &poeniPunjenje, &bringDownPunjenje, &rocketPunjenje})
            if (*meter && (*meter)->activeInHierarchy() && !LevelScreens::PlayState(meter->get(), "New State"))
                return false;
        return true;
    };
    if (!stage()) engine::Log::Line("Door error");
}

void InGameManager::zatvoriVrata() {
    if (!LevelScreens::PlayState("Zidna-Vrata Desna", "Zidna Vrata GP sc desna 2") ||
        !LevelScreens::PlayState("Zidna-Vrata Leva", "Zidna Vrata GP sc leva 2"))
        engine::Log::Line("zatvoriVrata: a stage door is missing");
}

engine::Routine InGameManager::LopovUlaz() {
    co_await engine::NextFrame{};
    if (Lopov) Lopov->SetActive(true);
    SoundManager::PlaySound("soundLopovPada");
}
