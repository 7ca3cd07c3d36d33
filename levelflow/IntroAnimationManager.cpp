/*
 * Runs the transition curtain's set-up and its two animation events. SetUp makes the object
 * outlast scene loads and puts its renderers on a shared draw queue. After that the clips drive
 * it: one event plays a sound, the other either reloads the level scene or asks for the rate
 * prompt, using the static count brojac, which outlives the reload.
 */
#include "levelflow/IntroAnimationManager.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"

GEMFALL_REGISTER_COMPONENT(IntroAnimationManager);

void IntroAnimationManager::Describe(engine::TypeBuilder<IntroAnimationManager>& type) {
    type.Method("OdlaziAnim", &IntroAnimationManager::OdlaziAnim)
        .Method("funkOdlazi", &IntroAnimationManager::funkOdlazi);
}

void IntroAnimationManager::SetUp() {
    engine::KeepAcrossScenes(&gameObject());
    // A name holding "Intro2" is kept; other names become "Intro 1".
    if (gameObject().name().find("Intro2") == std::string::npos) gameObject().SetName("Intro 1");
    // The curtain's panels are its children; each draws above the scenes' objects.
    if (auto* own = GetComponent<engine::Renderer>()) own->material().renderQueue = kRenderQueue;
    for (int i = 0; i < transform().childCount(); ++i)
        if (auto* panel = transform().GetChild(i)->gameObject().GetComponent<engine::Renderer>())
            panel->material().renderQueue = kRenderQueue;
}

void IntroAnimationManager::OdlaziAnim() { SoundManager::PlaySound("soundIntroOdlazi"); }

void IntroAnimationManager::funkOdlazi() {
    // In scenes other than "GameScene" the event ends here and leaves brojac as it was.
    if (engine::SceneManager::ActiveSceneName() != "GameScene") return;
    // With no "Rate" key, counts 0 to 9 reload and leave brojac at 10, so the eleventh call falls
    // through to the prompt and restarts the count.
    if (brojac < kTransitionsBeforeRate || engine::PrefsStore::HasKey("Rate")) {
        ++brojac;
        // Set before the load so that the reloaded scene finds it.
        InGameManager::NextLevel = true;
        engine::SceneManager::LoadScene("GameScene");
        return;
    }
    if (auto* level = Extensions::Find<InGameManager>("_Root_")) level->ShowRatePrompt();
    brojac = 0;
}
