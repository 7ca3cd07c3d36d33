// The map's curtains: the loading curtain opened on the way in from a level and closed before a
// level is loaded, the start scene's curtain opened over the map, and the way back to the start.
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "frontend/Extensions.h"
#include "frontend/KeptOverlays.h"
#include "frontend/StartScreenScript.h"
#include "levelflow/LoadingCurtain.h"
#include "worldmap/LevelSelectionScript.h"

std::string LevelSelectionScript::PreviousSceneName() {
    std::string previous = StartScreenScript::previousLevel;
    StartScreenScript::previousLevel = engine::SceneManager::ActiveSceneName();
    return previous;
}

void LevelSelectionScript::SetUpCurtains() {
    const engine::Camera* view = engine::Camera::main();
    if (!engine::GameObject::Find(LoadingCurtain::kTilesName)) {
        // A new curtain starts open.
        const engine::Vector3 at = view ? view->transform().position() : engine::Vector3{};
        if (engine::GameObject* curtain = loadingStuff.empty() ? nullptr : engine::Instantiate(loadingStuff, at))
            curtain->SetName(LoadingCurtain::kObjectName);
    } else if (oldPrev == "GameScene") {
        StartRoutine("LoadingAnimacijaIzlaz");
    }
    // The curtain's camera draws the screens' layer (the curtain and the popups) and takes the map's
    // taps first: whatever scene left it, it looks as this scene's camera does.
    if (view) KeptOverlays::LookLike(*view);
    if (engine::GameObject* curtain = engine::GameObject::Find("Intro 1")) {
        if (auto* animator = curtain->GetComponent<engine::Animator>()) animator->Play("Intro izlaz");
    } else if (!introUno.empty()) {
        engine::Instantiate(introUno);
    }
}

engine::Routine LevelSelectionScript::LoadingAnimacijaIzlaz() {
    LoadingActive = true;
    return LoadingCurtain::Opening(0.5f, [this] { LoadingActive = false; });
}

engine::Routine LevelSelectionScript::LoadingAnimacijaPojavljivanje() {
    LoadingActive = true;
    return LoadingCurtain::Closing(pauzaIzmedjuLoadingaEnter, "GameScene");
}

void LevelSelectionScript::loadBack() { engine::SceneManager::LoadScene(0); }
