#pragma once

#include <string>
#include <vector>

// A 5 x 5 board without a run of its own, in the `board` dump's rows (top row first): the colour
// of (column, row) is (column + 2 row) mod 5 over B G Y O P. Tests paint their pieces over it.
namespace quiet_board {

inline const std::vector<std::string> kRows = {
    "OR PR BR GR YR", "GR YR OR PR BR", "PR BR GR YR OR", "YR OR PR BR GR", "BR GR YR OR PR",
};

struct Paint {
    int column, row;
    const char* piece;
};

inline std::vector<std::string> Painted(const std::vector<Paint>& paint) {
    std::vector<std::string> rows = kRows;
    for (const Paint& p : paint)
        rows[static_cast<size_t>(4 - p.row)].replace(static_cast<size_t>(p.column) * 3, 2, p.piece);
    return rows;
}

}  // namespace quiet_board
