// The level's own screen buttons: the pause screen and the back key, the restart (in place, or the
// out-of-lives screen when no life is left), the ways out to the map and to the next level with
// what they hand over, the goal popup's play button and the music and sound switches.
#include <functional>
#include <string>
#include <string_view>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "level/MapHandOver.h"
#include "levelflow/LevelScreens.h"
#include "services/KestrovaCMS.h"
#include "services/LifeManager.h"

namespace {

using engine::GameObject;

constexpr std::string_view kPauseScreen = "Interfejs Gameplay_pauza";
constexpr std::string_view kPauseClip = "Izlazi Pauza gameplay";
constexpr std::string_view kWinScreen = "Interfejs Gameplay_Kraj win";
constexpr std::string_view kGoalScreen = "Interfejs Mapa_0";
constexpr std::string_view kOutOfLivesScreen = "Interfejs Gameplay_time";
constexpr const char* kEndButtons[] = {"ButtonRestart", "ButtonMenu", "ButtonNext", "ButtonNextStar"};

void Click() { SoundManager::PlaySound("soundClick"); }

void EnableChildCollider(std::string_view screen, std::string_view button, bool enabled) {
    Extensions::EnableCollider(Extensions::ChildOf(screen, button), enabled);
}

// The end buttons under a screen (the released button's parent) take no more presses.
void EndButtonsOff(const GameObject* screen) {
    if (!screen) return;
    for (const char* name : kEndButtons)
        if (engine::Transform* button = screen->transform().Find(name))
            Extensions::EnableCollider(&button->gameObject(), false);
}

// The screen a released button belongs to.
const GameObject* ScreenOf(const engine::Ref<GameObject>& button) {
    engine::Transform* parent = button ? button->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

// World 1, a level up to maxLevel, at tier 1: the first levels start no ad.
bool OpeningLevel(int maxLevel) {
    return InGameManager::LoadWorld == 1 && InGameManager::LoadLevel <= maxLevel && InGameManager::startStars == 1;
}

// A switch of the level's music or sound, flipped to `on`: its sound and its button's face, and
// Varider cools off with both switches off or sings with only this one on.
void ShowSwitch(std::string_view button, bool on, bool otherOn, const std::string& onFace, const std::string& offFace) {
    SoundManager::PlaySound("soundSelotejp");
    if (auto* face = Extensions::Find<engine::SpriteRenderer>(button)) face->sprite = on ? onFace : offFace;
    if (!on && !otherOn) LevelScreens::PlayState("VARIDERp", "Varider kulira");
    if (on && !otherOn) LevelScreens::PlayState("VARIDERp", "Varider peva");
}

}  // namespace

void InGameManager::ButtonPause() { TogglePause(true); }

void InGameManager::BackKey() {
    if (!endOfGame)
        TogglePause(false);
    else if (animiranjeDoKraja)
        BackOnEndScreen();
}

void InGameManager::TogglePause(bool byButton) {
    const auto pauseButtons = [] {
        EnableChildCollider(kPauseScreen, "ButtonRestart", true);
        EnableChildCollider(kPauseScreen, "ButtonMenu", true);
    };
    if (byButton) {
        pauseButtons();
        Click();
    }
    if (paused) {
        MapHandOver::onPauseExit = false;
        // The player can move only once the board is at rest; a resume mid-cascade leaves that to the end of move.
        if (BoardAtRest() && !checkForMoves) potezDozvoljen = true;
        paused = false;
        LevelScreens::Hide(kPauseScreen, kPauseClip);
        return;
    }
    if (!byButton) pauseButtons();
    if (!OpeningLevel(6)) StartAdLeaving("Pause");
    paused = true;
    // The back key pauses as the button does: no swap under the pause screen.
    potezDozvoljen = false;
    LevelScreens::Show(kPauseScreen, kPauseClip);
}

void InGameManager::ButtonCancel() {
    Click();
    paused = false;
    MapHandOver::onPauseExit = false;
    LevelScreens::Hide(kPauseScreen, kPauseClip);
}

void InGameManager::ButtonRestart() {
    if (listicZaPoteze) listicZaPoteze->Play("New State");
    firsClick = false;
    MapHandOver::onPauseExit = false;
    EndButtonsOff(ScreenOf(clickedOn));
    Click();
    if (win) {
        if (!restarting) RestartAfterWin();
    } else if (endOfGame || LifeManager::lifeLeft < 1) {
        RestartAfterEnd();
    } else if (!restarting) {
        RestartFromPause();
    }
}

void InGameManager::RestartAfterWin() {
    if (engine::Camera* view = engine::Camera::main();
        view && (engine::SystemInfo::systemMemorySize >= 651 || engine::Time::deltaTime > 0.037f))
        view->vignette = false;
    LevelScreens::Hide("Bonus marker", "Bonus marker izlazi");
    if (auto* backdrop = Extensions::Get<engine::SpriteRenderer>(pauzaHolder.get())) backdrop->enabled = true;
    StartRoutine("RestartBoard");
    LevelScreens::Hide(kWinScreen, LevelScreens::kScreenClip);
    if (!OpeningLevel(5)) StartAdLeaving("Level");
}

// After a fail (its life taken by "EndButton"), or with no life left at all.
void InGameManager::RestartAfterEnd() {
    if (LifeManager::lifeLeft < 1) {
        AwayFromFailVisual();
        EnterOutOfLives(endOfGame);
        return;
    }
    StartAdLeaving("Level");
    if (auto* backdrop = Extensions::Get<engine::SpriteRenderer>(pauzaHolder.get())) backdrop->enabled = true;
    if (!restarting) StartRoutine("RestartBoard");
    LevelScreens::PlayMusicOfLevel();
    LevelScreens::Hide(LevelScreens::kFailScreen, LevelScreens::kScreenClip);
    Invoke("MoveMalog", 0.6f);
    AwayFromFailVisual();
}

// A restart of a running level costs its life; the last one leads to the out-of-lives screen.
void InGameManager::RestartFromPause() {
    const bool lastLife = LifeManager::lifeLeft == 1;
    if (lastLife) {
        LevelScreens::PlayClip("padasrcenovo");
        LevelScreens::PlayParticles("Srce otpada partikl");
    }
    LifeManager::ReduceLifeOfKept();
    if (lastLife) {
        EnterOutOfLives(false);
        return;
    }
    paused = false;
    StartRoutine("RestartBoard");
    LevelScreens::Hide(kPauseScreen, kPauseClip);
    LevelScreens::PlayClip("padasrcenovo");
    LevelScreens::PlayParticles("Srce otpada partikl");
}

void InGameManager::EnterOutOfLives(bool levelEnded) {
    if (levelEnded) {
        LevelScreens::Hide(LevelScreens::kFailScreen, LevelScreens::kScreenClip);
        Invoke("MoveMalog", 0.6f);
    } else {
        LevelScreens::Hide(kPauseScreen, kPauseClip);
        paused = false;
    }
    LevelScreens::Show(kOutOfLivesScreen, LevelScreens::kScreenClip);
    outOfLives = true;
}

void InGameManager::ButtonMenu() {
    LeaveForMap(ScreenOf(clickedOn), [this] {
        if (win || endOfGame) return;
        // Leaving a running level costs its life.
        MapHandOver::onPauseExit = true;
        LifeManager::ReduceLifeOfKept();
        LevelScreens::Hide(kPauseScreen, kPauseClip);
    });
    Extensions::EnableCollider(clickedOn.get(), false);
}

void InGameManager::RaiseThreeStarKey() {
    const std::string key = ProgressKeys::ThreeStarKey(LoadWorld);
    if (engine::PrefsStore::GetInt(key, 0) < 2) engine::PrefsStore::SetInt(key, 2);
    engine::PrefsStore::Save();
}

void InGameManager::BackOnEndScreen() {
    const std::string_view screen = win ? kWinScreen : LevelScreens::kFailScreen;
    LeaveForMap(GameObject::Find(screen), [this] {
        // Leaving while the continue offer waits refuses it: the level's life goes as "EndButton" takes it.
        if (win || !continueOfferOpen) return;
        continueOfferOpen = false;
        LifeManager::ReduceLifeOfKept();
    });
    EnableChildCollider(screen, "ButtonMenu", false);
}

void InGameManager::LeaveForMap(const GameObject* screen, const std::function<void()>& leavingCost) {
    EndButtonsOff(screen);
    startStars = -1;
    NextLevel = false;
    Click();
    if (win && LoadLevel == ProgressKeys::kLevelsPerWorld) RaiseThreeStarKey();
    leavingCost();
    paused = false;
    MapHandOver::loadSvetUcitavanje = LoadWorld;
    GoToMap();
}

void InGameManager::ButtonNextStar() {
    Click();
    EndButtonsOff(ScreenOf(clickedOn));
    paused = false;
    MapHandOver::onPauseExit = true;
    startStars = -1;
    potezDozvoljen = false;
    CloseIntroCurtain();
    StartAdLeaving("Level");
}

void InGameManager::ButtonNext() {
    EndButtonsOff(ScreenOf(clickedOn));
    Click();
    if (LoadLevel < ProgressKeys::kLevelsPerWorld) {
        ++LoadLevel;
        paused = false;
        potezDozvoljen = false;
        CloseIntroCurtain();
    } else {
        // The key already at 2 or more leaves the world the map opens as it was.
        if (engine::PrefsStore::GetInt(ProgressKeys::ThreeStarKey(LoadWorld), 0) < 2) {
            MapHandOver::loadSvetUcitavanje = LoadWorld;
            RaiseThreeStarKey();
        }
        GoToMap();
    }
    if (!(LoadWorld == 1 && LoadLevel <= 6 && startStars <= 1)) StartAdLeaving("Level");
    startStars = -1;
}

void InGameManager::ButtonPlay() {
    Click();
    firsClick = false;
    waitForNext = false;
    LevelScreens::Hide(kGoalScreen, LevelScreens::kScreenClip);
}

void InGameManager::ButtonMusic() {
    SoundManager::musicOn = !SoundManager::musicOn;
    ShowSwitch("ButtonMusic", SoundManager::musicOn, SoundManager::soundOn, musicOnSprite, musicOffSprite);
    if (SoundManager::musicOn) {
        MusicLooper();
    } else {
        SoundManager::StopMusic("musicGame1");
        SoundManager::StopMusic("musicGame2");
    }
}

void InGameManager::ButtonSound() {
    SoundManager::soundOn = !SoundManager::soundOn;
    ShowSwitch("ButtonSound", SoundManager::soundOn, SoundManager::musicOn, soundOnSprite, soundOffSprite);
}

void InGameManager::StartAdLeaving(const std::string& action) {
    KestrovaCMS::Action(action);
    MapHandOver::onPauseExit = true;
}

// The transition curtain closes; its end loads the level scene again for the next play.
void InGameManager::CloseIntroCurtain() {
    leavingLevel = true;
    SoundManager::PlaySound("soundIntroOdlazi");
    LevelScreens::PlayState("Intro2(Clone)", "Intro Prelaz");
}

void InGameManager::GoToMap() {
    leavingLevel = true;
    StartRoutine("LoadingAnimacijaPojavljivanje", 1);
}
