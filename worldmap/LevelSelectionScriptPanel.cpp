// The level buttons of an entered world and the level panel that starts a level.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "services/LifeManager.h"
#include "worldmap/LevelSelectionScript.h"
#include "worldmap/MapClips.h"
#include "worldmap/MapLevelTable.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {
constexpr size_t kLevelPrefixLength = 4;  // "nivo"
const engine::Vector3 kGoalUnderName{0.00154f, 0.2255f, -0.2552f};
const engine::Vector3 kGoalAlone{0.00154f, 0.6f, -0.2552f};
const engine::Vector3 kGoalOnTop{0.00154f, 0.68f, -0.2552f};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Replaced(std::string text, std::string_view placeholder, const std::string& value) {
    for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size())
        text.replace(at, placeholder.size(), value);
    return text;
}

engine::TextMesh* PanelText(const char* name) { return Extensions::Find<engine::TextMesh>(name); }

// A second layer copies its first layer's text and size.
void SetLayered(const char* name, const char* secondName, const std::string& value) {
    engine::TextMesh* first = PanelText(name);
    if (!first) return;
    first->text = value;
    TextMeshExtensions::Fit(*first, true);
    TextMeshExtensions::CopyToShadow(*first, PanelText(secondName));
}

void ShowRenderer(const char* name, bool shown) {
    if (auto* text = PanelText(name)) text->enabled = shown;
    if (auto* sprite = Extensions::Find<engine::SpriteRenderer>(name)) sprite->enabled = shown;
}

void ShowMissionName(bool shown) {
    ShowRenderer("TypeOfGame", shown);
    ShowRenderer("TypeOfGame2", shown);
}

void PlaceGoal(const engine::Vector3& position) {
    if (GameObject* goal = GameObject::Find("Goal")) goal->transform().localPosition = position;
}

const std::string& MissionName(const std::string& key) {
    static const std::string kOther = "Score ";
    if (key == "ScoreInTurns" || key == "ScoreInTime") return LanguageManager::scoreText;
    if (key == "BringDownInTurns" || key == "BringDownInTime") return LanguageManager::saveText;
    if (key == "CollectInTurns" || key == "CollectInTime" || key == "RocketInTurns" || key == "RocketInTime")
        return LanguageManager::collectText;
    if (key == "JellyInTurns" || key == "JellyInTime") return LanguageManager::clearText;
    if (key == "BalanceInTurns" || key == "BalanceInTime") return LanguageManager::balanceText;
    if (key == "DigInTurns" || key == "DigInTime") return LanguageManager::digText;
    return kOther;
}

// The goal line of one mission block whose key stands at line k, for star tier t.
void ShowGoal(const MapLevelTable& table, int k, int t, const std::string& name) {
    const std::string& key = table.Line(k);
    const bool time = Contains(key, "Time");
    const auto line = [&](int offset) { return table.Line(k + offset); };
    std::string goal;
    bool nameShown = false;
    engine::Vector3 position = kGoalOnTop;
    if (Contains(key, "Jelly")) {
        goal = Replaced(time ? LanguageManager::inSecondsText : LanguageManager::inMovesText, "#", line(t));
        nameShown = true;
        position = kGoalUnderName;
    } else if (Contains(key, "Rocke")) {
        goal = Replaced(time ? LanguageManager::rocketTimeText : LanguageManager::rocketTurnsText, "#", line(t));
        goal = Replaced(goal, "$", line(4));
        position = kGoalAlone;
    } else if (Contains(key, "Scor")) {
        goal = Replaced(time ? LanguageManager::pointsInSecondsText : LanguageManager::pointsInMovesText, "#", line(t));
        goal = name + " " + Replaced(goal, "$", line(4));
    } else if (Contains(key, "Bring")) {
        goal = Replaced(time ? LanguageManager::aliensSecondsText : LanguageManager::aliensMovesText, "#", line(1));
        goal = name + " " + Replaced(goal, "$", line(1 + t));
    } else if (Contains(key, "Colle") || Contains(key, "Balance")) {
        goal = Replaced(time ? LanguageManager::inSecondsText : LanguageManager::inMovesText, "#", line(4));
        nameShown = true;
        position = kGoalUnderName;
    } else if (Contains(key, "Dig")) {
        goal = Replaced(time ? LanguageManager::digTimeText : LanguageManager::digTurnsText, "#", line(t));
        goal = name + " " + Replaced(goal, "$", line(4));
    } else {
        return;
    }
    ShowMissionName(nameShown);
    PlaceGoal(position);
    SetLayered("Goal", "Goal2", goal);
}

int ButtonLevel(std::string_view name) {
    if (name.size() <= kLevelPrefixLength) return -1;
    const std::string_view digits = name.substr(kLevelPrefixLength);
    int level = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc{} || end != digits.data() + digits.size()) return -1;
    return level >= 1 && level <= LevelSelectionScript::kLevelsPerWorld ? level : -1;
}
}  // namespace

