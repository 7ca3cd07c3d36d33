// The contagious spread: once per move, after a move that destroyed no contagious piece, one
// contagious piece infects one neighbour.
#include "engine/Random.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// The neighbour of a draw: 1 right, 2 left, 3 up, 4 down; 0 is no direction.
constexpr int kSteps[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};

}  // namespace

bool InGameManager::Infect(int x, int y) {
    const int d = engine::Random::Range(0, 5);
    for (int k = 0; k < 4; ++k) {
        const int step = (d + k) % 5;
        if (step == 0) continue;
        GemScript* neighbour = LivePieceAt(x + kSteps[step][0], y + kSteps[step][1]);
        if (!neighbour || !neighbour->tipLoptice.CanBeContagious()) continue;
        neighbour->switchToContagiuos();
        return true;
    }
    return false;
}

void InGameManager::InicirajNovu() {
    if (IsTurnMission() ? movesSoFar == startMoves : secondsSoFar == startSeconds) return;
    if (brojKolona < 1 || brojVrsta < 1) return;
    const int i = engine::Random::Range(0, brojKolona);
    const int j = engine::Random::Range(0, brojVrsta);
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            const int x = (i + c) % brojKolona;
            const int y = (j + r) % brojVrsta;
            const GemScript* piece = LivePieceAt(x, y);
            if (piece && piece->tipLoptice.gemType == Kind::Contagious && Infect(x, y)) return;
        }
    }
    checkForAvaiableMoves();
}
