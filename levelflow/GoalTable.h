#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of a level table that the goal panels and the map's level buttons read: the board
// size and row count, the mission count and each mission block's key line. A missing table falls
// back to level 1 of the same world, then to the first level of the game.
class GoalTable {
public:
    // "Tables/TableLevel" + the level's number counted over all worlds.
    static std::string Path(int world, int level);
    // The text of level L's table of world W, or of the one it falls back to; world and level say
    // which. Each fallback is logged after `who`.
    struct Source {
        int world;
        int level;
        std::optional<std::string> text;
    };
    static Source Find(int world, int level, std::string_view who);
    // The table Find finds, read; without one, a single empty line.
    static GoalTable Load(int world, int level, std::string_view who);
    static GoalTable Read(std::string_view text);

    int world = 1;
    int level = 1;
    // Lines 0 and 1; none when not a whole number.
    std::optional<int> size;
    std::optional<int> rows;
    // Line 3 holds "#" and the mission count (none when not a whole number).
    bool several = false;
    std::optional<int> missions;

    // Line i as written, empty past the end of the table.
    const std::string& Line(int i) const;
    // Line i without a trailing carriage return; none past the end.
    std::optional<std::string_view> Value(int i) const;
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // 1 for one mission, else the count of line 3.
    std::optional<int> MissionCount() const { return several ? missions : std::optional<int>(1); }
    // Line of the first mission block's key.
    int FirstKeyLine() const { return rows.value_or(0) + (several ? 4 : 3); }
    // The key line of the block after the one whose key stands at line k.
    int NextKeyLine(int k) const;

private:
    std::vector<std::string> lines_;
};
