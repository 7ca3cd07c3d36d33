// The board's side of the boosters: the make-special button follows the colour bombs on the
// board, and the hammer's delayed hit breaks or removes the piece it struck.
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

// Recounts from the board instead of adjusting the old number. Only SpecialSuper counts; striped
// pieces and bombs don't block the button.
void InGameManager::CheckMake() {
    int count = 0;
    ForEachLivePiece([&](const GemScript& piece, Cell) {
        if (piece.tipLoptice.gemType == Kind::SpecialSuper) ++count;
    });
    numberOfSpecial = count;
    if (numberOfSpecial > 0)
        DisableMake();
    else
        EnableMake();
}

// With two colour bombs the first call leaves 1 and EnableMake does nothing; the second leaves 0
// and the button returns.
void InGameManager::ColourBombLeft() {
    engine::Check(numberOfSpecial > 0, "numberOfSpecial counts every colour bomb on the board");
    if (numberOfSpecial > 0) --numberOfSpecial;
    EnableMake();
}

// The button is the holder's first child. A null, inactive or childless holder is skipped, leaving
// its face and collider as they were.
void InGameManager::ShowBoosterButton(const engine::Ref<engine::GameObject>& holder, const std::string& face,
                                      bool usable) {
    if (!holder || !holder->activeInHierarchy() || holder->transform().childCount() == 0) return;
    engine::GameObject& button = holder->transform().GetChild(0)->gameObject();
    if (auto* renderer = button.GetComponent<engine::SpriteRenderer>()) renderer->sprite = face;
    if (auto* collider = button.GetComponent<engine::BoxCollider>()) collider->enabled = usable;
}

void InGameManager::DisableMake() { ShowBoosterButton(HolderMake, makeUnactiveSprite, false); }

void InGameManager::EnableMake() {
    if (numberOfSpecial <= 0) ShowBoosterButton(HolderMake, makeActiveSprite, true);
}

// Stone2 and Stone3 drop straight to Stone, so OdlozeniKill then finds one kind to break. A Frozen
// piece turns Regular and is taken in the same hit.
void InGameManager::HammerBreaksLayer(GemScript& piece) {
    Kind& kind = piece.tipLoptice.gemType;
    if (kind == Kind::Stone2 || kind == Kind::Stone3) kind = Kind::Stone;
    if (kind == Kind::Frozen) kind = Kind::Regular;
    if (kind == Kind::FrozenKillerBomb) piece.DefuseBomb(*this);
}

void InGameManager::OdlozeniKill() {
    GemScript* piece = zapamcenKlik ? zapamcenKlik->GetComponent<GemScript>() : nullptr;
    // Forgotten at once, so one click can't be hit twice.
    zapamcenKlik = nullptr;
    // The piece may have been cleared by the cascade in the 0.3 s since the hit.
    if (piece && !piece->markedForDestroy && !piece->vecProverena) {
        HammerBreaksLayer(*piece);
        Kind& kind = piece->tipLoptice.gemType;
        // Turned Regular before it is taken, so it goes as an ordinary piece.
        if (kind == Kind::Contagious) kind = Kind::Regular;
        if (kind == Kind::Stone)
            piece->BreakStone();
        else
            TakeAsChainMember(*piece, 1);
    }
    // Runs even when the piece was already gone, so the hole check is requested either way.
    potezDozvoljen = false;
    proveriRupe = true;
}
