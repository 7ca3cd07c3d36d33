// The map's set-up: the hand-over from the scene before, texts, lives, the tally and the planets.
#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "worldmap/LevelSelectionScript.h"

namespace {
using engine::PrefsStore;

void FitText(const char* objectName, const std::string& text, bool rowSplit) {
    auto* mesh = Extensions::Find<engine::TextMesh>(objectName);
    if (!mesh) return;
    mesh->text = text;
    TextMeshExtensions::AdjustFontSize(mesh, rowSplit, LanguageManager::chosenLanguage != "_jp", true, false);
}
}  // namespace

void LevelSelectionScript::SetUpMap() {
    const std::string previous = PreviousSceneName();
    if (previous == "GameScene" && !onPauseExit) StartBackAction();
    onPauseExit = false;

    for (int world = 2; world <= kWorlds; ++world) {
        engine::GameObject* planet = Planet(world);
        engine::Transform* lock = planet ? planet->transform().Find("1Mapa zakljucana planeta") : nullptr;
        MapaSvetovi[world - 1] = lock ? &lock->gameObject() : nullptr;
        if (PrefsStore::HasKey(WorldKey(world, "Unlocked")))
            PrefsStore::SetInt("SvetOtkljucan" + std::to_string(world), 1);
        if (PrefsStore::HasKey("SvetOtkljucan" + std::to_string(world))) Dozvoljeno[world - 1] = true;
    }
    aktivanNastavi = false;
    InGameManager::levelInRow = 0;

    SetMapTexts();
    oldPrev = previous;
    MakeLifeManager();

    PrefsStore::Save();
    if (!PrefsStore::HasKey(StarKey(1, 1))) {
        PrefsStore::SetInt(StarKey(1, 1), 0);
        PrefsStore::Save();
    }
    CountStars();
    if (oldPrev == "Intro") OpenWorldsOnArrival();
    ShowCounters();
    OpenWorlds();
    LoadStars();
    SetUpCurtains();

    worldsHolder = engine::GameObject::Find("Svetovi");
}

void LevelSelectionScript::SetMapTexts() {
    FitText("PousedLife", LanguageManager::outOfLivesText, true);
    FitText("RestartLife", LanguageManager::nextLifeText, true);
    FitText("moreAppsText", LanguageManager::moreAppsText, false);
    FitText("zakljucanText", LanguageManager::lockedPlanetText, true);
    FitText("josZvezdiceText", LanguageManager::moreStarsText, true);
    for (int world = 2; world <= kWorlds; ++world)
        FitText(("coinNeeded" + std::to_string(world)).c_str(), LanguageManager::buyText, false);
    FitText("getLifeText", LanguageManager::getLifeText, false);
    FitText("NoTnxText", LanguageManager::notHvalaText, false);
    FitText("WatchVideoText", LanguageManager::watchVideoText, false);
    FitText("WatchVideoLongText", LanguageManager::watchVideoLongText, true);
}

void LevelSelectionScript::MakeLifeManager() {
    engine::GameObject* lives = engine::GameObject::Find("LifeManager");
    if (!lives) lives = engine::Instantiate("LifeManagerAndroid");
    // Over the planets, under the star total.
    if (lives) lives->transform().localPosition = engine::Vector3{0, 4.522085f, 0};
}

void LevelSelectionScript::OpenWorldsOnArrival() {
    RecordOpenWorlds();
    for (int world = 1; world <= kWorlds; ++world)
        if (totalStarsOfWorld[world - 1] >= kLevelsPerWorld)
            PrefsStore::SetInt(WorldKey(world, "UnlockedMoreStars"), 3);
}

void LevelSelectionScript::OpenWorlds() {
    for (int world = 2; world <= kWorlds; ++world) {
        if (totalStars < Threshold(world) && !Dozvoljeno[world - 1]) continue;
        const int upgrading = loadSvetUcitavanje;
        const bool upgradeDue = PrefsStore::GetInt(WorldKey(upgrading, "UnlockedMoreStars"), 0) == 2;
        if (PrefsStore::HasKey(WorldKey(world, "Unlocked"))) {
            if (world >= 3 && !PrefsStore::HasKey(WorldKey(world, "UnlockedAnim")) &&
                PrefsStore::GetInt(StarKey(world, 1), 0) < 1) {
                skipDeactive[world - 1] = true;
                animiranjeOtkljucavanja = world;
                OtkljucajSvet(world);
            }
            LightPlanet(world);
        } else if (!upgradeDue) {
            PrefsStore::SetInt(WorldKey(world, "Unlocked"), 2);
            if (!PrefsStore::HasKey(StarKey(world, 1))) PrefsStore::SetInt(StarKey(world, 1), 0);
            if (world >= 3) loadSvetUcitavanje = -1;
            animiranjeOtkljucavanja = world;
            OtkljucajSvet(world);
        }
    }
}
