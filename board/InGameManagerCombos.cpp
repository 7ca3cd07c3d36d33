// Swap-pair resolution of two specials combined: two colour bombs, a colour bomb with any
// partner, a striped piece with a bomb, two bombs and two striped pieces.
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

bool Striped(const Gem& gem) { return gem.gemType == Kind::SpecialVertical || gem.gemType == Kind::SpecialHorizontal; }
bool ColourBomb(const Gem& gem) { return gem.gemType == Kind::SpecialSuper; }
bool Bomb(const Gem& gem) { return gem.gemType == Kind::Bomb; }

// Kinds the board-wide and square sweeps of a combination pass over.
bool PassedOver(Kind kind) { return kind == Kind::DropDown || kind == Kind::DeadMoveThrough || kind == Kind::Dead; }

// Stones lose a layer and ice breaks instead of being taken; true when the piece was one of them.
bool HitInPlace(GemScript& piece) {
    // One call covers one hit, so a Stone3 caught by a sweep is hit once and not cleared through
    // all its layers. A false result leaves the piece untouched and tells the caller to take it as
    // usual.
    switch (piece.tipLoptice.gemType) {
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3: piece.BreakStone(); return true;
        case Kind::Frozen: piece.UnFreeze(); return true;
        case Kind::FrozenKillerBomb: piece.UnFreezeBomb(); return true;
        default: return false;
    }
}

}  // namespace

// A is the piece of selekcija and B that of selekcija2; the handlers look the pieces up again by
// cell, so the gems must match the cells on entry. The pair of colour bombs is tested first,
// because either single colour bomb test would also accept it. The roles are then sorted by
// argument order: StripedBomb takes the bomb's cell first whichever way the player swapped. False
// means that no combination applied and nothing was changed, for example for a striped piece with
// a regular one.
bool InGameManager::ResolveSpecialPair(Cell selekcija, Cell selekcija2, const Gem& A, const Gem& B) {
    if (ColourBomb(A) && ColourBomb(B)) {
        DoubleColourBomb(selekcija, selekcija2);
    } else if (ColourBomb(A)) {
        ColourBombWithPartner(selekcija, selekcija2, true);
    } else if (ColourBomb(B)) {
        ColourBombWithPartner(selekcija2, selekcija, false);
    } else if (Striped(A) && Bomb(B)) {
        StripedBomb(selekcija2, selekcija);
    } else if (Bomb(A) && Striped(B)) {
        StripedBomb(selekcija, selekcija2);
    } else if (Bomb(A) && Bomb(B)) {
        DoubleBomb(selekcija, selekcija2);
    } else if (Striped(A) && Striped(B)) {
        DoubleStripe(selekcija, selekcija2);
    } else {
        return false;
    }
    return true;
}

// Removes a piece outside the chain, for combinations that replace its own effect. The count of
// waiting bombs stops at zero, so a bomb that was not counted cannot push it negative.
void InGameManager::DestroyAtOnce(GemScript& piece) {
    // A second-stage bomb that goes without its second explosion no longer waits for one.
    if (piece.tipLoptice.gemType == Kind::Bomb && piece.bombCounter == 0 && aktivneBombe > 0) --aktivneBombe;
    engine::Destroy(&piece.gameObject());
    // Scans such as CheckLopticeKojeSeKrecu and NadjiBombe pass over a marked piece, so it is not
    // listed or forced again while its cell still points at it.
    piece.markedForDestroy = true;
}

