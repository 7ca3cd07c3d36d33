/*
 * Flattens the board's columns into one padded array, each piece's run test worked out once, so
 * the shared swap rule reads plain cells.
 */
#include "board/SwapGrid.h"

#include <algorithm>

#include "board/SwapRule.h"
#include "level/InGameManager.h"

const SwapGrid& SwapGrid::Read(const InGameManager& root) {
    columns_ = static_cast<int>(root.glavnaMatrica.size());
    rows_ = 0;
    // Columns may differ in length: the longest sets the row count, and the missing ends stay
    // empty cells.
    for (const auto& column : root.glavnaMatrica) rows_ = std::max(rows_, static_cast<int>(column.size()));
    stride_ = rows_ + 2 * kMargin;
    // Resets the margin too, so nothing of the last read remains.
    cells_.assign(static_cast<size_t>(columns_ + 2 * kMargin) * static_cast<size_t>(stride_), Cell{});
    for (int c = 0; c < columns_; ++c) {
        const auto& column = root.glavnaMatrica[static_cast<size_t>(c)];
        for (int r = 0; r < static_cast<int>(column.size()); ++r) {
            const GemScript* piece = column[static_cast<size_t>(r)].get();
            if (!piece || piece->markedForDestroy) continue;
            const Gem& gem = piece->tipLoptice;
            cells_[Index(c, r)] = {gem, true, JoinsRun(gem, gem.gemColor)};
        }
    }
    return *this;
}

bool SwapGrid::IsMove(engine::Vector2 a, engine::Vector2 b) const { return IsSwapMove(a, b, *this); }
