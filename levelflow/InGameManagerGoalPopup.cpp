// The goal popup of the next-level path: the level number, the tier markers, the best score and
// one goal sentence per mission (the list of goal names for several missions), read from the
// level's table; it slides in 0.6 s after it is filled.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "levelflow/GoalPanel.h"
#include "levelflow/GoalTable.h"
#include "levelflow/LevelScreens.h"
#include "levelflow/StarRow.h"
#include "services/ProgressKeys.h"

namespace {

constexpr const char* kPopup = "Interfejs Mapa_0";
constexpr const char* kPopupClip = "izlazi win";

// The popup's goal places; jelly in turns sits a little lower than the other goals under a name.
constexpr GoalPanel::Layout kPopupLayout{
    {{{0.2255f, true, false}, {0.2952688f, true, false}, {0.68f, false, true}, {0.68f, false, true}}}, false};

}  // namespace

void InGameManager::SetInfo() {
    Invoke("DelayInfo", 0.6f);
    // A missing table falls back, for what the popup shows only, to level 1 of the world and then
    // of world 1; the level being played stays the one handed over.
    const GoalTable::Source source = GoalTable::Find(LoadWorld, LoadLevel, "SetInfo: ");
    if (auto* number = Extensions::Find<engine::TextMesh>("Level"))
        number->text = std::to_string(ProgressKeys::GlobalLevel(source.world, source.level));
    if (source.text) FillGoalPopup(*source.text);
}

void InGameManager::FillGoalPopup(const std::string& tableText) {
    const GoalTable table = GoalTable::Read(tableText);
    const std::string where = "SetInfo: " + GoalTable::Path(LoadWorld, LoadLevel) + ": ";
    if (!table.size || !table.rows) {
        engine::Log::Write(where, "the board size is not a number");
        return;
    }
    const std::optional<int> count = table.MissionCount();
    if (!count) {
        engine::Log::Write(where, "the mission count is not a number");
        return;
    }

    if (startStars == -1) startStars = StarTier(LoadWorld, LoadLevel);
    if (startStars < 1 || startStars > 3) startStars = 1;
    const int tier = startStars;
    StarRow::Arrange("forStarstar");
    if (tier <= 2) LevelScreens::EnableRenderer("forStarstar3", false);
    if (tier == 1) LevelScreens::EnableRenderer("forStarstar2", false);

    const std::string bestKey = ProgressKeys::HighScoreKey(LoadWorld, LoadLevel);
    const int best = engine::PrefsStore::GetInt(bestKey, 0);
    if (best < 0) engine::Log::Write(where, "the saved ", bestKey, " = ", best, " is negative, shown as 0");
    if (auto* bestText = Extensions::Find<engine::TextMesh>("HighScoreST"))
        bestText->text = std::to_string(std::max(best, 0));
    if (*count < 1) return;
    GoalPanel::Fill(table, *count, tier, kPopupLayout, where);
}

void InGameManager::DelayInfo() { LevelScreens::Show(kPopup, kPopupClip); }
