// The grid of pieces by cell: the write of a cell and the step from one cell towards another (the
// look-ups are inline in the header).
#include "engine/Invariant.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

float Sign(float value) { return static_cast<float>((value > 0) - (value < 0)); }

}  // namespace

void InGameManager::SetPieceAt(Cell cell, GemScript* piece) {
    if (!engine::Check(InBoard(cell), "a piece is put in a cell outside the board")) return;
    glavnaMatrica[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = piece;
}

InGameManager::Cell InGameManager::Direction(Cell from, Cell to) { return {Sign(to.x - from.x), Sign(to.y - from.y)}; }
