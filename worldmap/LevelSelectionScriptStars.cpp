// The star tally of all worlds, the open worlds and the counters.
#include <string>

#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/TextMeshExtensions.h"
#include "worldmap/LevelSelectionScript.h"

namespace {
using engine::PrefsStore;

// Writes 0 only where the key is missing; writing it every time would wipe the stars already
// earned on that level.
void OpenFirstLevel(int world) {
    const std::string key = ProgressKeys::StarKey(world, 1);
    if (!PrefsStore::HasKey(key)) PrefsStore::SetInt(key, 0);
}

void ShowText(engine::TextMesh* text, const std::string& value) {
    if (text) text->text = value;
}
}  // namespace

// Counts everything afresh from the stored values, so it can be called repeatedly without adding
// anything twice.
void LevelSelectionScript::CountStars() {
    totalStarsOfWorld.fill(0);
    OpenFirstLevel(1);
    for (int world = 1; world <= kWorlds; ++world) {
        // An unlocked world without a first-level entry gets one here, before its levels are read.
        if (world >= 2 && PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked")) &&
            !PrefsStore::HasKey(ProgressKeys::StarKey(world, 1))) {
            PrefsStore::SetInt(ProgressKeys::StarKey(world, 1), 0);
            PrefsStore::Save();
        }
        for (int level = 1; level <= kLevelsPerWorld; ++level) {
            const int stars = StoredStars(world, level);
            starsWorld[world - 1][level - 1] = stars;
            // The stored value goes into starsWorld as it is, but only positive values count
            // towards the totals.
            if (stars > 0) totalStarsOfWorld[world - 1] += stars;
        }
    }
    totalStars = 0;
    for (int stars : totalStarsOfWorld) totalStars += stars;
}

void LevelSelectionScript::LightPlanet(int world) {
    engine::GameObject* planet = Planet(world);
    if (!planet) return;
    // With skipDeactive set the lock object stays visible, because the unlock animation still
    // needs it.
    if (!skipDeactive[world - 1] && MapaSvetovi[world - 1]) MapaSvetovi[world - 1]->SetActive(false);
    if (auto* sprite = planet->GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color{1, 1, 1, 1};
    Extensions::EnableCollider(planet, true);
    if (auto* shadow = Extensions::SpriteRenderer(planet->transform().Find("Senka za zvezdu"))) shadow->enabled = false;
    // Undoes the zero scale that OtkljucajSvetNow gives the counter, so the star count can be seen
    // again.
    if (engine::GameObject* counter = engine::GameObject::Find("skupljeneZvezde" + std::to_string(world)))
        counter->transform().localScale = engine::Vector3::one();
}

// Recounts, then lights, records and shows. The counters come last because they display both the
// totals and the three-star state settled just before.
void LevelSelectionScript::LoadStars() {
    CountStars();
    for (int world = 2; world <= kWorlds; ++world) {
        // Here both the stars and the "Unlocked" key are required. A world open only through
        // Dozvoljeno is passed over and gets its light from OpenWorlds.
        if (totalStars < Threshold(world) || !PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked"))) continue;
        LightPlanet(world);
        OpenFirstLevel(world);
    }
    RecordOpenWorlds();
    for (int world = 1; world <= kWorlds; ++world) {
        // A stored 2 is left alone: it marks an upgrade whose animation SetUpMap has still to
        // start, and a 3 written here would lose it.
        if (totalStarsOfWorld[world - 1] >= kLevelsPerWorld &&
            PrefsStore::GetInt(ProgressKeys::ThreeStarKey(world), 0) != 2)
            PrefsStore::SetInt(ProgressKeys::ThreeStarKey(world), 3);
    }
    ShowCounters();
}

void LevelSelectionScript::RecordOpenWorlds() {
    for (int world = 2; world <= kWorlds; ++world) {
        // A world counts as open by its stars or by its Dozvoljeno entry; one of the two is
        // enough.
        if (totalStars < Threshold(world) && !Dozvoljeno[world - 1]) continue;
        PrefsStore::SetInt(ProgressKeys::WorldKey(world, "Unlocked"), 2);
        if (!PrefsStore::HasKey(ProgressKeys::StarKey(world, 1))) {
            // Each run finds one more first level present, so this ends within ten runs.
            PrefsStore::SetInt(ProgressKeys::StarKey(world, 1), 0);
            // The key is written before this call because LoadStars comes back into this method;
            // without it the same world would be found missing again and the two would call each
            // other without end.
            LoadStars();
        }
    }
}

void LevelSelectionScript::ShowCounters() {
    if (auto* total = Extensions::Find<engine::TextMesh>("zvezdceUkupnoL")) {
        // The maximum is a fixed text, not worked out from kWorlds and kLevelsPerWorld, so a
        // change to those has to be made here too.
        total->text = std::to_string(totalStars) + "/660";
        TextMeshExtensions::Fit(*total, false);
    }
    for (int world = 1; world <= kWorlds; ++world) {
        engine::GameObject* counter = engine::GameObject::Find("skupljeneZvezde" + std::to_string(world));
        if (!counter) continue;
        // Only a stored 3 raises the maximum: 25 stars read "25/60" then, but "25/20" while the
        // upgrade is still at 2.
        const bool threeStars = PrefsStore::GetInt(ProgressKeys::ThreeStarKey(world), 0) == 3;
        const std::string text = std::to_string(totalStarsOfWorld[world - 1]) + (threeStars ? "/60" : "/20");
        ShowText(counter->GetComponent<engine::TextMesh>(), text);
        // A counter's first child, where there is one, repeats the same text and must be kept in
        // step with it.
        if (counter->transform().childCount() > 0)
            ShowText(Extensions::TextMesh(counter->transform().GetChild(0)), text);
    }
}
