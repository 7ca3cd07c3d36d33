// The shared protocol of a move: the moving list's repair, the forcing of bombs that wait for
// their second explosion, the cooling of countdown bombs after a bought continue, and the move
// permission with its praise banner.
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// Praise banners by the points of a move: 201, 451, 1001 and 2001 points and up; -1 for none.
int PraiseIndex(int points) {
    // Tested from the top down, so the first match is the best banner: 450 points give 0, 451 give
    // 1, and 200 give -1. The result is also the frame number in comboSprites.
    if (points >= 2001) return 3;
    if (points >= 1001) return 2;
    if (points >= 451) return 1;
    if (points >= 201) return 0;
    return -1;
}

}  // namespace

// Log text of the moving list by cell: a piece at (3, 4) followed by a destroyed one reads "[3:4,
// gone]".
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

void InGameManager::ShowPraise(int points) {
    const int index = PraiseIndex(points);
    if (index < 0) return;
    if (comboSpriteRenderer) {
        comboSpriteRenderer->SetSpriteFrom(comboSprites, index);
        if (auto* animator = comboSpriteRenderer->gameObject().GetComponent<engine::Animator>())
            animator->Play("Game tekst iskace");
    }
    // The rest is the confetti, kept for the top banner of 2001 points and up.
    if (index < 3) return;
    if (engine::GameObject* holder = engine::GameObject::Find("TOP pamfleti holder"))
        holder->transform().SetPosition({-11.30231f, 21.22584f, 4});
    if (engine::GameObject* confetti = engine::GameObject::Find("Top pamfleti"))
        if (auto* animation = confetti->GetComponent<engine::Animation>()) animation->Play();
}

// Rebuilds the record of what moves from the krecemSe flags on the board, and gathers second-stage
// bombs, those with bombCounter 0, that stand still. The bombs are acted on after the scan, once
// it is known that nothing else moves.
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
    // A single moving piece is enough to leave the counters and the waiting bombs alone.
    if (moving > 0) return;
    aktivneBombe = 0;
    killBomb = false;
    // With nothing in motion, leftover entries are dropped. UnistiPonovo and ShuffleBoard wait for
    // an empty list, and BoardAtRest requires one, so a stale entry would hold them up.
    brojLopticaKojeSeKrecu = {};
    for (const Cell cell : bombs) {
        GemScript* piece = PieceAt(static_cast<int>(cell.x), static_cast<int>(cell.y));
        // This sets the flag alone and leaves the list empty; a later call of this method finds
        // the flag and enters the bomb in the list.
        if (piece && piece->tipLoptice.gemType == Kind::Bomb && piece->bombCounter == 0 && !piece->krecemSe)
            piece->krecemSe = true;
    }
}

// Turns the second-stage bombs still waiting into successful chain members, all numbered 0.
// vecProverena is both test and mark, so a second call does not take the same bomb again while the
// mark stands.
void InGameManager::NadjiBombe() {
    killBomb = false;
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            GemScript* piece = PieceAt(c, r);
            if (!piece || piece->markedForDestroy || piece->vecProverena || piece->tipLoptice.gemType != Kind::Bomb ||
                piece->bombCounter != 0)
                continue;
            // Raised only when a bomb was found; it also keeps BoardAtRest false, so no move check
            // or reshuffle starts meanwhile.
            proveriRupe = true;
            piece->vecProverena = true;
            // A piece already flagged as moving is not entered a second time.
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

void InGameManager::CoolBombs() {
    for (int c = 0; c < brojKolona; ++c) {
        for (int r = 0; r < brojVrsta; ++r) {
            GemScript* piece = PieceAt(c, r);
            if (!piece || piece->markedForDestroy) continue;
            const Kind kind = piece->tipLoptice.gemType;
            if (kind == Kind::KillerBomb || kind == Kind::FrozenKillerBomb) piece->ContinueBombGame();
        }
    }
}

// Ends a move. The banner is chosen before pointsInTurn is cleared, as a reset first would leave 0
// points and no praise. A move of 460 points shows banner 1, and the next one starts from 0 with
// multiplier 1.
void InGameManager::DozvoliPotez() {
    potezDozvoljen = true;
    comboMultiplier = 1;
    ShowPraise(pointsInTurn);
    pointsInTurn = 0;
}
