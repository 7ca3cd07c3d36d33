/*
 * Turns a table into a list of lines and joins them at the end. A full table is the header, the
 * board rows, one block a mission and the trailer; the companion shares the header and puts colour
 * rows after it. Trailer values carry no names, so a line's place gives its meaning and the order
 * of the pushes is the file format. Grids whose cells are placed one by one go through CellRows,
 * while rows already held as text are copied in the order they stand.
 */
#include "tools/levelgen/LevelTableWriter.h"

#include <charconv>
#include <vector>

namespace {

// Gives the shortest text that reads back as the same float, whatever the locale: 0.1f becomes
// "0.1". The text has no closing zero byte, so its end comes from the returned pointer.
std::string Decimal(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc{} ? std::string(text, end) : "0";
}

// Entries are parted by ';' and a zero letter is left out: 20 with 'R', then 5 without a letter,
// give "20R;5". An empty list gives an empty string, which the caller still writes as a line to
// keep the later ones in place.
std::string Goals(const LevelTable::GoalList& goals) {
    std::string text;
    for (const auto& entry : goals) {
        if (!text.empty()) text += ';';
        text += std::to_string(entry.number);
        if (entry.letter) text += entry.letter;
    }
    return text;
}

// Rows of `width` characters a cell, top row first, with `cell` set at (column, row).
class CellRows {
public:
    // The blank sets the width of a cell, so each string passed to Set must be just as long.
    CellRows(int columns, int rows, const std::string& blank)
        : width_(static_cast<int>(blank.size())), rows_(rows, std::string()) {
        for (auto& row : rows_)
            for (int c = 0; c < columns; ++c) row += blank;
    }
    void Set(int column, int row, const std::string& cell) {
        // Rows count from the bottom but are stored from the top: of nine rows, row 0 is the last
        // string. With three characters a cell, column 2 starts at character 6. Nothing checks the
        // position, so it must lie on the board.
        rows_[rows_.size() - 1 - row].replace(column * width_, width_, cell);
    }
    void AppendTo(std::vector<std::string>& lines) const { lines.insert(lines.end(), rows_.begin(), rows_.end()); }

private:
    int width_;
    std::vector<std::string> rows_;
};

std::vector<std::string> Header(const LevelTable& table) {
    std::vector<std::string> lines = {std::to_string(table.brojKolona), std::to_string(table.brojVrsta),
                                      std::to_string(table.brojRazlBoja)};
    // Two missions add the line "#2"; a single one adds none. The blocks come from the mission
    // list and not from this number, so the two must agree.
    if (table.numberOfMissions != 1) lines.push_back("#" + std::to_string(table.numberOfMissions));
    return lines;
}

// The family decides the shape of the block: a key line, a count for bring-down alone, three tier
// lines, then either layer rows or the budget with its extras. A Balance tier puts both pans on
// one line, parted by '/'.
void AppendBlock(const LevelTable::Mission& mission, std::vector<std::string>& lines) {
    const std::string_view family = LevelTable::FamilyOf(mission.kind);
    lines.emplace_back(LevelTable::KeyOf(mission.kind));
    if (family == "BringDown") lines.push_back(std::to_string(mission.bringDownCount));
    for (int t = 0; t < 3; ++t) {
        if (family == "Collect" || family == "Rocket")
            lines.push_back(Goals(mission.tierGoals[t]));
        else if (family == "Balance")
            lines.push_back(Goals(mission.tierGoals[t]) + "/" + Goals(mission.tierRightPan[t]));
        else
            lines.push_back(std::to_string(mission.tierValue[t]));
    }
    // The layer rows end the block for these two families, so their moves or seconds are not
    // written.
    if (family == "BringDown" || family == "Jelly") {
        lines.insert(lines.end(), mission.layer.begin(), mission.layer.end());
        return;
    }
    lines.push_back(std::to_string(mission.movesOrSeconds));
    if (family == "Balance") lines.push_back(std::to_string(mission.maxBalanceGap));
    if (family == "Dig") lines.push_back(std::to_string(mission.firstRow));
}

void AppendTrailer(const LevelTable& table, std::vector<std::string>& lines) {
    const int columns = table.brojKolona, rows = table.brojVrsta;
    lines.push_back(Decimal(table.verovatnocaPadanja));
    lines.push_back(Decimal(table.bombDropRate));
    lines.push_back(std::to_string(table.bombDefault));
    // Each countdown takes two characters: 7 becomes "07" and 12 stays "12". A value must stay
    // below 100 or its row grows longer.
    CellRows countdowns(columns, rows, "00");
    for (const auto& bomb : table.countdowns)
        countdowns.Set(bomb.column, bomb.row, std::string(bomb.value < 10 ? "0" : "") + std::to_string(bomb.value));
    countdowns.AppendTo(lines);
    std::string starts;
    // A start at (3, 8) adds "3:8$", with fractions cut off. Without starts the line is empty but
    // still written.
    for (const auto& start : table.rocketPositions)
        starts += std::to_string(static_cast<int>(start.x)) + ":" + std::to_string(static_cast<int>(start.y)) + "$";
    lines.push_back(starts);
    lines.push_back(Decimal(table.rocketRate));
    lines.push_back(Decimal(table.chameleonRate));
    CellRows teleporters(columns, rows, "NNN");
    for (const auto& exit : table.teleporterExits) teleporters.Set(exit.column, exit.row, "b" + exit.key);
    // A key needs two characters to fill the three of a cell with its 'a' or 'b'. Entries are set
    // after exits, so a cell named in both lists shows the entry.
    for (const auto& entry : table.teleporterEntries) teleporters.Set(entry.column, entry.row, "a" + entry.key);
    teleporters.AppendTo(lines);
    if (!table.IsDigLevel()) return;
    CellRows digCells(columns, rows, "R");
    CellRows digCountdowns(columns, rows, "00");
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Each cell of a dig row packs a letter and two countdown characters: column 2 reads
            // characters 6 to 8. "B12" puts "B" in one grid and "12" in the other, while "##"
            // leaves the countdown at "00".
            const std::string cell = table.digPrefabs[row].substr(3 * column, 3);
            digCells.Set(column, row, cell.substr(0, 1));
            if (cell.substr(1) != "##") digCountdowns.Set(column, row, cell.substr(1));
        }
    }
    digCells.AppendTo(lines);
    digCountdowns.AppendTo(lines);
    lines.push_back(table.rotateDeadDig ? "1" : "0");
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    return text;
}

}  // namespace

std::string LevelTableWriter::Write(const LevelTable& table) {
    std::vector<std::string> lines = Header(table);
    lines.insert(lines.end(), table.board.begin(), table.board.end());
    for (const auto& mission : table.missions) AppendBlock(mission, lines);
    AppendTrailer(table, lines);
    return Join(lines);
}

std::string LevelTableWriter::WriteCompanion(const LevelTable& table) {
    std::vector<std::string> lines = Header(table);
    lines.insert(lines.end(), table.tutorialColours.begin(), table.tutorialColours.end());
    return Join(lines);
}
