#include "worldmap/LevelSelectionScript.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"

GEMFALL_REGISTER_COMPONENT(LevelSelectionScript);

namespace {
constexpr std::array<int, LevelSelectionScript::kWorlds + 1> kThresholds = {0,   0,   20,  50,  90,  130,
                                                                            170, 210, 250, 290, 330, 370};
}  // namespace

void LevelSelectionScript::Describe(engine::TypeBuilder<LevelSelectionScript>& type) {
    type.Method("LoadStars", &LevelSelectionScript::LoadStars)
        .Method("LoadingAnimacijaIzlaz", &LevelSelectionScript::LoadingAnimacijaIzlaz)
        .Method("LoadingAnimacijaPojavljivanje", &LevelSelectionScript::LoadingAnimacijaPojavljivanje)
        .Method("loadBack", &LevelSelectionScript::loadBack)
        .Field("pauzaIzmedjuLoadingaEnter", &LevelSelectionScript::pauzaIzmedjuLoadingaEnter)
        .Field("pauzaIzmedjuLoadingaExit", &LevelSelectionScript::pauzaIzmedjuLoadingaExit)
        .Field("loadingStuff", &LevelSelectionScript::loadingStuff)
        .Field("introUno", &LevelSelectionScript::introUno);
    DescribePopups(type);
}

void LevelSelectionScript::SetUp() { SetUpMap(); }

int LevelSelectionScript::Threshold(int world) { return world >= 1 && world <= kWorlds ? kThresholds[world] : 0; }

std::string LevelSelectionScript::StarKey(int world, int level) {
    return "world" + std::to_string(world) + "star" + std::to_string(level);
}

std::string LevelSelectionScript::WorldKey(int world, std::string_view suffix) {
    return "world" + std::to_string(world) + std::string(suffix);
}

int LevelSelectionScript::StoredStars(int world, int level) {
    const std::string key = StarKey(world, level);
    if (!engine::PrefsStore::HasKey(key)) return -1;
    const int stored = engine::PrefsStore::GetInt(key, INT_MIN);
    if (stored == INT_MIN) {
        engine::Log::Write("stars of ", key, " are not a number, read as 0");
        return 0;
    }
    const int stars = std::clamp(stored, 0, 3);
    if (stars != stored) engine::Log::Write("stars of ", key, " out of range: ", stored, ", read as ", stars);
    return stars;
}

engine::GameObject* LevelSelectionScript::Planet(int world) {
    return engine::GameObject::Find("Mapa Svetovi_" + std::to_string(world));
}
