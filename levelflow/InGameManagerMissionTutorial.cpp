// The one-time tutorials of a new kind of goal or piece: a panel over the darkened board that
// stays until the player lets go of the screen. Each kind's saved key keeps it to once.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Routine.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "level/InGameManager.h"

namespace {

// The panel's text of a kind; none for the jumper, whose panel keeps what it last showed.
const std::string* KindText(int kind) {
    switch (kind) {
        case 1: return &LanguageManager::collectStuffText;
        case 2: return &LanguageManager::stopRocketText;
        case 3: return &LanguageManager::balanceTutorialText;
        case 4: return &LanguageManager::digTutText;
        default: return nullptr;
    }
}

}  // namespace

void InGameManager::TutorialHandler2(const std::string& label) {
    engine::Log::Write("TutorialHandler2 ", label);
    StartRoutine("TutorijalMethod2");
}

void InGameManager::JumperTutorial() {
    if (engine::PrefsStore::HasKey("tutorijalJump")) return;
    tutorijalNededOverride = 5;
    engine::PrefsStore::SetInt("tutorijalJump", 1);
    TutorialHandler2("jump");
}

engine::Routine InGameManager::TutorijalMethod2() {
    engine::Log::Line("11212121");
    engine::Log::Line("11212121");
    while (waitForNext) {
        engine::Log::Line("Loop");
        co_await engine::NextFrame{};
        co_await engine::Seconds{0.2f};
    }
    tutorijalActive = true;
    if (tutorijalHolder) tutorijalHolder->SetActive(true);
    // A scripted tutorial earlier in this load put its overlay away.
    if (engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder")) overlay->SetActive(true);
    engine::Log::Line("AdjustFontSize");
    ShowTutorialText(KindText(tutorijalNededOverride));
    for (int tile : {2, 3, 4, 6}) {
        ShowTile(tile, true);
        EnableTileCollider(tile, true);
    }
    SetOverlayAlpha(0);
    engine::Log::Line("tutorialMaterijal.color");
    co_await engine::Seconds{1.3f};

    PlayTutorialClip("Tutorial tekst", "Tutorijal2");
    engine::Log::Line("11212121");
    while (FadeStep(kTutorialFadeIn, kTutorialShownAlpha)) co_await engine::EndOfFrame{};
    while (!Input::GetMouseButtonUp(0)) co_await engine::NextFrame{};
    PlayTutorialClip("Tutorial tekst", "Tutorijal odlazi 2");
    while (FadeStep(kTutorialFadeOut, 0)) co_await engine::EndOfFrame{};
    if (engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder")) overlay->SetActive(false);
    tutorijalActive = false;
    engine::Log::Line("11212121");
}
