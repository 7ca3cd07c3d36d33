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

private:
    const Gem* At(int column, int row) const;

    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::optional<Gem>> cells_;  // column by column; none for no live piece
};
