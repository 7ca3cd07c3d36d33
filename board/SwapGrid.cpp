#include "board/SwapGrid.h"

#include <algorithm>

#include "board/SwapRule.h"
#include "level/InGameManager.h"

SwapGrid::SwapGrid(const InGameManager& root) : columns_(static_cast<int>(root.glavnaMatrica.size())) {
    for (const auto& column : root.glavnaMatrica) rows_ = std::max(rows_, static_cast<int>(column.size()));
    stride_ = rows_ + 2 * kMargin;
    const size_t cells = static_cast<size_t>(columns_ + 2 * kMargin) * static_cast<size_t>(stride_);
    gems_.resize(cells);
    runColours_.resize(cells);
    for (int c = 0; c < columns_; ++c)
        for (int r = 0; r < rows_; ++r)
            if (const GemScript* piece = root.LivePieceAt(c, r)) {
                const Gem& gem = piece->tipLoptice;
                gems_[Index(c, r)] = gem;
                if (JoinsRun(gem, gem.gemColor)) runColours_[Index(c, r)] = {true, gem.gemColor};
            }
}

bool SwapGrid::IsMove(engine::Vector2 a, engine::Vector2 b) const { return IsSwapMove(a, b, *this); }

const Gem* SwapGrid::At(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return nullptr;
    const std::optional<Gem>& cell = gems_[Index(column, row)];
    return cell ? &*cell : nullptr;
}
