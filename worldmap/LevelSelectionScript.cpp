/*
 * Ties the map controller to the engine and answers its basic lookups. Registration and the type
 * description expose methods and fields by name, and the engine's set-up call is passed on to
 * SetUpMap. The lookups are static and keep no state: they read the threshold table, the saved
 * settings, the scene or a name given to them. Bad numbers and names give fixed fallback values,
 * so callers have to know what each fallback means.
 */
#include "worldmap/LevelSelectionScript.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextParse.h"

GEMFALL_REGISTER_COMPONENT(LevelSelectionScript);

namespace {
// The index is the world number itself, so slot 0 only fills the gap: world 2 needs 20 stars and
// world 11 needs 370.
constexpr std::array<int, LevelSelectionScript::kWorlds + 1> kThresholds = {0,   0,   20,  50,  90,  130,
                                                                            170, 210, 250, 290, 330, 370};
}  // namespace

// Each quoted name stands apart from its member pointer, so renaming a member in C++ leaves the
// exposed name as it was.
void LevelSelectionScript::Describe(engine::TypeBuilder<LevelSelectionScript>& type) {
    type.Method("LoadStars", &LevelSelectionScript::LoadStars)
        .Method("OtkljucajSvet", &LevelSelectionScript::OtkljucajSvet)
        .Method("OtkljucajSvetReg", &LevelSelectionScript::OtkljucajSvetReg)
        .Method("OtkljucajSvetNow", &LevelSelectionScript::OtkljucajSvetNow)
        .Method("OtkljucajZvezde", &LevelSelectionScript::OtkljucajZvezde)
        .Method("odbaci", &LevelSelectionScript::odbaci)
        .Method("SnapToWorld", &LevelSelectionScript::SnapToWorld)
        .Method("SnapToWorldButton", &LevelSelectionScript::SnapToWorldButton)
        .Method("MoveToNext", &LevelSelectionScript::MoveToNext)
        .Method("LoadingAnimacijaIzlaz", &LevelSelectionScript::LoadingAnimacijaIzlaz)
        .Method("LoadingAnimacijaPojavljivanje", &LevelSelectionScript::LoadingAnimacijaPojavljivanje)
        .Method("loadBack", &LevelSelectionScript::loadBack)
        .Field("pauzaIzmedjuLoadingaEnter", &LevelSelectionScript::pauzaIzmedjuLoadingaEnter)
        .Field("pauzaIzmedjuLoadingaExit", &LevelSelectionScript::pauzaIzmedjuLoadingaExit)
        .Field("loadingStuff", &LevelSelectionScript::loadingStuff)
        .Field("introUno", &LevelSelectionScript::introUno)
        .Field("promotionLink", &LevelSelectionScript::promotionLink)
        .Field("starsSprites", &LevelSelectionScript::starsSprites)
        .Field("tipoviIgara", &LevelSelectionScript::tipoviIgara)
        .Field("selectedIndicator", &LevelSelectionScript::selectedIndicator)
        .Field("notSelectedIndicator", &LevelSelectionScript::notSelectedIndicator)
        .Field("rightEdge", &LevelSelectionScript::rightEdge)
        .Field("leftEdge", &LevelSelectionScript::leftEdge);
    DescribePopups(type);
}

void LevelSelectionScript::SetUp() { SetUpMap(); }

// A number outside the worlds gives 0, the same as world 1, so a 0 does not show that the world
// exists.
int LevelSelectionScript::Threshold(int world) { return world >= 1 && world <= kWorlds ? kThresholds[world] : 0; }

int LevelSelectionScript::StoredStars(int world, int level) {
    const std::string key = ProgressKeys::StarKey(world, level);
    // A missing key means locked and a stored 0 means open, so presence is tested before the value
    // is read.
    if (!engine::PrefsStore::HasKey(key)) return -1;
    // The key exists here, so getting the default back marks a value that is not a number.
    const int stored = engine::PrefsStore::GetInt(key, INT_MIN);
    if (stored == INT_MIN) {
        engine::Log::Write("stars of ", key, " are not a number, read as 0");
        return 0;
    }
    // A stored 7 reads as 3 and a stored -1 as 0, which is open: only a missing key locks a level.
    const int stars = std::clamp(stored, 0, 3);
    if (stars != stored) engine::Log::Write("stars of ", key, " out of range: ", stored, ", read as ", stars);
    return stars;
}

engine::GameObject* LevelSelectionScript::Planet(int world) {
    return engine::GameObject::Find("Mapa Svetovi_" + std::to_string(world));
}

// Only the length of the prefix is used; its text is not compared. With length 13, "Mapa
// Svetovi_7" gives 7, while "Mapa Svetovi_12" gives -1 because 12 is past the last world.
int LevelSelectionScript::WorldFromName(std::string_view name, size_t prefixLength) {
    // A name with nothing after the prefix has no number, and a start beyond its end would make
    // substr throw.
    if (name.size() <= prefixLength) return -1;
    return engine::ParseInt(name.substr(prefixLength), 1, kWorlds).value_or(-1);
}
