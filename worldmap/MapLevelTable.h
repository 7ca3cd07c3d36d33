#pragma once

#include <string>
#include <string_view>
#include <vector>

// The few lines of a level table the map reads for its level buttons and level panel: the row
// count, the number of missions and each mission block's key line. A missing table falls back to
// level 1 of the same world, then to the first level of the game.
class MapLevelTable {
public:
    // The table of level L of world W, or the one it falls back to; world and level say which.
    static MapLevelTable Load(int world, int level);
    // Index into the map's mission icons for a mission key ("Multiple" for several missions).
    static int IconOf(std::string_view key);

    int world = 1;
    int level = 1;
    int rows = 0;
    int missions = 1;
    // Line of the first mission block's key.
    int firstKeyLine = 0;

    // Line i, empty past the end of the table.
    const std::string& Line(int i) const;
    // The key of a single mission, or "Multiple".
    std::string IconKey() const;
    // The key line of the block after the one whose key stands at line k.
    int NextKeyLine(int k) const;

private:
    std::vector<std::string> lines_;
};
