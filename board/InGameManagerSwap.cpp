// The player's swap: the first press, the drag onto a neighbour, the test whether swapping two
// cells is a move, and the swap itself or its there-and-back motion.
#include <cmath>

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

bool NeverMoves(Kind kind) {
    return kind == Kind::Contagious || kind == Kind::Stone || kind == Kind::Stone2 || kind == Kind::Stone3 ||
           kind == Kind::Dead;
}

bool Either(Kind a, Kind b, Kind x, Kind y) { return (a == x && b == y) || (a == y && b == x); }

bool IsMinorSpecial(Kind kind) {
    return kind == Kind::SpecialVertical || kind == Kind::SpecialHorizontal || kind == Kind::Bomb;
}

float Distance(Cell a, Cell b) { return (a - b).magnitude(); }

}  // namespace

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
        piece->Path.clear();
        piece->krecemSe = true;
        piece->brzinaKretanja = brzinaRokade;
    }
    firstPiece->targetPolozajUmatrici = second;
    firstPiece->smerKretanja = d;
    secondPiece->targetPolozajUmatrici = first;
    secondPiece->smerKretanja = d * -1.0f;

    SetPieceAt(first, secondPiece);
    SetPieceAt(second, firstPiece);
    brojLopticaKojeSeKrecu.push_back(secondPiece);
    brojLopticaKojeSeKrecu.push_back(firstPiece);
    firstPiece->SelektujSe(false);

    selektovanaLoptica = kNone;
    potezDozvoljen = false;
    proveriLanceSmall = true;
}

void InGameManager::InvalidSwap(Cell first, Cell second) {
    GemScript* firstPiece = PieceAt(first);
    GemScript* secondPiece = PieceAt(second);
    if (SoundOn() && soundReplaceWrong) soundReplaceWrong->PlayOneShot(soundReplaceWrong->clip);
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
    firstPiece->Path = {second, first};
    firstPiece->targetPolozajUmatrici = first;
    const Cell d = Direction(first, second);
    firstPiece->smerKretanja = d;
    secondPiece->smerKretanja = d * -1.0f;
    brojLopticaKojeSeKrecu.push_back(secondPiece);
    brojLopticaKojeSeKrecu.push_back(firstPiece);
    selektovanaLoptica = kNone;
    Invoke("DozvoliPotez", brzinaPada * 4 * 60);
}

bool InGameManager::checkLanac(Cell a, Cell b) const {
    const GemScript* pa = PieceAt(a);
    const GemScript* pb = PieceAt(b);
    if (!pa || !pb) return false;
    if (Distance(a, b) != 1) return false;
    if (pa->markedForDestroy || pb->markedForDestroy) return false;
    const Kind ka = pa->tipLoptice.gemType;
    const Kind kb = pb->tipLoptice.gemType;
    if (NeverMoves(ka) || NeverMoves(kb)) return false;

    const bool vertical = a.x == b.x;
    const Cell upOrRight = vertical ? (a.y > b.y ? a : b) : (a.x > b.x ? a : b);
    const Cell downOrLeft = upOrRight == a ? b : a;
    if (!pa->tipLoptice.Movable() || !pb->tipLoptice.Movable()) return false;

    if (Either(ka, kb, Kind::MagicBreaker, Kind::SpecialSuper)) return false;
    if (Either(ka, kb, Kind::Jumper, Kind::SpecialSuper)) return false;
    if (ka == Kind::SpecialSuper && kb != Kind::DropDown && kb != Kind::MagicBreaker && kb != Kind::Jumper) return true;
    if (kb == Kind::SpecialSuper && ka != Kind::DropDown && ka != Kind::MagicBreaker && ka != Kind::Jumper) return true;
    if (IsMinorSpecial(ka) && IsMinorSpecial(kb)) return true;

    const int ux = static_cast<int>(upOrRight.x), uy = static_cast<int>(upOrRight.y);
    const int dx = static_cast<int>(downOrLeft.x), dy = static_cast<int>(downOrLeft.y);
    const Gem gemUR = (upOrRight == a ? pa : pb)->tipLoptice;
    const Gem gemDL = (upOrRight == a ? pb : pa)->tipLoptice;
    const auto count = [this](int x, int y, int direction, bool alongRow, const Gem& gem) {
        return checkLanacRecursive(x, y, 0, direction, alongRow, gem, 0);
    };
    if (vertical) {
        // U = upOrRight, D = downOrLeft.
        return count(ux + 1, uy, 1, true, gemDL) + count(ux - 1, uy, -1, true, gemDL) >= 2 ||
               count(ux, uy + 1, 1, false, gemDL) >= 2 ||
               count(dx + 1, dy, 1, true, gemUR) + count(dx - 1, dy, -1, true, gemUR) >= 2 ||
               count(dx, dy - 1, -1, false, gemUR) >= 2;
    }
    // R = upOrRight, L = downOrLeft.
    return count(ux + 1, uy, 1, true, gemDL) >= 2 ||
           count(ux, uy + 1, 1, false, gemDL) + count(ux, uy - 1, -1, false, gemDL) >= 2 ||
           count(dx - 1, dy, -1, true, gemUR) >= 2 ||
           count(dx, dy + 1, 1, false, gemUR) + count(dx, dy - 1, -1, false, gemUR) >= 2;
}
