// The moving list's protocol: pieces taken onto the list, its text for the log, the rebuild from
// the board, the forcing of bombs that wait for their second explosion, and the two watchdogs
// that repair a list or a bomb count that stalls.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// A list or a bomb count unchanged this many frames is repaired.
constexpr int kStallFrames = 90;

}  // namespace

std::string InGameManager::MovingListText() {
    std::string text = "[";
    for (size_t i = 0; i < brojLopticaKojeSeKrecu.size(); ++i) {
        if (i > 0) text += ", ";
        const GemScript* piece = brojLopticaKojeSeKrecu[i].get();
        text += piece ? std::to_string(static_cast<int>(piece->polozajUmatrici.x)) + ":" +
                            std::to_string(static_cast<int>(piece->polozajUmatrici.y))
                      : std::string("gone");
    }
    return text + "]";
}

void InGameManager::CheckLopticeKojeSeKrecu() {
    engine::Log::Write("AAAAAAAAAAAAAAAAAAAAAA", MovingListText());
    int moving = 0;
    std::vector<Cell> bombs;
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            GemScript* piece = PieceAt(c, r);
            if (!piece || piece->markedForDestroy) continue;
            if (piece->krecemSe) {
                brojLopticaKojeSeKrecu.push_back(piece);
                ++moving;
            } else if (piece->tipLoptice.gemType == Kind::Bomb && piece->bombCounter == 0) {
                bombs.push_back({static_cast<float>(c), static_cast<float>(r)});
            }
        }
    }
    if (moving > 0) return;
    aktivneBombe = 0;
    killBomb = false;
    brojLopticaKojeSeKrecu = {};
    for (const Cell cell : bombs) {
        GemScript* piece = PieceAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        if (piece && piece->tipLoptice.gemType == Kind::Bomb && piece->bombCounter == 0 && !piece->krecemSe)
            piece->krecemSe = true;
    }
}

void InGameManager::NadjiBombe() {
    killBomb = false;
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            GemScript* piece = PieceAt(c, r);
            if (!piece || piece->markedForDestroy || piece->vecProverena || piece->tipLoptice.gemType != Kind::Bomb ||
                piece->bombCounter != 0)
                continue;
            proveriRupe = true;
            piece->vecProverena = true;
            if (!piece->krecemSe) {
                piece->krecemSe = true;
                brojLopticaKojeSeKrecu.push_back(piece);
            }
            piece->lanacUspesan = true;
            piece->redniBrojUlancu = 0;
        }
    }
    killBomb = false;
}

void InGameManager::TakeAsChainMember(GemScript& piece, int order) {
    piece.krecemSe = true;
    piece.lanacUspesan = true;
    piece.vecProverena = true;
    piece.redniBrojUlancu = order;
    brojLopticaKojeSeKrecu.emplace_back(&piece);
}

void InGameManager::BombWatchdog() {
    if (previousBomb == 0) {
        previousBomb = static_cast<float>(aktivneBombe);
        reapeatB = 0;
    }
    if (previousBomb != static_cast<float>(aktivneBombe)) {
        reapeatB = 0;
        previousBomb = static_cast<float>(aktivneBombe);
        return;
    }
    if (++reapeatB != kStallFrames) return;
    // Re-armed after firing, so a later stall with the same count is caught too.
    reapeatB = 0;
    if (!SecondStageBombLeft()) {
        // Nothing left to explode: the count would hold the move forever.
        engine::Log::Write("aktivneBombe ", aktivneBombe, " with no bomb left to explode");
        aktivneBombe = 0;
        return;
    }
    killBomb = true;
    NadjiBombe();
}

bool InGameManager::SecondStageBombLeft() const {
    for (int c = 0; c < brojKolona; ++c)
        for (int r = 0; r < brojVrsta; ++r)
            if (const GemScript* piece = PieceAt(c, r); piece && !piece->markedForDestroy &&
                                                        piece->tipLoptice.gemType == GemTypeEnum::Bomb &&
                                                        piece->bombCounter == 0)
                return true;
    return false;
}

void InGameManager::MovingListWatchdog() {
    const auto count = static_cast<float>(brojLopticaKojeSeKrecu.size());
    if (count == 0) {
        previousLoptice = 0;
        reapeat = 0;
        return;
    }
    if (shuffling) {
        if (engine::Time::time > shufflingStart + 7 && shufflingStart != 0) {
            shuffling = false;
            shufflingStart = 0;
        }
        return;
    }
    if (previousLoptice == 0) {
        previousLoptice = count;
        reapeat = 0;
    }
    if (previousLoptice == count) {
        ++reapeat;
    } else {
        reapeat = 0;
        previousLoptice = count;
    }
    if (reapeat == kStallFrames) CheckLopticeKojeSeKrecu();
}
