// Whether the board still holds a move, the idle hint, and the reshuffle of a board without one.
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/Extensions.h"
#include "frontend/LanguageManager.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

namespace {

// Lies outside the board, so it cannot be confused with a real cell; a hint cell holding it means
// that no hint is shown.
constexpr InGameManager::Cell kNoCell{-1, -1};
// Reshuffles in a row without a move before the level is lost.
constexpr int kMaxShuffles = 8;
// Follows the four praise frames, 0 to 3, in the same comboSprites.
constexpr int kShuffleBanner = 4;

// Pieces of other kinds, and those marked or flagged dontShuffle, keep their cells, so a reshuffle
// deals around them.
bool Shuffles(const GemScript& piece) {
    switch (piece.tipLoptice.gemType) {
        case GemTypeEnum::Regular:
        case GemTypeEnum::SpecialVertical:
        case GemTypeEnum::SpecialHorizontal:
        case GemTypeEnum::Bomb:
        case GemTypeEnum::SpecialSuper:
        case GemTypeEnum::Chameleon: return !piece.markedForDestroy && !piece.dontShuffle;
        default: return false;
    }
}

}  // namespace

// Looks at neighbouring pairs, vertical ones first and then horizontal ones, and stops at the
// first that makes a move. Pairing a cell with its upper and right neighbours covers each pair
// once. Without a move it starts a reshuffle or, after too many, fails the level.
bool InGameManager::checkForAvaiableMoves() {
    // A board still in motion reads wrong: the check waits for the phase machine to find it at rest.
    checkForMoves = !BoardAtRest();
    // False here means undecided and not "no move"; the raised flag keeps the question open.
    if (checkForMoves) return false;
    const SwapGrid& grid = moveGrid_.Read(*this);
    for (int x = 0; x < brojKolona; ++x)
        for (int y = 0; y + 1 < brojVrsta; ++y)
            if (grid.IsMove(CellAt(x, y), CellAt(x, y + 1))) {
                // A found move ends the run, so only reshuffles in a row count towards the limit.
                toRememberShuffle = 0;
                return true;
            }
    for (int x = 0; x + 1 < brojKolona; ++x)
        for (int y = 0; y < brojVrsta; ++y)
            if (grid.IsMove(CellAt(x, y), CellAt(x + 1, y))) {
                toRememberShuffle = 0;
                return true;
            }
    // The counter rises with each routine started, so values 0 to 8 still lead to a reshuffle.
    // After the ninth it reads 9, and the next check without a move loses the level.
    if (toRememberShuffle > kMaxShuffles) {
        if (engine::GameObject* text = engine::GameObject::Find("outOfMovesText")) {
            if (engine::TextMesh* mesh = Extensions::TextMesh(text)) mesh->text = LanguageManager::outOfMovesText;
            text->SendMessage("funk");
        }
        toRememberShuffle = 0;
        killedByNoMoves = true;
        AnimiranjeKrajaFail();
        shufflingStart = 0;
        shuffling = false;
        StopRoutine("ShuffleBoard");
    } else if (!shuffling && !restarting && jumping == 0) {
        StartRoutine("ShuffleBoard");
        ++toRememberShuffle;
    }
    return false;
}

// Every condition has to hold: one listed piece, pending scan or jump is enough to make the board
// count as in motion.
bool InGameManager::BoardAtRest() const {
    return brojLopticaKojeSeKrecu.empty() && !proveriRupe && !proveriLance && !proveriLanceSmall && jumping == 0;
}

// Starts at a random cell and wraps round the board, so hints vary while the whole board is still
// searched. With 8 columns and i = 5 the order is 5, 6, 7, 0 to 4. The draw cannot start on the
// last column or row, but the wrap reaches both.
void InGameManager::CheckForRandomMove() {
    if (FirstPlay(6)) return;
    // The old hint is dropped before the endOfGame test, so it ends even when no new one may
    // follow.
    StopHint(animirana1, true);
    StopHint(animirana2, true);
    if (endOfGame) return;
    const int i = engine::Random::Range(0, brojKolona - 1);
    const int j = engine::Random::Range(0, brojVrsta - 1);
    const SwapGrid& grid = moveGrid_.Read(*this);
    for (int a = 0; a < brojKolona; ++a) {
        const int x = (i + a) % brojKolona;
        for (int b = 0; b < brojVrsta; ++b) {
            const int y = (j + b) % brojVrsta;
            Cell other = kNoCell;
            if (y + 1 < brojVrsta && grid.IsMove(CellAt(x, y), CellAt(x, y + 1)))
                other = CellAt(x, y + 1);
            else if (x + 1 < brojKolona && grid.IsMove(CellAt(x, y), CellAt(x + 1, y)))
                other = CellAt(x + 1, y);
            if (other == kNoCell) continue;
            animirana1 = CellAt(x, y);
            animirana2 = other;
            // Both pointers are used unchecked, so IsMove must hold only for pairs of cells that
            // have pieces.
            PieceAt(x, y)->AnimateTip();
            PieceAt(other)->AnimateTip();
            return;
        }
    }
    // No pair was found, so the move check takes over and may start a reshuffle.
    checkForAvaiableMoves();
}

