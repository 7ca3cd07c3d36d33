/*
 * Turns a level table into the text of the goal panel, one mission block at a time. Fill steps
 * from key line to key line, picks the mission's name and sentence row by the key, puts the
 * block's numbers into the sentence and writes both through SetLayered to a text and its shadow.
 * Each mission overwrites the one before, so a single mission ends with its own sentence, while
 * several missions end with their joined names in the same text. Scene objects are looked up by
 * name at each use.
 */
#include "levelflow/GoalPanel.h"

#include <climits>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "engine/TextParse.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/TextMeshExtensions.h"
#include "levelflow/GoalTable.h"
#include "levelflow/LevelScreens.h"

namespace {

using LM = LanguageManager;
using Spot = GoalPanel::Spot;

constexpr float kGoalX = 0.00154f;
constexpr float kGoalZ = -0.2552f;

// Where the values of a goal sentence stand, relative to the key line: the tier's line is k + t.
enum class Value { None, Tier, Plus1, Plus1Tier, Plus4 };

// One choice of sentence: the key must contain the word and also "Time" or "Turns". hash and
// dollar tell which lines hold the numbers for "#" and "$". sentence is an address, not a copy, so
// the text is read when the panel is filled.
struct SentenceRow {
    const char* word;
    bool time;  // "Time", else "Turns"
    Spot spot;
    const std::string* sentence;
    Value hash;
    Value dollar;
};

// The first row whose two words both occur in the key wins. Parts of the key are enough here,
// unlike in MissionName, so a key ending in a carriage return still finds its row. The static
// table keeps the returned pointer valid.
const SentenceRow* SentenceFor(std::string_view key) {
    static const SentenceRow rows[] = {
        {"Jelly", true, Spot::UnderName, &LM::inSecondsText, Value::Tier, Value::None},
        {"Jelly", false, Spot::JellyInTurns, &LM::inMovesText, Value::Tier, Value::None},
        {"Scor", true, Spot::OnTop, &LM::pointsInSecondsText, Value::Tier, Value::Plus4},
        {"Scor", false, Spot::OnTop, &LM::pointsInMovesText, Value::Tier, Value::Plus4},
        {"Rocket", true, Spot::Rocket, &LM::rocketTimeText, Value::Tier, Value::Plus4},
        {"Rocket", false, Spot::Rocket, &LM::rocketTurnsText, Value::Tier, Value::Plus4},
        {"Bring", true, Spot::OnTop, &LM::aliensSecondsText, Value::Plus1, Value::Plus1Tier},
        {"Bring", false, Spot::OnTop, &LM::aliensMovesText, Value::Plus1, Value::Plus1Tier},
        {"Colle", true, Spot::UnderName, &LM::inSecondsText, Value::Plus4, Value::None},
        {"Colle", false, Spot::UnderName, &LM::inMovesText, Value::Plus4, Value::None},
        {"Balance", true, Spot::UnderName, &LM::inSecondsText, Value::Plus4, Value::None},
        {"Balance", false, Spot::UnderName, &LM::inMovesText, Value::Plus4, Value::None},
        {"Dig", true, Spot::OnTop, &LM::digTimeText, Value::Tier, Value::Plus4},
        {"Dig", false, Spot::OnTop, &LM::digTurnsText, Value::Tier, Value::Plus4},
    };
    for (const SentenceRow& row : rows)
        if (key.find(row.word) != std::string_view::npos &&
            key.find(row.time ? "Time" : "Turns") != std::string_view::npos)
            return &row;
    return nullptr;
}

bool IsNumber(std::string_view text) { return engine::ParseInt(text, INT_MIN, INT_MAX).has_value(); }

engine::TextMesh* Text(const char* name) { return Extensions::Find<engine::TextMesh>(name); }

void PlaceGoal(float y) {
    if (engine::GameObject* goal = engine::GameObject::Find("Goal"))
        goal->transform().localPosition = {kGoalX, y, kGoalZ};
}

// The name of a mission key; "Score " for a key it does not know.
const std::string& MissionName(std::string_view key) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kOther = "Score ";
    const struct {
        const char* turns;
        const char* time;
        const std::string* name;
    } names[] = {
        {"ScoreInTurns", "ScoreInTime", &LM::scoreText},
        {"BringDownInTurns", "BringDownInTime", &LM::saveText},
        {"CollectInTurns", "CollectInTime", &LM::collectText},
        {"JellyInTurns", "JellyInTime", &LM::clearText},
        {"RocketInTurns", "RocketInTime", &LM::collectText},
        {"BalanceInTurns", "BalanceInTime", &LM::balanceText},
        {"DigInTurns", "DigInTime", &LM::digText},
    };
    for (const auto& entry : names)
        if (key == entry.turns || key == entry.time) return *entry.name;
    return kOther;
}

}  // namespace

