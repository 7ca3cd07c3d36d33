// The grid of pieces by cell: whether a cell is on the board, the piece in it (live or not), the
// write of a cell, and the step from one cell towards another.
#include "engine/Invariant.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

float Sign(float value) { return static_cast<float>((value > 0) - (value < 0)); }

}  // namespace

bool InGameManager::InBoard(int column, int row) const {
    return column >= 0 && row >= 0 && column < static_cast<int>(glavnaMatrica.size()) &&
           row < static_cast<int>(glavnaMatrica[static_cast<size_t>(column)].size());
}

GemScript* InGameManager::PieceAt(int column, int row) const {
    return InBoard(column, row) ? glavnaMatrica[static_cast<size_t>(column)][static_cast<size_t>(row)].get() : nullptr;
}

GemScript* InGameManager::LivePieceAt(int column, int row) const {
    GemScript* piece = PieceAt(column, row);
    return piece && !piece->markedForDestroy ? piece : nullptr;
}

bool InGameManager::proveriPozicijuUMatrici(int x, int y) const { return LivePieceAt(x, y) != nullptr; }

void InGameManager::SetPieceAt(Cell cell, GemScript* piece) {
    if (!engine::Check(InBoard(cell), "a piece is put in a cell outside the board")) return;
    glavnaMatrica[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = piece;
}

InGameManager::Cell InGameManager::Direction(Cell from, Cell to) { return {Sign(to.x - from.x), Sign(to.y - from.y)}; }
