#pragma once

#include "board/Gem.h"
#include "engine/Math.h"

// Whether a piece of that gem joins a run of the colour.
inline bool JoinsRun(const Gem& gem, GemColorEnum colour) {
    return gem.gemColor == colour && colour != GemColorEnum::White && colour != GemColorEnum::Black &&
           gem.gemType != GemTypeEnum::Jumper;
}

// Whether swapping cells a and b is a move, read from a board through two questions:
// board.At(column, row), the kind and colour of the live piece there, or null for an empty cell,
// a cleared piece or a cell off the board; and board.Joins(column, row, colour), whether a live
// piece there would join a run of that colour (its own colour, neither white nor black, and not a
// jumper). Joins is asked only of cells at most two steps off the board. The live board and a
// copy of it answer through the same rule.
template <typename Board>
bool IsSwapMove(engine::Vector2 a, engine::Vector2 b, const Board& board) {
    using Kind = GemTypeEnum;
    const auto at = [&](engine::Vector2 cell) { return board.At(static_cast<int>(cell.x), static_cast<int>(cell.y)); };
    const Gem* ga = at(a);
    const Gem* gb = at(b);
    if (!ga || !gb) return false;
    if ((a - b).magnitude() != 1) return false;
    const Kind ka = ga->gemType;
    const Kind kb = gb->gemType;
    const auto neverMoves = [](Kind kind) {
        return kind == Kind::Contagious || kind == Kind::Stone || kind == Kind::Stone2 || kind == Kind::Stone3 ||
               kind == Kind::Dead;
    };
    if (neverMoves(ka) || neverMoves(kb)) return false;
    if (!ga->Movable() || !gb->Movable()) return false;

    const auto either = [&](Kind x, Kind y) { return (ka == x && kb == y) || (ka == y && kb == x); };
    if (either(Kind::MagicBreaker, Kind::SpecialSuper)) return false;
    if (either(Kind::Jumper, Kind::SpecialSuper)) return false;
    if (ka == Kind::SpecialSuper && kb != Kind::DropDown && kb != Kind::MagicBreaker && kb != Kind::Jumper) return true;
    if (kb == Kind::SpecialSuper && ka != Kind::DropDown && ka != Kind::MagicBreaker && ka != Kind::Jumper) return true;
    const auto minorSpecial = [](Kind kind) {
        return kind == Kind::SpecialVertical || kind == Kind::SpecialHorizontal || kind == Kind::Bomb;
    };
    if (minorSpecial(ka) && minorSpecial(kb)) return true;

    // Pieces of the moved gem's colour in a line from (x, y) on, in steps of (dx, dy); counted up to two.
    const auto count = [&](int x, int y, int dx, int dy, const Gem& moved) {
        if (moved.gemType == Kind::Jumper || !board.Joins(x, y, moved.gemColor)) return 0;
        return board.Joins(x + dx, y + dy, moved.gemColor) ? 2 : 1;
    };
    const bool vertical = a.x == b.x;
    const engine::Vector2 upOrRight = vertical ? (a.y > b.y ? a : b) : (a.x > b.x ? a : b);
    const engine::Vector2 downOrLeft = upOrRight == a ? b : a;
    const int ux = static_cast<int>(upOrRight.x), uy = static_cast<int>(upOrRight.y);
    const int dx = static_cast<int>(downOrLeft.x), dy = static_cast<int>(downOrLeft.y);
    // The gem that lands on each cell is the other cell's.
    const Gem& toUR = upOrRight == a ? *gb : *ga;
    const Gem& toDL = upOrRight == a ? *ga : *gb;
    if (vertical) {
        return count(ux + 1, uy, 1, 0, toUR) + count(ux - 1, uy, -1, 0, toUR) >= 2 ||
               count(ux, uy + 1, 0, 1, toUR) >= 2 ||
               count(dx + 1, dy, 1, 0, toDL) + count(dx - 1, dy, -1, 0, toDL) >= 2 ||
               count(dx, dy - 1, 0, -1, toDL) >= 2;
    }
    return count(ux + 1, uy, 1, 0, toUR) >= 2 || count(ux, uy + 1, 0, 1, toUR) + count(ux, uy - 1, 0, -1, toUR) >= 2 ||
           count(dx - 1, dy, -1, 0, toDL) >= 2 || count(dx, dy + 1, 0, 1, toDL) + count(dx, dy - 1, 0, -1, toDL) >= 2;
}
