/*
 * Finds the text of a level's table, splits it into lines and reads the header numbers from it.
 * Load runs Find and then Read, and stamps the result with the world and level really used, which
 * may differ from those asked for. Callers then start at FirstKeyLine and move on with
 * NextKeyLine, which needs the row count because a block's length can depend on it.
 */
#include "levelflow/GoalTable.h"

#include <climits>
#include <utility>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextParse.h"
#include "level/GameTypes.h"
#include "level/LevelTable.h"
#include "services/ProgressKeys.h"

namespace {

std::string_view WithoutReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The carriage return goes first, so "9\r" is read as 9.
std::optional<int> Number(std::string_view text) { return engine::ParseInt(WithoutReturn(text), INT_MIN, INT_MAX); }

// Line returns a reference, so its empty answer has to be an object that outlives the call.
const std::string kNoLine;

}  // namespace

std::string GoalTable::Path(int world, int level) {
    return "Tables/TableLevel" + std::to_string(ProgressKeys::GlobalLevel(world, level));
}

GoalTable::Source GoalTable::Find(int world, int level, std::string_view who) {
    std::optional<std::string> text = engine::Resources::LoadText(Path(world, level));
    if (!text) {
        engine::Log::Write(who, "no table for level ", level, " of world ", world, " (", Path(world, level),
                           ": no such level table), showing its level 1");
        level = 1;
        text = engine::Resources::LoadText(Path(world, level));
    }
    if (!text) {
        engine::Log::Write(who, "no table for level 1 of world ", world, ", showing the first level");
        // level is already 1 here, set by the first fallback.
        world = 1;
        text = engine::Resources::LoadText(Path(world, level));
    }
    return {world, level, std::move(text)};
}

GoalTable GoalTable::Load(int world, int level, std::string_view who) {
    const Source source = Find(world, level, who);
    GoalTable table = Read(source.text.value_or(""));
    table.world = source.world;
    table.level = source.level;
    return table;
}

GoalTable GoalTable::Read(std::string_view text) {
    GoalTable table;
    table.lines_ = engine::Split(text, '\n');
    table.size = Number(table.Line(0));
    table.rows = Number(table.Line(1));
    table.several = table.Line(3).find('#') != std::string::npos;
    // The line contains "#", so it has at least one character and substr(1) cannot throw; "#3"
    // gives 3.
    if (table.several) table.missions = Number(std::string_view(table.Line(3)).substr(1));
    return table;
}

const std::string& GoalTable::Line(int i) const {
    return i >= 0 && i < LineCount() ? lines_[static_cast<size_t>(i)] : kNoLine;
}

std::optional<std::string_view> GoalTable::Value(int i) const {
    if (i < 0 || i >= LineCount()) return std::nullopt;
    return WithoutReturn(lines_[static_cast<size_t>(i)]);
}

int GoalTable::NextKeyLine(int k) const {
    // An unknown key counts as a score block.
    const GameTypes kind = LevelTable::KindOfKey(Line(k)).value_or(GameTypes::PointsTurns);
    return k + LevelTable::BlockLength(kind, rows.value_or(0));
}
