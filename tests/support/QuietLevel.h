#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A plain 5 x 5 level whose board is painted over with a quiet one: no run on it, one move.
struct QuietLevel {
    // A table of one board (top row first) and its mission blocks; cells are table letters.
    static std::string Table(int colours, const std::vector<std::string>& rows,
                             std::string_view missions = "ScoreInTurns\n100000\n200000\n300000\n20") {
        std::string text = std::to_string(rows.empty() ? 0 : rows[0].size()) + "\n" + std::to_string(rows.size()) +
                           "\n" + std::to_string(colours);
        for (const std::string& row : rows) text += "\n" + row;
        return text + "\n" + std::string(missions);
    }

    // The table of a plain 5 x 5 level, for the quiet board to be painted over; the quiet board's
    // own rows are paint cells, not table letters ("O" would make a rocket).
    static std::string QuietTable(std::string_view missions = "ScoreInTurns\n100000\n200000\n300000\n20") {
        return Table(5, std::vector<std::string>(5, "RRRRR"), missions);
    }

    // A 5 x 5 board with no run on it and one move: red (2, 3) up next to the two reds of the top row.
    inline static const std::vector<std::string> kQuietBoard = {
        "RR RR OR PR YR",  // row 4
        "YR OR RR YR OR",  // row 3
        "OR PR YR OR PR",  // row 2
        "PR YR OR PR YR",  // row 1
        "YR OR PR YR OR",  // row 0
    };
    // The script line of that one move.
    static std::string QuietSwap(int64_t frame) { return "at " + std::to_string(frame) + " drag cell 2 3 cell 2 4\n"; }
};
