// The level buttons of an entered world and the level panel that starts a level.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/TextParse.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "levelflow/GoalPanel.h"
#include "levelflow/GoalTable.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/StarRow.h"
#include "services/LifeManager.h"
#include "worldmap/LevelSelectionScript.h"

using engine::GameObject;
using engine::PrefsStore;

namespace {
// Index where the number starts: "nivo12" leaves "12".
constexpr size_t kLevelPrefixLength = 4;  // "nivo"

// The panel's goal places; a rocket goal stands alone, without its mission name.
constexpr GoalPanel::Layout kPanelLayout{
    {{{0.2255f, true, false}, {0.2255f, true, false}, {0.68f, false, true}, {0.6f, false, false}}}, true};

// Pairs a mission key from the goal table with an index into tipoviIgara.
struct KeyIcon {
    std::string_view key;
    int icon;
};
// The turns and time variants of a mission share one icon, so the list covers indices 0 to 6.
constexpr std::array<KeyIcon, 14> kIcons = {{{"ScoreInTurns", 0},
                                             {"ScoreInTime", 0},
                                             {"JellyInTurns", 1},
                                             {"JellyInTime", 1},
                                             {"CollectInTurns", 2},
                                             {"CollectInTime", 2},
                                             {"BringDownInTurns", 3},
                                             {"BringDownInTime", 3},
                                             {"RocketInTurns", 4},
                                             {"RocketInTime", 4},
                                             {"BalanceInTurns", 5},
                                             {"BalanceInTime", 5},
                                             {"DigInTurns", 6},
                                             {"DigInTime", 6}}};
// Follows the last single-mission index, so tipoviIgara needs eight sprites to show it.
constexpr int kSeveralIcon = 7;

// The table of a level as the map reads it: an empty one shows the goals of the game's first level.
GoalTable MapTable(int world, int level) {
    GoalTable table = GoalTable::Load(world, level, "map: ");
    if (table.LineCount() > 1) return table;
    const std::optional<std::string> first = engine::Resources::LoadText(GoalTable::Path(1, 1));
    if (!first) return table;
    // The goals come from the first level, but the requested numbers are put back. OpenLevelPanel
    // copies them from the table into numberOfLevel and numberOfWorld, and StartLevel would
    // otherwise load the wrong level.
    GoalTable read = GoalTable::Read(*first);
    read.world = table.world;
    read.level = table.level;
    return read;
}

// The map reads a row or mission count that is not a whole number as 0, and shows 1 to 14 missions.
int Missions(const GoalTable& table) { return std::clamp(table.MissionCount().value_or(0), 1, 14); }

// Index into the map's mission icons: the mission's kind, or "several missions".
int IconOf(const GoalTable& table) {
    // With two or more missions the key is not looked at. A single mission with an unknown key
    // falls through to 0, the score icon.
    if (Missions(table) >= 2) return kSeveralIcon;
    const std::string& key = table.Line(table.FirstKeyLine());
    for (const KeyIcon& entry : kIcons)
        if (entry.key == key) return entry.icon;
    return 0;
}

engine::TextMesh* PanelText(const char* name) { return Extensions::Find<engine::TextMesh>(name); }

// Cuts the first four characters without checking them: "nivo7" gives 7, while "nivoZvezda" or a
// number outside the world's range gives -1.
int ButtonLevel(std::string_view name) {
    if (name.size() <= kLevelPrefixLength) return -1;
    return engine::ParseInt(name.substr(kLevelPrefixLength), 1, LevelSelectionScript::kLevelsPerWorld).value_or(-1);
}
}  // namespace

// The range check protects levelIcons and starsWorld, both indexed by world - 1. Call it on
// entering a world, because LevelButtonTapped later reads from the sprites set here whether a
// level is open.
void LevelSelectionScript::FillLevelButtons(int world) {
    if (world < 1 || world > kWorlds || !NivoiHolder) return;
    const bool threeStars = PrefsStore::HasKey(ProgressKeys::ThreeStarKey(world));
    // Icons are worked out on the first visit to a world and reused later, so the goal tables are
    // not read again at each entry.
    std::vector<int>& icons = levelIcons[world - 1];
    if (icons.empty())
        for (int level = 1; level <= kLevelsPerWorld; ++level) icons.push_back(IconOf(MapTable(world, level)));
    for (int level = 1; level <= kLevelsPerWorld; ++level) {
        engine::Transform* button = NivoiHolder->transform().Find("nivo" + std::to_string(level));
        if (!button) continue;
        // Stars of -1 pick sprite 0, the closed look, and 0 to 3 pick sprites 1 to 4. One star in
        // a world that has its three-star key picks 1 + 1 + 3 = 5 instead of 2.
        const int stars = starsWorld[world - 1][level - 1];
        // The list is the scene's: an index past its end shows its last sprite.
        const int wanted = stars + 1 + (stars == 1 && threeStars ? 3 : 0);
        if (auto* sprite = Extensions::SpriteRenderer(button); sprite && !starsSprites.empty())
            sprite->sprite = starsSprites[std::clamp(wanted, 0, static_cast<int>(starsSprites.size()) - 1)];
        auto* sign = Extensions::SpriteRenderer(button->Find("signGame"));
        // A closed level, with stars below 0, hides its mission sign.
        if (sign) sign->enabled = stars >= 0;
        if (auto* number = Extensions::TextMesh(button->Find("textnivo")))
            number->text = std::to_string(ProgressKeys::GlobalLevel(world, level));
        const int icon = icons[level - 1];
        // An icon index past the end of the list leaves the sign's present sprite in place.
        if (sign && icon < static_cast<int>(tipoviIgara.size())) sign->sprite = tipoviIgara[icon];
    }
}

