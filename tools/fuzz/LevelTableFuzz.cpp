// The level table reader: any text reads, and the table keeps the shape its users index by.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "level/LevelTable.h"
#include "tools/fuzz/QuietLog.h"

namespace {
// Reads a level table and then its tutorial colours from the same text, and traps as soon as one
// rule about the result is broken. The size checks come first because the later checks and loops
// take `rows` and `columns` as their bounds. Lookups whose results are discarded are made only to
// see that they return.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QuietLog quietLog;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    LevelTable table = ReadLevelTable(text, "TableLevelFuzz");
    ReadTutorialColours(table, text, "TableLevelFuzzTutorial");

    const int columns = table.brojKolona, rows = table.brojVrsta;
    Require(columns >= 0 && columns <= LevelTable::kMaxColumns && rows >= 0 && rows <= LevelTable::kMaxRows);
    Require(table.brojRazlBoja >= 3 && table.brojRazlBoja <= 6);
    Require(static_cast<int>(table.board.size()) == rows);
    for (const auto& line : table.board) Require(static_cast<int>(line.size()) == columns);
    Require(static_cast<int>(table.missions.size()) == table.numberOfMissions);
    for (const auto& mission : table.missions) {
        // An empty layer is accepted as it is; one that has rows must have as many as the board.
        if (!mission.layer.empty()) Require(static_cast<int>(mission.layer.size()) == rows);
        for (int tier = 1; tier <= 3; ++tier) static_cast<void>(mission.MovesOrSeconds(tier));
        for (const auto& goals : mission.tierGoals)
            for (const auto& goal : goals) static_cast<void>(goal.Tip());
        // Both loops start at -1 and include the size itself, so lookups also land one step
        // outside the grid on each side: 9 columns are asked for -1 to 9.
        for (int row = -1; row <= rows; ++row)
            for (int column = -1; column <= columns; ++column) static_cast<void>(mission.LayerAt(column, row));
    }
    for (int row = -1; row <= rows; ++row)
        for (int column = -1; column <= columns; ++column) {
            static_cast<void>(table.Cell(column, row));
            static_cast<void>(table.TutorialColour(column, row));
        }
    for (const auto& countdown : table.countdowns) Require(table.Cell(countdown.column, countdown.row) != 'N');
    if (table.IsDigLevel()) Require(static_cast<int>(table.digPrefabs.size()) == rows);
    return 0;
}
