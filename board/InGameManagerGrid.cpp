// Access to the grid of pieces by cell: the piece in a cell, and the piece unless it is cleared.
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

GemScript* InGameManager::PieceAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= static_cast<int>(glavnaMatrica.size())) return nullptr;
    const auto& line = glavnaMatrica[column];
    if (row >= static_cast<int>(line.size())) return nullptr;
    return line[row].get();
}

GemScript* InGameManager::LivePieceAt(int column, int row) const {
    GemScript* piece = PieceAt(column, row);
    return piece && !piece->markedForDestroy ? piece : nullptr;
}

bool InGameManager::proveriPozicijuUMatrici(int x, int y) const {
    const GemScript* piece = PieceAt(x, y);
    return piece && !piece->markedForDestroy;
}
