// The goal popup of the next-level path: the level number, the tier markers, the best score and
// one goal sentence per mission (the list of goal names for several missions), read from the
// level's table; it slides in 0.6 s after it is filled.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/Resources.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"
#include "levelflow/LevelScreens.h"
#include "services/ProgressKeys.h"

namespace {

using LM = LanguageManager;

constexpr const char* kPopup = "Interfejs Mapa_0";
constexpr const char* kPopupClip = "izlazi win";
constexpr float kGoalX = 0.00154f;
constexpr float kGoalZ = -0.2552f;
constexpr float kGoalHigh = 0.68f;

// The goal name of a mission key (exact match).
const std::string& GoalName(std::string_view key) {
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

// Lines a mission block takes, key line included, on a board of `rows` rows.
int BlockLength(std::string_view key, int rows) {
    if (key.starts_with("BringDownIn") && (key.ends_with("Turns") || key.ends_with("Time"))) return 5 + rows;
    if (key.starts_with("JellyIn") && (key.ends_with("Turns") || key.ends_with("Time"))) return 4 + rows;
    for (const char* six : {"BalanceInTurns", "BalanceInTime", "DigInTurns", "DigInTime"})
        if (key == six) return 6;
    return 5;
}

// Where the values of a goal sentence stand, relative to the key line: the tier's line is k + t.
enum class Value { None, Tier, Plus1, Plus1Tier, Plus4 };

struct SentenceRow {
    const char* word;
    bool time;  // "Time", else "Turns"
    bool typeShown;
    float y;
    bool withName;
    const std::string* sentence;
    Value hash;
    Value dollar;
};

const SentenceRow* SentenceFor(std::string_view key) {
    static const SentenceRow rows[] = {
        {"Jelly", true, true, 0.2255f, false, &LM::inSecondsText, Value::Tier, Value::None},
        {"Jelly", false, true, 0.2952688f, false, &LM::inMovesText, Value::Tier, Value::None},
        {"Scor", true, false, kGoalHigh, true, &LM::pointsInSecondsText, Value::Tier, Value::Plus4},
        {"Scor", false, false, kGoalHigh, true, &LM::pointsInMovesText, Value::Tier, Value::Plus4},
        {"Rocket", true, false, kGoalHigh, true, &LM::rocketTimeText, Value::Tier, Value::Plus4},
        {"Rocket", false, false, kGoalHigh, true, &LM::rocketTurnsText, Value::Tier, Value::Plus4},
        {"Bring", true, false, kGoalHigh, true, &LM::aliensSecondsText, Value::Plus1, Value::Plus1Tier},
        {"Bring", false, false, kGoalHigh, true, &LM::aliensMovesText, Value::Plus1, Value::Plus1Tier},
        {"Colle", true, true, 0.2255f, false, &LM::inSecondsText, Value::Plus4, Value::None},
        {"Colle", false, true, 0.2255f, false, &LM::inMovesText, Value::Plus4, Value::None},
        {"Balance", true, true, 0.2255f, false, &LM::inSecondsText, Value::Plus4, Value::None},
        {"Balance", false, true, 0.2255f, false, &LM::inMovesText, Value::Plus4, Value::None},
        {"Dig", true, false, kGoalHigh, true, &LM::digTimeText, Value::Tier, Value::Plus4},
        {"Dig", false, false, kGoalHigh, true, &LM::digTurnsText, Value::Tier, Value::Plus4},
    };
    for (const SentenceRow& row : rows)
        if (key.find(row.word) != std::string_view::npos &&
            key.find(row.time ? "Time" : "Turns") != std::string_view::npos)
            return &row;
    return nullptr;
}

std::string_view WithoutReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::optional<int> Number(std::string_view text) {
    text = WithoutReturn(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

void ReplaceAll(std::string& text, char mark, std::string_view with) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, 1, with);
}

engine::TextMesh* Text(const char* name) { return Extensions::Find<engine::TextMesh>(name); }

void ShowRenderer(const char* name, bool shown) { LevelScreens::EnableRenderer(name, shown); }

void PlaceGoal(float y) {
    if (engine::GameObject* goal = engine::GameObject::Find("Goal"))
        goal->transform().localPosition = {kGoalX, y, kGoalZ};
}

}  // namespace

void InGameManager::SetInfo() {
    Invoke("DelayInfo", 0.6f);
    // A missing table falls back, for what the popup shows only, to level 1 of the world and then
    // of world 1; the level being played stays the one handed over.
    int world = LoadWorld;
    int level = LoadLevel;
    std::optional<std::string> table = engine::Resources::LoadText(TablePath(world, level));
    if (!table) {
        engine::Log::Write("SetInfo: ", TablePath(world, level), ": no such level table; showing level 1");
        level = 1;
        table = engine::Resources::LoadText(TablePath(world, level));
    }
    if (!table) {
        world = 1;
        table = engine::Resources::LoadText(TablePath(world, level));
    }
    if (auto* number = Text("Level")) number->text = std::to_string(ProgressKeys::GlobalLevel(world, level));
    if (!table) return;
    FillGoalPopup(*table);
}

void InGameManager::FillGoalPopup(const std::string& tableText) {
    const std::vector<std::string_view> lines = Lines(tableText);
    const auto line = [&](int n) -> std::optional<std::string_view> {
        if (n < 0 || n >= static_cast<int>(lines.size())) return std::nullopt;
        return WithoutReturn(lines[n]);
    };
    const std::string where = "SetInfo: " + TablePath(LoadWorld, LoadLevel) + ": ";
    const std::optional<int> rows = lines.size() > 1 ? Number(lines[1]) : std::nullopt;
    if (lines.size() < 2 || !Number(lines[0]) || !rows) {
        engine::Log::Write(where, "the board size is not a number");
        return;
    }
    int count = 1;
    int k = *rows + 3;
    if (lines.size() > 3 && lines[3].find('#') != std::string_view::npos) {
        const std::optional<int> missions = Number(lines[3].substr(1));
        if (!missions) {
            engine::Log::Write(where, "the mission count is not a number");
            return;
        }
        count = *missions;
        k = *rows + 4;
    }

    if (startStars == -1) startStars = StarTier(LoadWorld, LoadLevel);
    if (startStars < 1 || startStars > 3) startStars = 1;
    const int tier = startStars;
    if (tier <= 2) ShowRenderer("forStarstar3", false);
    if (tier == 1) ShowRenderer("forStarstar2", false);

    const std::string bestKey = ProgressKeys::HighScoreKey(LoadWorld, LoadLevel);
    const int best = engine::PrefsStore::GetInt(bestKey, 0);
    if (best < 0) engine::Log::Write(where, "the saved ", bestKey, " = ", best, " is negative, shown as 0");
    if (auto* bestText = Text("HighScoreST")) bestText->text = std::to_string(std::max(best, 0));
    if (count < 1) return;

    engine::TextMesh* type = Text("TypeOfGame");
    engine::TextMesh* goal = Text("Goal");
    std::string joined;
    for (int i = 0; i < count; ++i) {
        if (k < 0 || k >= static_cast<int>(lines.size())) {
            engine::Log::Write(where, "no key line for mission ", i + 1);
            return;
        }
        // The key as the table has it: a trailing carriage return makes it no known key.
        const std::string_view key = lines[k];
        const std::string& name = GoalName(key);
        joined += name;
        if (i != count - 1) joined += " " + LM::andText + " ";
        if (type) {
            type->text = name;
            TextMeshExtensions::Fit(*type, false);
            TextMeshExtensions::CopyToShadow(*type, Text("TypeOfGame2"));
        }
        if (const SentenceRow* row = SentenceFor(key)) {
            const auto value = [&](Value at) -> std::optional<std::string_view> {
                switch (at) {
                    case Value::Tier: return line(k + tier);
                    case Value::Plus1: return line(k + 1);
                    case Value::Plus1Tier: return line(k + 1 + tier);
                    case Value::Plus4: return line(k + 4);
                    case Value::None: return std::string_view{};
                }
                return std::nullopt;
            };
            const std::optional<std::string_view> hash = value(row->hash);
            const std::optional<std::string_view> dollar = value(row->dollar);
            if (!hash || !dollar || !Number(*hash) || (row->dollar != Value::None && !Number(*dollar))) {
                engine::Log::Write(where, "a goal value of ", WithoutReturn(key), " is missing or not a number");
                return;
            }
            ShowRenderer("TypeOfGame", row->typeShown);
            ShowRenderer("TypeOfGame2", row->typeShown);
            PlaceGoal(row->y);
            std::string sentence = row->withName ? name + " " + *row->sentence : *row->sentence;
            ReplaceAll(sentence, '#', *hash);
            ReplaceAll(sentence, '$', *dollar);
            if (goal) {
                goal->text = sentence;
                TextMeshExtensions::Fit(*goal, true);
                TextMeshExtensions::CopyToShadow(*goal, Text("Goal2"));
            }
        }
        k += BlockLength(key, *rows);
    }
    if (count < 2) return;
    PlaceGoal(kGoalHigh);
    ShowRenderer("TypeOfGame", false);
    ShowRenderer("TypeOfGame2", false);
    ShowRenderer("Goal", true);
    ShowRenderer("Goal2", true);
    if (!goal) return;
    goal->text = joined;
    TextMeshExtensions::AdjustFontSize(goal, true, true, true, false);
    TextMeshExtensions::CopyToShadow(*goal, Text("Goal2"));
}

void InGameManager::DelayInfo() { LevelScreens::Show(kPopup, kPopupClip); }
