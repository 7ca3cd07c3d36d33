#pragma once

#include <vector>

#include "board/Gem.h"
#include "engine/Math.h"

class InGameManager;

// The kinds and colours of the board's live pieces, copied once so that a scan can test every
// pair of cells without reading the pieces again. It answers as the board it was read from did;
// read it again once the board changes.
class SwapGrid {
public:
    SwapGrid() = default;
    explicit SwapGrid(const InGameManager& root) { Read(root); }
    // Copies the board, in the room of the last copy: a board of the same size allocates nothing.
    const SwapGrid& Read(const InGameManager& root);

    // What InGameManager::checkLanac(a, b) said when the grid was read.
    bool IsMove(engine::Vector2 a, engine::Vector2 b) const;

    // The questions of the swap rule (board/SwapRule.h).
    const Gem* At(int column, int row) const {
        if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
        const Cell& cell = cells_[Index(column, row)];
        return cell.live ? &cell.gem : nullptr;
    }
    bool Joins(int column, int row, GemColorEnum colour) const {
        const Cell& cell = cells_[Index(column, row)];
        return cell.joinsRuns && cell.gem.gemColor == colour;
    }

private:
    // Empty cells around the board, as far as the rule looks past its edges.
    static constexpr int kMargin = 2;
    struct Cell {
        Gem gem;
        bool live = false;       // a live piece is there
        bool joinsRuns = false;  // it joins runs of its colour
    };

    size_t Index(int column, int row) const {
        return static_cast<size_t>(column + kMargin) * static_cast<size_t>(stride_) +
               static_cast<size_t>(row + kMargin);
    }

    int columns_ = 0;
    int rows_ = 0;
    int stride_ = 0;
    std::vector<Cell> cells_;  // column by column, the margin included
};