void GoalPanel::SetLayered(const char* name, const char* shadowName, const std::string& value, bool rows) {
    // Without the main text the shadow is left alone too. Otherwise it is copied last, once the
    // text has been fitted.
    engine::TextMesh* text = Text(name);
    if (!text) return;
    text->text = value;
    TextMeshExtensions::Fit(*text, rows);
    TextMeshExtensions::CopyToShadow(*text, Text(shadowName));
}

void GoalPanel::ShowMissionName(bool shown) {
    LevelScreens::EnableRenderer("TypeOfGame", shown);
    LevelScreens::EnableRenderer("TypeOfGame2", shown);
}

void GoalPanel::Fill(const GoalTable& table, int missions, int tier, const Layout& layout, std::string_view where) {
    std::string joined;
    int k = table.FirstKeyLine();
    for (int i = 0; i < missions; ++i) {
        // The row count in the table and the length of each block decide k, so a table cut short
        // can lead past its end. What earlier missions wrote stays on the panel.
        if (k < 0 || k >= table.LineCount()) {
            engine::Log::Write(where, "no key line for mission ", i + 1);
            return;
        }
        // The key as the table has it: a trailing carriage return makes it no known key.
        const std::string& key = table.Line(k);
        const std::string& name = MissionName(key);
        joined += name;
        if (i != missions - 1) joined += " " + LM::andText + " ";
        SetLayered("TypeOfGame", "TypeOfGame2", name, layout.nameInRows);
        // A key without a row has already set the name, but leaves the sentence, its place and the
        // name's visibility as they were.
        if (const SentenceRow* row = SentenceFor(key)) {
            const auto value = [&](Value at) -> std::optional<std::string_view> {
                switch (at) {
                    case Value::Tier: return table.Value(k + tier);
                    case Value::Plus1: return table.Value(k + 1);
                    case Value::Plus1Tier: return table.Value(k + 1 + tier);
                    case Value::Plus4: return table.Value(k + 4);
                    case Value::None: return std::string_view{};
                }
                return std::nullopt;
            };
            const std::optional<std::string_view> hash = value(row->hash);
            const std::optional<std::string_view> dollar = value(row->dollar);
            // "#" needs a number in each row, "$" only where the row uses it. The key can be read
            // for the log because k was found in range above.
            if (!hash || !dollar || !IsNumber(*hash) || (row->dollar != Value::None && !IsNumber(*dollar))) {
                engine::Log::Write(where, "a goal value of ", *table.Value(k), " is missing or not a number");
                return;
            }
            // Spot is the index into the layout's array, so the order of the enum must match the
            // order in which a scene lists its placements.
            const Placement& place = layout.spots[static_cast<size_t>(row->spot)];
            ShowMissionName(place.nameShown);
            PlaceGoal(place.y);
            std::string sentence = place.nameInSentence ? name + " " + *row->sentence : *row->sentence;
            sentence = engine::ReplaceAll(engine::ReplaceAll(sentence, "#", *hash), "$", *dollar);
            SetLayered("Goal", "Goal2", sentence, true);
        }
        k = table.NextKeyLine(k);
    }
    // A single mission is finished here; with a count of zero or less nothing has been written.
    if (missions < 2) return;
    // The list of names takes over the sentence's text, so place and visibility are set again
    // instead of staying as the last mission left them.
    PlaceGoal(layout.spots[static_cast<size_t>(Spot::OnTop)].y);
    ShowMissionName(false);
    LevelScreens::EnableRenderer("Goal", true);
    LevelScreens::EnableRenderer("Goal2", true);
    engine::TextMesh* goal = Text("Goal");
    if (!goal) return;
    goal->text = joined;
    TextMeshExtensions::AdjustFontSize(goal, true, true, true, false);
    TextMeshExtensions::CopyToShadow(*goal, Text("Goal2"));
}
