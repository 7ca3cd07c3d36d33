#include "board/SwapGrid.h"

#include <algorithm>

#include "board/SwapRule.h"
#include "level/InGameManager.h"

SwapGrid::SwapGrid(const InGameManager& root) : columns_(static_cast<int>(root.glavnaMatrica.size())) {
    for (const auto& column : root.glavnaMatrica) rows_ = std::max(rows_, static_cast<int>(column.size()));
    cells_.resize(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    for (int c = 0; c < columns_; ++c)
        for (int r = 0; r < rows_; ++r)
            if (const GemScript* piece = root.LivePieceAt(c, r))
                cells_[static_cast<size_t>(c * rows_ + r)] = piece->tipLoptice;
}

bool SwapGrid::IsMove(engine::Vector2 a, engine::Vector2 b) const {
    return IsSwapMove(a, b, [this](int column, int row) { return At(column, row); });
}

const Gem* SwapGrid::At(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    const std::optional<Gem>& cell = cells_[static_cast<size_t>(column * rows_ + row)];
    return cell ? &*cell : nullptr;
}
