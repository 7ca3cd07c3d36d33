// The three-star upgrade of the world just finished, then the worlds it opens in a chain.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "levelflow/LevelScreens.h"
#include "worldmap/LevelSelectionScript.h"

namespace {
using engine::PrefsStore;

// World 2 follows world 1 whatever the star total; later worlds need their direct predecessor to
// be the last one opened and their own threshold met. A world that already has its UnlockedAnim
// key is refused.
bool ChainOpens(int world, int lastOpened, int totalStars) {
    if (PrefsStore::HasKey(ProgressKeys::WorldKey(world, "UnlockedAnim"))) return false;
    if (world == 2) return lastOpened == 1;
    return lastOpened == world - 1 && totalStars >= LevelSelectionScript::Threshold(world);
}
}  // namespace

engine::Routine LevelSelectionScript::OtkljucajZvezde() {
    const int world = loadSvetUcitavanje;
    if (world < 1 || world > kWorlds) {
        animiranjeOtkljucavanja = -1;
        co_return;
    }
    MarkSlot(0, world - 1);
    // The holder shifts 6 units left per world: world 1 sits at x = 0, world 3 at -12.
    if (worldsHolder) worldsHolder->transform().localPosition = engine::Vector3{6.0f - 6.0f * world, 0, 0};
    // currentWorld counts from 0, numberOfWorld from 1.
    currentWorld = world - 1;
    numberOfWorld = world;
    co_await engine::Seconds{2};

    // The decoration may be gone already: a snap destroys it, and the scene need not hold it.
    if (engine::GameObject* decoration = engine::GameObject::Find("nivoZvezda")) {
        decoration->transform().Translate(engine::Vector3{-50, 0, 0});
        if (worldsHolder) decoration->transform().SetParent(&worldsHolder->transform());
        LevelScreens::PlayClipOn(decoration, "");
    } else {
        engine::Log::Write("three-star upgrade of world ", world, ": no \"nivoZvezda\" to show");
    }
    nastavi1 = true;
    LevelScreens::PlayClipOn("dodaci novi_5", "");
    engine::GameObject* counter = engine::GameObject::Find("skupljeneZvezde" + std::to_string(world));
    LevelScreens::PlayClipOn(counter, "");
    if (auto* text = Extensions::TextMesh(counter)) {
        // Keeps what stands before the slash, so "43/57" becomes "43/60"; with no slash the whole
        // text is kept and "/60" is appended.
        const std::string won = text->text.substr(0, text->text.find('/')) + "/60";
        text->text = won;
        if (counter->transform().childCount() > 0)
            if (auto* shadow = Extensions::TextMesh(counter->transform().GetChild(0))) shadow->text = won;
    }
    co_await engine::Seconds{0.5f};

    // Ascending order matters: opening a world stores it in animiranjeOtkljucavanja, which lets
    // the next pass qualify. Entering with 1 opens world 2, then world 3 if totalStars reaches
    // Threshold(3).
    for (int next = 2; next <= kWorlds; ++next) {
        if (!ChainOpens(next, animiranjeOtkljucavanja, totalStars)) continue;
        // Written only when absent, so stars already stored for that level survive.
        if (!PrefsStore::HasKey(ProgressKeys::StarKey(next, 1))) PrefsStore::SetInt(ProgressKeys::StarKey(next, 1), 0);
        PrefsStore::SetInt(ProgressKeys::WorldKey(next, "Unlocked"), 2);
        // Saved before waiting on OtkljucajSvet, so the unlock is kept if that routine is cut
        // short.
        PrefsStore::Save();
        animiranjeOtkljucavanja = next;
        co_await StartRoutine("OtkljucajSvet", next);
    }
    LoadStars();
    if (toUnlock.empty()) animiranjeOtkljucavanja = -1;
}

// With -1, ChainOpens refuses every world from 2 up.
void LevelSelectionScript::odbaci() { animiranjeOtkljucavanja = -1; }
