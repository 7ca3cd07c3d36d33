// The player's swap: the first press, the drag onto a neighbour, the test whether swapping two
// cells is a move, and the swap itself or its there-and-back motion.
#include <cmath>

#include "board/SwapRule.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;
using Cell = InGameManager::Cell;

namespace {

// Stands for no cell: it marks a cleared selection, and a press passed with this value clears the
// selection.
constexpr Cell kNone{-1, -1};

// Kinds that are never taken into a swap.
bool Fixed(Kind kind) {
    switch (kind) {
        case Kind::Frozen:
        case Kind::FrozenKillerBomb:
        case Kind::Contagious:
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3:
        case Kind::Dead: return true;
        default: return false;
    }
}

float Distance(Cell a, Cell b) { return (a - b).magnitude(); }

// The board's pieces as the swap rule reads them.
struct LiveBoard {
    const InGameManager& root;
    // Gives null where no live piece lies, which Joins takes as a cell that ends the run.
    const Gem* At(int column, int row) const {
        const GemScript* piece = root.LivePieceAt(column, row);
        return piece ? &piece->tipLoptice : nullptr;
    }
    bool Joins(int column, int row, GemColorEnum colour) const {
        const Gem* gem = At(column, row);
        return gem && JoinsRun(*gem, colour);
    }
};

}  // namespace

// Every condition must hold at once. The empty moving list matters most after a swap: both
// ValidSwap and InvalidSwap put their two pieces on it, so no further swap is taken until those
// entries are gone.
bool InGameManager::TakesSwap() const {
    return potezDozvoljen && !endOfGame && !readyToFinish && !paused && brojLopticaKojeSeKrecu.empty() &&
           !proveriRupe && !proveriLance && !proveriLanceSmall && !checkForMoves && !shuffling && !restarting &&
           !animatingMovement && jumping == 0 && !inAppOut && !outOfLives && !continueOfferOpen;
}

// Handles both halves of the gesture. A press returns true when it has selected a piece; a drag
// returns true only when it moves the selection to a new cell, and false once a swap has been
// started or refused.
bool InGameManager::selektujemLopticu(Cell selekcija, bool isStart) {
    popuniTabluBezPoteza = 0;
    if (isStart) {
        if (selekcija == kNone) {
            selektovanaLoptica = kNone;
            return false;
        }
        const GemScript* piece = PieceAt(selekcija);
        if (!piece || piece->markedForDestroy || Fixed(piece->tipLoptice.gemType)) return false;
        selektovanaLoptica = selekcija;
        return true;
    }

    GemScript* second = PieceAt(selekcija);
    if (!second || Fixed(second->tipLoptice.gemType)) {
        selektovanaLoptica = kNone;
        return false;
    }
    // Side neighbours are exactly 1 apart. A diagonal such as (2,3) to (3,4) is about 1.41, so it
    // reselects instead of swapping. So does a drag with nothing selected, since even (0,0) is
    // about 1.41 from kNone.
    if (Distance(selektovanaLoptica, selekcija) > 1) {
        second->SelektujSe(false);
        selektovanaLoptica = selekcija;
        return true;
    }
    const Cell first = selektovanaLoptica;
    GemScript* firstPiece = PieceAt(first);
    if (!firstPiece) {
        // The pressed cell has emptied since the press: nothing to swap with.
        selektovanaLoptica = kNone;
        return false;
    }
    if (checkLanac(selekcija, first))
        ValidSwap(first, selekcija);
    else
        InvalidSwap(first, selekcija);
    return false;
}