// A closed level does nothing when lives are left. Without lives the no-lives panel opens, whether
// the level is open or closed.
void LevelSelectionScript::LevelButtonTapped(GameObject& button) {
    SoundManager::PlaySound("soundClick");
    const int level = ButtonLevel(button.name());
    if (level < 0) {
        engine::Log::Write("map: no level in button name \"", button.name(), "\"");
        return;
    }
    auto* sprite = Extensions::SpriteRenderer(&button);
    // Sprite 0 is what FillLevelButtons gives a closed level. With an empty sprite list there is
    // nothing to compare, so the level counts as open.
    const bool open = sprite && (starsSprites.empty() || sprite->sprite != starsSprites[0]);
    if (open && LifeManager::lifeLeft >= 1) {
        OpenLevelPanel(level);
    } else if (LifeManager::lifeLeft < 1) {
        // From the next frame on this sends FrameStep into NoLivesStep.
        infoOZivotima = true;
        LevelScreens::PlayClipOn("nolife", "IzlaziInfo");
    }
}

// Needs numberOfWorld from EnterWorld; outside a world it is -1 and the call does nothing.
// levelInfoOut stops Hold and Motion, so the strip stays put behind the panel.
void LevelSelectionScript::OpenLevelPanel(int level) {
    const int world = numberOfWorld;
    if (world < 1 || world > kWorlds) return;
    levelInfoOut = true;
    numberOfLevel = level;
    int tier = 1;
    if (PrefsStore::HasKey(ProgressKeys::ThreeStarKey(world))) {
        // The tier is the next star to win: no stars gives 1, one star 2, two stars 3. Three stars
        // would give 4, which wraps to 1. Without the three-star key the tier stays 1.
        tier = std::max(StoredStars(world, level), 0) + 1;
        if (tier > 3) tier = 1;
    }
    engine::Log::Write("map: level ", level, " of world ", world, " for star tier ", tier);
    if (auto* best = PanelText("HighScore"))
        best->text = std::to_string(PrefsStore::GetInt(ProgressKeys::HighScoreKey(world, level), 0));
    LevelScreens::PlayClipOn(levelInformationHolder.get(), "IzlaziInfo");

    const GoalTable table = MapTable(world, level);
    // StartLevel starts what is stored here, so the panel's number and the level that is loaded
    // come from the same table.
    numberOfLevel = table.level;
    numberOfWorld = table.world;
    if (auto* number = PanelText("Level"))
        number->text = std::to_string(ProgressKeys::GlobalLevel(table.world, table.level));
    StarRow::Arrange("forStarstar");
    LevelScreens::EnableRenderer("forStarstar2", tier >= 2);
    LevelScreens::EnableRenderer("forStarstar3", tier >= 3);

    const int missions = Missions(table);
    GoalPanel::Fill(table, missions, tier, kPanelLayout, "map: ");
    // Applies to the first six levels of world 1 at tier 1 until the level's tutorial key exists.
    // It must follow GoalPanel::Fill, so that these texts are the last ones written; a single
    // mission also gets its name shown and its goal text emptied.
    if (tier == 1 && table.world == 1 && table.level <= 6 &&
        !PrefsStore::HasKey("tutorijalNivo" + std::to_string(table.level))) {
        GoalPanel::SetLayered("TypeOfGame", "TypeOfGame2", LanguageManager::passText, true);
        if (missions < 2) {
            GoalPanel::ShowMissionName(true);
            GoalPanel::SetLayered("Goal", "Goal2", "", true);
        }
    }
}

// The flag drops at once, so the strip can be dragged while the panel's closing clip is still
// playing.
void LevelSelectionScript::HideLevelPanel() {
    levelInfoOut = false;
    LevelScreens::PlayClipOn(levelInformationHolder.get(), "OdlaziInfo");
}

// The choice is handed over in InGameManager's static fields, which must be set before the routine
// starts, since that routine leads to "GameScene". It also sets LoadingActive, which keeps
// FrameStep from taking more taps.
void LevelSelectionScript::StartLevel() {
    SoundManager::PlaySound("soundClick");
    SoundManager::PlaySound("soundLoading");
    LevelScreens::PlayClipOn(levelInformationHolder.get(), "OdlaziInfo");
    InGameManager::LoadLevel = numberOfLevel;
    InGameManager::LoadWorld = numberOfWorld;
    StartRoutine("LoadingAnimacijaPojavljivanje");
}