void InGameManager::StopAnimiranjeHinta() {
    StopHint(animirana1, false);
    StopHint(animirana2, false);
}

// The cell is taken by reference and reset, so a repeated call does nothing. With skipMarked, a
// piece about to be destroyed keeps its animation, but the hint is forgotten all the same.
void InGameManager::StopHint(Cell& cell, bool skipMarked) {
    if (cell == kNoCell) return;
    GemScript* piece = PieceAt(cell);
    if (piece && !(skipMarked && piece->markedForDestroy)) piece->StopAnimTip();
    cell = kNoCell;
}

void InGameManager::AnnounceShuffle() {
    if (SoundOn())
        if (auto* source = Extensions::Find<engine::AudioSource>("soundShuffle")) source->Play();
    potezDozvoljen = false;
    if (engine::SpriteRenderer* banner = comboSpriteRenderer.get()) {
        banner->SetSpriteFrom(comboSprites, kShuffleBanner);
        if (engine::Animator* animator = Extensions::Animator(&banner->gameObject())) animator->Play("Winner tekst");
    }
    if (engine::Animator* shuffler = Extensions::Animator(engine::GameObject::Find("Shuffler_0")))
        shuffler->Play("Shuffle izlazi");
    StopAnimiranjeHinta();
}

// Draws without replacement: three pieces are drawn from indexes 0 to 2, then 0 to 1, then 0. The
// two lists must be equally long, because each cell uses up one entry, even one whose piece is
// gone.
void InGameManager::DealShuffledPieces() {
    for (const Cell& cell : pozicijeZaShuffle) {
        const int index = engine::Random::Range(0, static_cast<int>(listaZaShuffle.size()));
        GemScript* piece = listaZaShuffle[static_cast<size_t>(index)].get();
        listaZaShuffle.erase(listaZaShuffle.begin() + index);
        if (!piece) {
            engine::Log::Write("ShuffleBoard: a piece taken off the board is gone; cell ", cell.x, ":", cell.y,
                               " is left to the refill");
            proveriRupe = true;
            continue;
        }
        SetPieceAt(cell, piece);
        // Grid and piece record the same cell, and both are set before MoveBack starts the piece
        // on its way.
        piece->polozajUmatrici = cell;
        piece->targetPolozajUmatrici = cell;
        if (!piece->markedForDestroy) piece->MoveBack();
    }
}

// Runs in stages separated by waits: announce, lift the pieces off, deal them back, and wait for
// them to settle. The level can end during a wait, so endOfGame is tested again after the first
// two.
engine::Routine InGameManager::ShuffleBoard() {
    if (restarting || shuffling || endOfGame) co_return;
    engine::Check(BoardAtRest(), "a reshuffle begins only on a board at rest");
    shufflingStart = engine::Time::time;
    // Set before the first wait, so that a move check in the meantime does not start a second
    // reshuffle.
    shuffling = true;
    AnnounceShuffle();
    potezDozvoljen = false;
    co_await engine::Seconds{0.3f};

    if (endOfGame) {
        potezDozvoljen = true;
        co_return;
    }
    listaZaShuffle.clear();
    pozicijeZaShuffle.clear();
    ForEachLivePiece([&](GemScript& piece, Cell cell) {
        if (!Shuffles(piece)) return;
        // Cell and piece are stored together, which keeps the lists equally long for
        // DealShuffledPieces.
        pozicijeZaShuffle.push_back(cell);
        listaZaShuffle.push_back(&piece);
        piece.MoveOut();
        // From here until the deal the grid has no piece in this cell; listaZaShuffle holds the
        // reference needed to bring it back.
        SetPieceAt(cell, nullptr);
    });
    co_await engine::Seconds{1.1f};

    if (endOfGame) {
        potezDozvoljen = true;
        co_return;
    }
    DealShuffledPieces();

    // The dealt pieces must settle before the chain scan is requested, or it would read a board in
    // motion.
    while (!brojLopticaKojeSeKrecu.empty()) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    // Has to be cleared before the next move check, which otherwise could not start another
    // reshuffle if this deal has no move either.
    shuffling = false;
    shufflingStart = 0;
    // The new arrangement may hold chains: the scan clears them first, and the move check follows
    // on the board at rest, so that a move the scan takes away counts as none.
    proveriLance = true;
    checkForMoves = true;
    idle = 0;
    // A rocket spawn still due gives the move back once it has handed the board back.
    if (!IsInvoking("EndOfmoveRocket")) potezDozvoljen = true;
}
