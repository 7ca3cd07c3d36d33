// Planets: tapping one, entering and leaving its world, and buying a locked one for coins.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "levelflow/LevelScreens.h"
#include "platform/HostActivity.h"
#include "services/AnalyticsManager.h"
#include "services/CoinManager.h"
#include "services/ServerManager.h"
#include "worldmap/LevelSelectionScript.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {
// Index where the number starts: "Mapa Svetovi_3" leaves "3".
constexpr size_t kPlanetPrefixLength = 13;  // "Mapa Svetovi_"
constexpr size_t kBuyPrefixLength = 9;      // "otkljucaj"

// An untinted sprite marks an open planet. The comparison is exact, so a slight tint, or a planet
// without a sprite renderer, counts as locked.
bool IsWhite(const GameObject& planet) {
    auto* sprite = planet.GetComponent<engine::SpriteRenderer>();
    return sprite && sprite->color == engine::Color{1, 1, 1, 1};
}
}  // namespace

void LevelSelectionScript::DestroyUpgradeDecoration() {
    if (GameObject* decoration = GameObject::Find("nivoZvezda")) engine::Destroy(decoration);
}

void LevelSelectionScript::PlanetTapped(GameObject& planet) {
    // This planet has no world to enter; it opens a link, and it is tested before the lock so that
    // its tint does not matter.
    if (planet.name() == "Mapa Svetovi_12") {
        HostActivity::Current().OpenLink(promotionLink);
        return;
    }
    if (!IsWhite(planet)) {
        // A locked planet bounces and shows the hint how to open it.
        LevelScreens::PlayClipOn(&planet, "Planet klik");
        LevelScreens::PlayClipOn("dodaci novi_4", "");
        // Lets the next press resume the hint in FrameStep, provided aktivanNastavi is set as
        // well.
        nastavi2 = true;
        return;
    }
    DestroyUpgradeDecoration();
    // From inside a world a tap on a planet steps out and does not enter the tapped one; that
    // takes a second tap.
    if (InsideWorld)
        LeaveByPlanet();
    else
        EnterWorld(planet);
}

// The name is read before anything changes, so a bad one leaves the map as it was. What is
// switched here (collider, numberOfWorld, selectedWorld, InsideWorld, saucer) is undone in
// LeaveWorldSteps; keep the two in step.
void LevelSelectionScript::EnterWorld(GameObject& planet) {
    const int world = WorldFromName(planet.name(), kPlanetPrefixLength);
    if (world < 0) {
        engine::Log::Write("map: no world in planet name \"", planet.name(), "\"");
        return;
    }
    engine::Log::Write("map: entering world ", world);
    // The buttons get their stars and icons before the strip's appearing clip starts.
    FillLevelButtons(world);
    SoundManager::PlaySound("soundClickPlanet");
    LevelScreens::PlayClipOn("ButtonBack", "buttonBackEnters");
    // The entered planet takes no taps while its world is open. selectedWorld remembers it so that
    // leaving can turn the collider on again.
    Extensions::EnableCollider(&planet, false);
    LevelScreens::PlayClipOn(NivoiHolder.get(), "PojavljivanjeNivoa");
    numberOfWorld = world;
    selectedWorld = &planet;
    InsideWorld = true;
    LevelScreens::PlayClipOn("Texture Mapa pozadina monitor", "Monitor odlazi");
    LevelScreens::Stop(&planet);
    LevelScreens::PlayClipOn(&planet, "Svet kliknut");
    LevelScreens::PlayClipOn("Mapa leteci tanjir2", "Leteci tanjir mapa warp");
    LevelScreens::PlayClipOn(&gameObject(), "Mapa Worp kamera");
    LevelScreens::PlayState("WARP", "WARP pozadina");
    if (auto* saucer = Extensions::SpriteRenderer(leteciTanjir.get())) saucer->enabled = false;
}

void LevelSelectionScript::LeaveWorld() { LeaveWorldSteps(false); }

// Tapping another planet from inside a world steps out the same way, and the planet that was
// entered takes taps again, or its world could never be entered again.
void LevelSelectionScript::LeaveByPlanet() { LeaveWorldSteps(true); }

