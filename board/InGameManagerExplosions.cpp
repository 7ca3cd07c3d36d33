// Bomb and colour-bomb explosions: the two-stage 3 x 3 bomb with its re-arming record, the
// random colour wipe of a cleared colour bomb, the second wipe after a colour bomb met a bomb,
// and the cooling of countdown bombs after a bought continue.
#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// Kinds a bomb's explosion leaves in place, so a bomb standing on one cannot fall.
bool HoldsBombUp(Kind kind) {
    switch (kind) {
        case Kind::Frozen:
        case Kind::FrozenKillerBomb:
        case Kind::DeadMoveThrough:
        case Kind::Dead:
        case Kind::Stone2:
        case Kind::Stone3:
        case Kind::DropDown:
        case Kind::Bomb: return true;
        default: return false;
    }
}

}  // namespace

void InGameManager::RememberBombToRearm(int x, int y, bool aktivnaBomba, engine::GameObject* bomba) {
    // Entries of bombs gone without a second explosion (an earlier level, a restart, a
    // combination that removed the bomb at once) are dropped here, so none outlives its piece.
    std::erase_if(destroyBombAgainList, [](const engine::Ref<engine::GameObject>& entry) { return !entry; });
    const auto known =
        std::find(destroyBombAgainList.begin(), destroyBombAgainList.end(), engine::Ref<engine::GameObject>(bomba));
    if (bomba && known != destroyBombAgainList.end()) {
        destroyBombAgainList.erase(known);
        if (destroyBombAgainList.empty()) destroyBombAgain = false;
        return;
    }
    destroyBombAgain = false;
    const GemScript* below = y - 1 >= 0 ? LivePieceAt(x, y - 1) : nullptr;
    const bool bottomRow = y - 1 < 0;
    if (!bottomRow && !(below && HoldsBombUp(below->tipLoptice.gemType))) return;
    if (aktivnaBomba) {
        destroyBombAgain = true;
        destroyBombAgainList.emplace_back(bomba);
    }
    if (!bottomRow) engine::Log::Write("destroyif");
    wherebomb = CellAt(x, y);
}

void InGameManager::DestroyBomb(Cell pozition, bool noSound, bool aktivnaBomba, engine::GameObject* bomba) {
    const int x = static_cast<int>(pozition.x);
    const int y = static_cast<int>(pozition.y);
    engine::Log::Write(222);
    aktivneBombe = aktivnaBomba ? aktivneBombe + 1 : std::max(aktivneBombe - 1, 0);
    ShakeCamera(true);
    RememberBombToRearm(x, y, aktivnaBomba, bomba);

    const GemScript* self = LivePieceAt(x, y);
    if (!noSound && SoundManager::soundOn && !(self && self->soundPusten)) {
        PlayEffectSound(soundDestroyBomb);
        engine::Log::Write("soundDestroyBomb");
    }
    if (bljesakBomba) {
        bljesakBomba->transform().SetPosition({pozition.x, pozition.y, 0});
        bljesakBomba->Play();
    }

    const int around[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    int sum = 0;
    for (const auto& [dx, dy] : around) {
        GemScript* piece = LivePieceAt(x + dx, y + dy);
        if (!piece || piece->vecProverena || piece->dontDestroyThisTurn) continue;
        switch (piece->tipLoptice.gemType) {
            case Kind::DeadMoveThrough:
            case Kind::Dead:
            case Kind::DropDown: continue;
            case Kind::Frozen: piece->UnFreeze(); continue;
            case Kind::FrozenKillerBomb: piece->UnFreezeBomb(); continue;
            case Kind::Stone:
            case Kind::Stone2:
            case Kind::Stone3: piece->BreakStone(); continue;
            case Kind::Bomb:
                if (aktivnaBomba) {
                    piece->dontDestroyThisTurn = true;
                    continue;
                }
                break;
            case Kind::Contagious: destroyedContagious = true; break;
            default: break;
        }
        piece->vecProverena = true;
        piece->dontNotifyNeighbours = true;
        if (!piece->krecemSe) {
            piece->krecemSe = true;
            brojLopticaKojeSeKrecu.emplace_back(piece);
        }
        piece->redniBrojUlancu = 1;
        piece->lanacUspesan = true;
        sum += piece->pointValue;
    }
    engine::Log::Write("brojLopticaKojeSeKrecu Bmb: ", brojLopticaKojeSeKrecu.size());
    AddPoints(pozition, sum, self ? self->tipLoptice.VratiBoju() : GemTint{}, true, true);
}

void InGameManager::DestroySuper() {
    PlayEffectSound(soundDestroySuper);
    const auto colour = Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja);
    ShakeCamera(true);
    int order = 0;
    ForEachLivePiece([&](GemScript& piece, Cell) {
        if (piece.tipLoptice.gemColor != colour || piece.tipLoptice.gemType == Kind::Jumper || piece.vecProverena)
            return;
        piece.ubijaCrna = true;
        if (piece.tipLoptice.gemType == Kind::Contagious) destroyedContagious = true;
        TakeAsChainMember(piece, order++);
    });
    destroyAgain = false;
    proveriRupe = true;
}

engine::Routine InGameManager::UnistiPonovo() {
    while (!brojLopticaKojeSeKrecu.empty()) co_await engine::NextFrame{};
    // With no dealt colour but the one to avoid, there is nothing to draw: the wipe is skipped
    // instead of drawing forever.
    bool another = false;
    for (int c = 0; c < brojRazlBoja && !another; ++c) another = static_cast<GemColorEnum>(c) != destroyedBoja;
    if (another) {
        auto colour = Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja);
        while (colour == destroyedBoja) colour = Gem::RandomEnum<GemColorEnum>(0, brojRazlBoja);
        PlayEffectSound(soundBombAndSuper);
        int order = 0;
        ForEachLivePiece([&](GemScript& piece, Cell) {
            if (piece.tipLoptice.gemColor == colour && !piece.vecProverena) TakeAsChainMember(piece, order++);
        });
    } else {
        engine::Log::Write("UnistiPonovo: no colour but ", ToString(destroyedBoja), " in play, no second wipe");
    }
    destroyAgain = false;
    proveriRupe = true;
}

void InGameManager::CoolBombs() {
    const auto unarmed = [this](const GemScript& piece) {
        return std::ranges::any_of(unarmedRefillBombs,
                                   [&](const engine::Ref<GemScript>& bomb) { return bomb.get() == &piece; });
    };
    ForEachLivePiece([&](GemScript& piece, Cell) {
        const Kind kind = piece.tipLoptice.gemType;
        if (kind != Kind::KillerBomb && kind != Kind::FrozenKillerBomb) return;
        // Armed now as the refill would have armed it, then cooled as every other bomb.
        if (unarmed(piece)) piece.ActivateBomb(bombDefault);
        piece.ContinueBombGame();
    });
    unarmedRefillBombs.clear();
}