void InGameManager::DoubleColourBomb(Cell selekcija, Cell selekcija2) {
    ShakeCamera(true);
    PlayEffectSound(soundSuperAndSuper);
    for (const Cell cell : {selekcija, selekcija2})
        if (GemScript* bomb = PieceAt(cell)) bomb->superRegularDestroy = true;
    // The number rises once for each piece taken, so skipped pieces leave no gaps: the pieces
    // taken get 0, 1, 2 and so on.
    int order = 0;
    ForEachLivePiece([&](GemScript& piece, Cell cell) {
        // HitInPlace has to stay last: it changes the piece, and the short circuit keeps it from
        // striking one that was passed over or already checked. A stone or ice that it hits earns
        // no points here and does not join the chain.
        if (PassedOver(piece.tipLoptice.gemType) || piece.vecProverena || HitInPlace(piece)) return;
        piece.vecProverena = true;
        AddPoints(cell, piece.pointValue, piece.tipLoptice.VratiBoju(), false, false);
        piece.ubijaCrna = true;
        TakeAsChainMember(piece, order++);
    });
}

// Takes the colour bomb and the pieces sharing the partner's colour. bombFirst tells whether the
// colour bomb came from the first selected cell, and it changes nothing but the chain numbering.
// If either piece is missing, the method returns before any effect.
void InGameManager::ColourBombWithPartner(Cell bombCell, Cell partnerCell, bool bombFirst) {
    GemScript* bomb = PieceAt(bombCell);
    GemScript* partner = PieceAt(partnerCell);
    if (!bomb || !partner) return;
    ShakeCamera(true);
    bomb->superRegularDestroy = true;
    // This has to be a copy: the partner may be destroyed below, or switched to another stripe by
    // the sweep when it matches its own colour. The colour and kind being compared must stay fixed
    // until the sweep ends.
    const Gem with = partner->tipLoptice;
    if (Striped(with)) {
        PlayEffectSound(soundStripedAndSuper);
        bomb->soundPusten = partner->soundPusten = true;
    } else if (Bomb(with)) {
        PlayEffectSound(soundBombAndSuper);
        bomb->soundPusten = partner->soundPusten = true;
        // Asks for a second wipe. UnistiPonovo waits for the moving list to empty and then draws a
        // colour other than destroyedBoja, so the colour cleared here is not drawn again.
        destroyAgain = true;
        destroyedBoja = with.gemColor;
        DestroyAtOnce(*partner);
    }
    if (!Bomb(with)) PlayEffectSound(soundDestroySuper);
    TakeAsChainMember(*bomb, 0);

    // A partner without a colour of its own (a magic breaker, or whatever a cell without a piece
    // stands in for) shares black with stones and dead cells: those never leave the board, and
    // taken as chain members they would keep the moving list full for good.
    const bool colourless = with.gemColor == GemColorEnum::White || with.gemColor == GemColorEnum::Black;
    // The colour bomb itself holds number 0. When it was selected first, the matching pieces
    // follow from 1; otherwise they start at 0 alongside it.
    int order = bombFirst ? 1 : 0;
    ForEachLivePiece([&](GemScript& piece, Cell cell) {
        if (piece.tipLoptice.gemType == Kind::Jumper || piece.tipLoptice.gemColor != with.gemColor ||
            piece.vecProverena)
            return;
        if (colourless && (!piece.tipLoptice.Movable() || PassedOver(piece.tipLoptice.gemType))) return;
        piece.vecProverena = true;
        if (Striped(with)) {
            // The upper bound of Range is exclusive, so draws run from 0 to 99: the 49 values from
            // 51 up give a vertical stripe and the other 51 a horizontal one. The switch comes
            // before TakeAsChainMember, so the piece enters the chain already striped.
            if (engine::Random::Range(0, 100) >= 51)
                piece.switchToSpecialVertical(1);
            else
                piece.switchToSpecialHorizontal(1);
        }
        AddPoints(cell, piece.pointValue, piece.tipLoptice.VratiBoju(), false, false);
        piece.ubijaCrna = true;
        TakeAsChainMember(piece, order++);
    });
}

