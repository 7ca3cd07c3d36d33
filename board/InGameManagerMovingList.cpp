// The moving list's protocol: pieces taken onto the list, its text for the log, the rebuild from
// the board, the forcing of bombs that wait for their second explosion, and the two watchdogs
// that repair a list or a bomb count that stalls.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// A list or a bomb count unchanged this many frames is repaired.
constexpr int kStallFrames = 90;

// A bomb that has gone off once and waits for its second explosion.
bool IsSecondStageBomb(const GemScript& piece) {
    return piece.tipLoptice.gemType == Kind::Bomb && piece.bombCounter == 0;
}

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
    // An entry of a piece gone never leaves by itself.
    std::erase_if(brojLopticaKojeSeKrecu, [](const engine::Ref<GemScript>& entry) { return !entry; });
    ForEachLivePiece([&](GemScript& piece, Cell cell) {
        if (piece.krecemSe) {
            if (!OnMovingList(piece)) brojLopticaKojeSeKrecu.push_back(&piece);
            ++moving;
        } else if (IsSecondStageBomb(piece)) {
            bombs.push_back(cell);
        }
    });
    if (moving > 0) return;
    aktivneBombe = 0;
    killBomb = false;
    brojLopticaKojeSeKrecu = {};
    for (const Cell cell : bombs) {
        GemScript* piece = PieceAt(cell);
        if (piece && IsSecondStageBomb(*piece) && !piece->krecemSe) piece->LandAgainAt(cell);
    }
}

void InGameManager::NadjiBombe() {
    killBomb = false;
    ForEachLivePiece([&](GemScript& piece, Cell) {
        if (piece.vecProverena || !IsSecondStageBomb(piece)) return;
        proveriRupe = true;
        piece.vecProverena = true;
        if (!piece.krecemSe) {
            piece.krecemSe = true;
            brojLopticaKojeSeKrecu.push_back(&piece);
        }
        piece.lanacUspesan = true;
        piece.redniBrojUlancu = 0;
    });
    killBomb = false;
}

void InGameManager::TakeAsChainMember(GemScript& piece, int order) {
    // A cleared piece never takes its entry off again: the list would wait for the watchdog.
    if (!engine::Check(!piece.markedForDestroy, "a cleared piece is put on the moving list as a chain member")) return;
    piece.krecemSe = true;
    piece.lanacUspesan = true;
    piece.vecProverena = true;
    piece.redniBrojUlancu = order;
    // Two runs may take the same piece; its removal takes one entry off.
    if (!OnMovingList(piece)) brojLopticaKojeSeKrecu.emplace_back(&piece);
}

bool InGameManager::OnMovingList(const GemScript& piece) {
    return std::any_of(brojLopticaKojeSeKrecu.begin(), brojLopticaKojeSeKrecu.end(),
                       [&](const engine::Ref<GemScript>& entry) { return entry.get() == &piece; });
}

void InGameManager::TakeOffMovingList(GemScript& piece) {
    auto& moving = brojLopticaKojeSeKrecu;
    if (const auto entry = std::find(moving.begin(), moving.end(), engine::Ref<GemScript>(&piece));
        entry != moving.end())
        moving.erase(entry);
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

bool InGameManager::SecondStageBombLeft() const { return AnyLivePiece(IsSecondStageBomb); }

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
    if (reapeat != kStallFrames) return;
    // Re-armed after the repair: a list back at the same size by the next frame stalls again.
    reapeat = 0;
    CheckLopticeKojeSeKrecu();
}
