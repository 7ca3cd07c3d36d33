/*
 * Reads a level's text table and works out where its mission blocks begin, so the map can pick
 * icons and step from block to block. Load must come first: it splits the text into lines and sets
 * rows, missions and firstKeyLine. IconKey and NextKeyLine then depend on those values and read
 * through Line, which tolerates any index.
 */
#include "worldmap/MapLevelTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "services/ProgressKeys.h"

namespace {
struct KeyIcon {
    std::string_view key;
    int icon;
};
// The InTurns and InTime variants of a goal share one icon.
constexpr std::array<KeyIcon, 15> kIcons = {{{"ScoreInTurns", 0},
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
                                             {"DigInTime", 6},
                                             {"Multiple", 7}}};

// Parses leading digits and ignores what follows them. Text with no leading number, or one too
// large for int, leaves the result at 0.
int ToInt(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::optional<std::string> TableText(int globalLevel) {
    return engine::Resources::LoadText("Tables/TableLevel" + std::to_string(globalLevel));
}

// The piece after the last newline is kept too, so "a\nb\n" gives three lines, the last one empty,
// and empty text gives one empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Line returns a reference, so its out-of-range answer needs an object that outlives the call.
const std::string kNoLine;
constexpr int kMostMissions = 14;
}  // namespace

MapLevelTable MapLevelTable::Load(int world, int level) {
    MapLevelTable table;
    table.world = world;
    table.level = level;
    std::optional<std::string> text = TableText(ProgressKeys::GlobalLevel(world, level));
    if (!text) {
        engine::Log::Write("map: no table for level ", level, " of world ", world, ", showing its level 1");
        table.level = 1;
        text = TableText(ProgressKeys::GlobalLevel(world, 1));
    }
    if (!text) {
        engine::Log::Write("map: no table for level 1 of world ", world, ", showing the first level");
        // level is already 1 from the step above, so only world has to change.
        table.world = 1;
        text = TableText(1);
    }
    table.lines_ = text ? SplitLines(*text) : std::vector<std::string>{};
    // An empty file still splits into one line, hence the test for at most one rather than none.
    if (table.lines_.size() <= 1) {
        if (const auto first = TableText(1)) table.lines_ = SplitLines(*first);
    }
    table.rows = ToInt(table.Line(1));
    int header = 3;
    if (table.Line(3).find('#') != std::string::npos) {
        // The count follows the '#', and the clamp bounds it: "#3" gives 3, "#0" gives 1 and "#20"
        // gives 14.
        table.missions = std::clamp(ToInt(std::string_view(table.Line(3)).substr(1)), 1, kMostMissions);
        header = 4;
    }
    table.firstKeyLine = table.rows + header;
    if (static_cast<size_t>(table.firstKeyLine) >= table.lines_.size())
        engine::Log::Write("map: the table of level ", table.level, " of world ", table.world,
                           " is too short for its header");
    return table;
}

const std::string& MapLevelTable::Line(int i) const {
    return i >= 0 && static_cast<size_t>(i) < lines_.size() ? lines_[i] : kNoLine;
}

std::string MapLevelTable::IconKey() const { return missions < 2 ? Line(firstKeyLine) : "Multiple"; }

int MapLevelTable::IconOf(std::string_view key) {
    for (const KeyIcon& entry : kIcons)
        if (entry.key == key) return entry.icon;
    // An unknown or empty key gets the same icon as the score goals.
    return 0;
}

int MapLevelTable::NextKeyLine(int k) const {
    const std::string& key = Line(k);
    if (key == "BringDownInTurns" || key == "BringDownInTime") return k + 5 + rows;
    if (key == "JellyInTurns" || key == "JellyInTime") return k + 4 + rows;
    if (key == "BalanceInTurns" || key == "BalanceInTime" || key == "DigInTurns" || key == "DigInTime") return k + 6;
    return k + 5;
}