// Clears three columns and three rows centred on the bomb's cell, not on the striped one. For a
// bomb at (4, 4) these are columns 3 to 5 and rows 3 to 5; at column 0 the left column is left
// out, and the other edges work the same way. A missing piece does not stop the sweep, since the
// cells alone decide it.
void InGameManager::StripedBomb(Cell bombCell, Cell stripedCell) {
    ShakeCamera(true);
    PlayEffectSound(soundStripedAndBomb);
    GemScript* bomb = PieceAt(bombCell);
    GemScript* striped = PieceAt(stripedCell);
    // DestroyBomb stays silent for a piece with this flag, so the combination's own sound is not
    // doubled.
    if (bomb) bomb->soundPusten = true;
    if (striped) striped->soundPusten = true;
    if (bomb) DestroyAtOnce(*bomb);
    const float x = bombCell.x;
    const float y = bombCell.y;
    DestroyVertical(bombCell, 1, true);
    if (x - 1 >= 0) DestroyVertical({x - 1, y}, 2, true);
    if (x + 1 < static_cast<float>(brojKolona)) DestroyVertical({x + 1, y}, 3, true);
    DestroyHorizontal(bombCell, 1, true);
    if (y - 1 >= 0) DestroyHorizontal({x, y - 1}, 2, true);
    if (y + 1 < static_cast<float>(brojVrsta)) DestroyHorizontal({x, y + 1}, 3, true);
}

// Takes the 5 x 5 square around the first selected cell: for (4, 4), columns and rows 2 to 6. The
// score is given once for the whole square, unlike the colour bomb sweeps, which score piece by
// piece.
void InGameManager::DoubleBomb(Cell selekcija, Cell selekcija2) {
    ShakeCamera(true);
    PlayEffectSound(soundBombAndBomb);
    GemScript* first = PieceAt(selekcija);
    GemScript* second = PieceAt(selekcija2);
    if (first) first->soundPusten = true;
    if (second) second->soundPusten = true;
    const int ax = static_cast<int>(selekcija.x);
    const int ay = static_cast<int>(selekcija.y);
    int sum = 0;
    // The square is not clipped to the board, so the loop depends on LivePieceAt giving null for
    // cells outside it. At corner (0, 0) the loop still starts from -2.
    for (int c = ax - 2; c <= ax + 2; ++c)
        for (int r = ay - 2; r <= ay + 2; ++r) {
            GemScript* piece = LivePieceAt(c, r);
            if (!piece || PassedOver(piece->tipLoptice.gemType) || piece->vecProverena || HitInPlace(*piece)) continue;
            if (piece == first || piece == second) {
                engine::Log::Line("1111");
                // DestroyBomb passes over pieces with this flag, so the explosion of one bomb of
                // the pair does not take the other.
                piece->dontDestroyThisTurn = true;
            }
            piece->ubijaCrna = true;
            // The whole square shares chain number 1, so it goes as one group and not in sequence.
            TakeAsChainMember(*piece, 1);
            sum += piece->pointValue;
        }
    // Either piece may be missing: it then adds 0, and a missing first piece leaves the default
    // tint for the score.
    const int bombs = (first ? first->pointValue : 0) + (second ? second->pointValue : 0);
    AddPoints(selekcija, sum + bombs, first ? first->tipLoptice.VratiBoju() : GemTint{}, true, true);
}

// Clears one row and one column through the second selected cell, whichever way the two stripes
// pointed.
void InGameManager::DoubleStripe(Cell selekcija, Cell selekcija2) {
    PlayEffectSound(soundStripedAndStriped);
    GemScript* first = PieceAt(selekcija);
    GemScript* second = PieceAt(selekcija2);
    if (!first || !second) return;
    first->soundPusten = second->soundPusten = true;
    // This has to precede DestroyAtOnce, because the pair leaves the board there without becoming
    // chain members.
    if (LevelTypeContainsAny({GameTypes::CollectTurns, GameTypes::CollectTime})) {
        CollectStuff2(first);
        CollectStuff2(second);
    }
    DestroyAtOnce(*first);
    DestroyAtOnce(*second);
    DestroyHorizontalAndVertical(selekcija2, 1);
    engine::Log::Write(MovingListText(), "###");
}