void LevelSelectionScript::FillLevelButtons(int world) {
    if (world < 1 || world > kWorlds || !NivoiHolder) return;
    const bool threeStars = PrefsStore::HasKey(ProgressKeys::ThreeStarKey(world));
    for (int level = 1; level <= kLevelsPerWorld; ++level) {
        engine::Transform* button = NivoiHolder->transform().Find("nivo" + std::to_string(level));
        if (!button) continue;
        const int stars = starsWorld[world - 1][level - 1];
        // The list is the scene's: an index past its end shows its last sprite.
        const int wanted = stars + 1 + (stars == 1 && threeStars ? 3 : 0);
        if (auto* sprite = Extensions::SpriteRenderer(button); sprite && !starsSprites.empty())
            sprite->sprite = starsSprites[std::clamp(wanted, 0, static_cast<int>(starsSprites.size()) - 1)];
        auto* sign = Extensions::SpriteRenderer(button->Find("signGame"));
        if (sign) sign->enabled = stars >= 0;
        if (auto* number = Extensions::TextMesh(button->Find("textnivo")))
            number->text = std::to_string(ProgressKeys::GlobalLevel(world, level));
        const MapLevelTable table = MapLevelTable::Load(world, level);
        const int icon = MapLevelTable::IconOf(table.IconKey());
        if (sign && icon < static_cast<int>(tipoviIgara.size())) sign->sprite = tipoviIgara[icon];
    }
}

void LevelSelectionScript::LevelButtonTapped(GameObject& button) {
    SoundManager::PlaySound("soundClick");
    const int level = ButtonLevel(button.name());
    if (level < 0) {
        engine::Log::Write("map: no level in button name \"", button.name(), "\"");
        return;
    }
    auto* sprite = Extensions::SpriteRenderer(&button);
    const bool open = sprite && (starsSprites.empty() || sprite->sprite != starsSprites[0]);
    if (open && LifeManager::lifeLeft >= 1) {
        OpenLevelPanel(level);
    } else if (LifeManager::lifeLeft < 1) {
        infoOZivotima = true;
        MapClips::Play("nolife", "IzlaziInfo");
    }
}

void LevelSelectionScript::OpenLevelPanel(int level) {
    const int world = numberOfWorld;
    if (world < 1 || world > kWorlds) return;
    levelInfoOut = true;
    numberOfLevel = level;
    int tier = 1;
    if (PrefsStore::HasKey(ProgressKeys::ThreeStarKey(world))) {
        tier = std::max(StoredStars(world, level), 0) + 1;
        if (tier > 3) tier = 1;
    }
    engine::Log::Write("map: level ", level, " of world ", world, " for star tier ", tier);
    if (auto* best = PanelText("HighScore"))
        best->text = std::to_string(PrefsStore::GetInt(ProgressKeys::HighScoreKey(world, level), 0));
    MapClips::Play(levelInformationHolder.get(), "IzlaziInfo");

    const MapLevelTable table = MapLevelTable::Load(world, level);
    numberOfLevel = table.level;
    numberOfWorld = table.world;
    if (auto* number = PanelText("Level"))
        number->text = std::to_string(ProgressKeys::GlobalLevel(table.world, table.level));
    ShowRenderer("forStarstar2", tier >= 2);
    ShowRenderer("forStarstar3", tier >= 3);

    std::string joined;
    int k = table.firstKeyLine;
    for (int j = 0; j < table.missions; ++j) {
        const std::string& name = MissionName(table.Line(k));
        joined += name;
        if (j < table.missions - 1) joined += " " + LanguageManager::andText + " ";
        SetLayered("TypeOfGame", "TypeOfGame2", name);
        ShowGoal(table, k, tier, name);
        if (tier == 1 && table.world == 1 && table.level <= 6 &&
            !PrefsStore::HasKey("tutorijalNivo" + std::to_string(table.level))) {
            ShowMissionName(true);
            SetLayered("TypeOfGame", "TypeOfGame2", LanguageManager::passText);
            SetLayered("Goal", "Goal2", "");
        }
        k = table.NextKeyLine(k);
    }
    if (table.missions >= 2) {
        PlaceGoal(kGoalOnTop);
        ShowMissionName(false);
        ShowRenderer("Goal", true);
        ShowRenderer("Goal2", true);
        if (engine::TextMesh* goal = PanelText("Goal")) {
            goal->text = joined;
            TextMeshExtensions::AdjustFontSize(goal, true, true, true, false);
            TextMeshExtensions::CopyToShadow(*goal, PanelText("Goal2"));
        }
    }
}

void LevelSelectionScript::HideLevelPanel() {
    levelInfoOut = false;
    MapClips::Play(levelInformationHolder.get(), "OdlaziInfo");
}

void LevelSelectionScript::StartLevel() {
    SoundManager::PlaySound("soundClick");
    SoundManager::PlaySound("soundLoading");
    MapClips::Play(levelInformationHolder.get(), "OdlaziInfo");
    InGameManager::LoadLevel = numberOfLevel;
    InGameManager::LoadWorld = numberOfWorld;
    StartRoutine("LoadingAnimacijaPojavljivanje");
}
