#pragma once

#include <optional>
#include <vector>

#include "board/Gem.h"
#include "engine/Math.h"

class InGameManager;

// The kinds and colours of the board's live pieces, copied once so that a scan can test every
// pair of cells without reading the pieces again. It answers as the board it was taken from did;
// take a new one once the board changes.
class SwapGrid {
public:
    explicit SwapGrid(const InGameManager& root);

    // What InGameManager::checkLanac(a, b) said when the grid was taken.
    bool IsMove(engine::Vector2 a, engine::Vector2 b) const;

    // The questions of the swap rule (board/SwapRule.h).
    const Gem* At(int column, int row) const;
    bool Joins(int column, int row, GemColorEnum colour) const {
        const RunColour& cell = runColours_[Index(column, row)];
        return cell.joins && cell.colour == colour;
    }

private:
    // Empty cells around the board, as far as the rule looks past its edges.
    static constexpr int kMargin = 2;
    // The colour whose runs the piece joins, when it joins any.
    struct RunColour {
        bool joins = false;
        GemColorEnum colour = GemColorEnum::Red;
    };

    size_t Index(int column, int row) const {
        return static_cast<size_t>((column + kMargin) * stride_ + row + kMargin);
    }

    int columns_ = 0;
    int rows_ = 0;
    int stride_ = 0;
    std::vector<std::optional<Gem>> gems_;  // none for no live piece
    std::vector<RunColour> runColours_;
};