// Both ways out reset the same state. They differ in when the back button's clip is played and in
// which saucer object plays the return clip.
void LevelSelectionScript::LeaveWorldSteps(bool byPlanet) {
    if (byPlanet) LevelScreens::PlayClipOn("ButtonBack", "buttonBackEnters", -1, 1);
    LevelScreens::Stop(NivoiHolder.get());
    if (!byPlanet) LevelScreens::PlayClipOn("ButtonBack", "buttonBackEnters", -1, 1);
    LevelScreens::PlayClipOn("Texture Mapa pozadina monitor", "Monitor odlazi", -1, 1);
    // Puts the strip back at its rest position, so the next world does not open where this one was
    // scrolled to.
    if (NivoiHolder) NivoiHolder->transform().localPosition = kLevelStripRest;
    InsideWorld = false;
    if (selectedWorld) {
        Extensions::EnableCollider(selectedWorld.get(), true);
        LevelScreens::Stop(selectedWorld.get());
        LevelScreens::PlayClipOn(selectedWorld.get(), "Svet se vraca");
    }
    // -1 makes OpenLevelPanel refuse until a world is entered again. selectedWorld is cleared
    // after its collider and clips have been dealt with.
    numberOfWorld = -1;
    selectedWorld = nullptr;
    if (byPlanet)
        LevelScreens::PlayClipOn(leteciTanjir.get(), "Leteci tanjir mapa warp nazad");
    else
        LevelScreens::PlayClipOn("Mapa leteci tanjir2", "Leteci tanjir mapa warp nazad");
    LevelScreens::PlayClipOn(&gameObject(), "Mapa Worp kamera nazad");
    if (auto* saucer = Extensions::SpriteRenderer(leteciTanjir.get())) saucer->enabled = true;
    LevelScreens::PlayState("WARP", "Warp pozadina nazad");
    // A re-entry hid the arrows; out of the world they step between planets again.
    Extensions::ShowButton("ButtonLeft", true);
    Extensions::ShowButton("ButtonRight", true);
}

void LevelSelectionScript::BuyPlanet(const std::string& buttonName) {
    // The world is read and checked before any coin is taken.
    const int world = WorldFromName(buttonName, kBuyPrefixLength);
    // World 1 is not for sale, and a name without a readable world gives a negative number, so one
    // test covers both.
    if (world < 2) {
        engine::Log::Write("map: no world to buy in \"", buttonName, "\"");
        return;
    }
    // Either key is enough, whatever its value. Without this check a second tap would charge for
    // the same planet again.
    if (PrefsStore::HasKey(ProgressKeys::WorldKey(world, "Unlocked")) ||
        PrefsStore::HasKey("SvetOtkljucan" + std::to_string(world))) {
        engine::Log::Write("map: world ", world, " is open already, nothing bought");
        return;
    }
    // When the coins do not suffice, the coin shop opens and no unlock key is written.
    if (!CoinManager::ReduceCoins(kPlanetPrice)) {
        engine::Log::Write("map: ", kPlanetPrice, " coins needed for world ", world, ", the shop opens");
        OpenCoinShop();
        return;
    }
    AnalyticsManager::PlanetBuy(world);
    PrefsStore::SetInt("SvetOtkljucan" + std::to_string(world), 2);
    PrefsStore::Save();
    PrefsStore::SetInt(ProgressKeys::WorldKey(world, "Unlocked"), 3);
    // A missing entry reads as -1. Raising it to 0 opens the world's first level, since
    // FillLevelButtons shows 0 stars as an open button; progress that is already stored is kept.
    if (PrefsStore::GetInt(ProgressKeys::StarKey(world, 1), -1) < 0) {
        PrefsStore::SetInt(ProgressKeys::StarKey(world, 1), 0);
        engine::Log::Write("dodajjjjjj");
        if (ServerManager::activeObject) ServerManager::activeObject->SetProgress(world, 1, 0, 0);
        PrefsStore::Save();
    }
    // Blocks the map's taps and drags in FrameStep during the unlock. LoadStars comes after the
    // preference writes, so the new first level is there for it to read before the routine starts.
    animiranjeOtkljucavanja = world;
    LoadStars();
    StartRoutine("OtkljucajSvetReg", world);
}