// Both cells must hold a piece, as the caller has checked; the pointers are used without a test.
// Unlike InvalidSwap, this changes the board itself, charges a move on turn missions and asks for
// the runs to be judged.
void InGameManager::ValidSwap(Cell first, Cell second) {
    GemScript* firstPiece = PieceAt(first);
    GemScript* secondPiece = PieceAt(second);
    if (oneMove) {
        oneMove = false;
        skipOnce = true;
    }
    // A move permission left over from an earlier invalid swap must not come back mid-move.
    CancelInvoke("DozvoliPotez");
    EndOfMove.Raise();
    CheckMake();
    rocketEndMove = false;
    setRocket = true;
    if (HolderShuffle && HolderShuffle->activeInHierarchy() && HolderShuffle->transform().childCount() > 0) {
        engine::GameObject& button = HolderShuffle->transform().GetChild(0)->gameObject();
        if (auto* face = button.GetComponent<engine::SpriteRenderer>()) face->sprite = shuffleActiveSprite;
        if (auto* collider = button.GetComponent<engine::BoxCollider>()) collider->enabled = true;
    }
    shuffleInThisMove = false;
    destroyedContagious = false;
    onlyOnce = false;
    if (IsTurnMission()) {
        if (listicZaPoteze) listicZaPoteze->Play("Alarm Moves Lista");
        --movesSoFar;
        ShowMoves();
    }
    objectToCheck1 = first;
    objectToCheck2 = second;

    const Cell d = Direction(first, second);
    for (GemScript* piece : {firstPiece, secondPiece}) {
        // Waypoints left from an earlier fall are dropped, leaving each piece just its target to
        // head for.
        piece->Path.clear();
        piece->krecemSe = true;
        piece->brzinaKretanja = brzinaRokade;
    }
    firstPiece->targetPolozajUmatrici = second;
    firstPiece->smerKretanja = d;
    secondPiece->targetPolozajUmatrici = first;
    secondPiece->smerKretanja = d * -1.0f;

    // The board holds the new arrangement from here on, while the pieces are still travelling.
    // Both pointers were read beforehand, so the first write cannot lose a piece.
    SetPieceAt(first, secondPiece);
    SetPieceAt(second, firstPiece);
    brojLopticaKojeSeKrecu.push_back(secondPiece);
    brojLopticaKojeSeKrecu.push_back(firstPiece);
    firstPiece->SelektujSe(false);

    selektovanaLoptica = kNone;
    potezDozvoljen = false;
    // Requests the judging of the swapped pair. PronadjiLanceSmall clears the flag, and until then
    // TakesSwap refuses input.
    proveriLanceSmall = true;
}

// The board's cells are not rewritten and no move is charged; only the motion is set up.
void InGameManager::InvalidSwap(Cell first, Cell second) {
    GemScript* firstPiece = PieceAt(first);
    GemScript* secondPiece = PieceAt(second);
    if (SoundOn() && soundReplaceWrong) soundReplaceWrong->PlayOneShot(soundReplaceWrong->clip);
    // With oneMove set the permission is left standing, yet TakesSwap still refuses while the two
    // pieces are on the moving list.
    if (!oneMove) potezDozvoljen = false;
    for (GemScript* piece : {firstPiece, secondPiece}) {
        piece->SelektujSe(false);
        piece->brzinaKretanja = brzinaRokade;
        piece->krecemSe = true;
        piece->lanacUspesan = false;
    }
    // There and back: each piece ends where it stood, and its landing writes it back there.
    secondPiece->Path = {first, second};
    secondPiece->targetPolozajUmatrici = second;
    // For a swap of (2,3) and (3,3), the first piece travels to (3,3) and back to (2,3), which is
    // also its target.
    firstPiece->Path = {second, first};
    firstPiece->targetPolozajUmatrici = first;
    // These directions fit the outward leg only; the way back runs opposite.
    const Cell d = Direction(first, second);
    firstPiece->smerKretanja = d;
    secondPiece->smerKretanja = d * -1.0f;
    brojLopticaKojeSeKrecu.push_back(secondPiece);
    brojLopticaKojeSeKrecu.push_back(firstPiece);
    selektovanaLoptica = kNone;
    // The delay grows with brzinaPada: a value of 0.01 gives 2.4. A valid swap made before it runs
    // out cancels the call.
    Invoke("DozvoliPotez", brzinaPada * 4 * 60);
}

// The rule reads the board through a const view, so the question is answered before any piece is
// moved.
bool InGameManager::checkLanac(Cell a, Cell b) const { return IsSwapMove(a, b, LiveBoard{*this}); }
