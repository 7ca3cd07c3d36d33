// The rocket: it sits out the settled move in which it appeared, then climbs one row after every
// settled move, and blows up and fails the level at the top of the board or under a dead cell.
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {
// Waited twice in EndGameRocket, from the burst to the fail animation and from there to the
// redrawn piece: 2.4 seconds in all.
constexpr float kRocketBurstSeconds = 1.2f;

// Trade swaps the two pieces, Blocked leaves the rocket where it is, Explode starts EndGameRocket,
// and Infect calls switchToContagiuos on the rocket itself.
enum class Climb { Trade, Blocked, Explode, Infect };

// What a rocket does with the piece above it (or in the linked teleporter entry).
Climb ClimbOnto(const GemScript* partner, bool throughTeleporter) {
    // A trade needs a piece to send down, so an empty cell holds the rocket back just as a stone
    // does.
    if (!partner || partner->markedForDestroy) return Climb::Blocked;
    switch (partner->tipLoptice.gemType) {
        case Kind::Dead:
        case Kind::DeadMoveThrough: return Climb::Explode;
        case Kind::Contagious: return Climb::Infect;
        case Kind::Rocket:
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3: return Climb::Blocked;
        case Kind::Jumper: return throughTeleporter ? Climb::Trade : Climb::Blocked;
        default: return Climb::Trade;
    }
}
}  // namespace

void GemScript::ActivateRocket() {
    pointValue = 200;
    rocketthisturn = true;
    // With two subscriptions one settled move would call the handler twice: the first call would
    // clear rocketthisturn and the second would already climb.
    if (!InGameManager::EndOfMoveRocket.Contains(this, &GemScript::KrajPotezaRocket))
        InGameManager::EndOfMoveRocket.Subscribe(this, &GemScript::KrajPotezaRocket);
}

void GemScript::SwitchToRocket() {
    InGameManager* root = _root_.get();
    if (!root) {
        engine::Log::Write("GemScript on ", name(), ": no level controller to turn into a rocket");
        return;
    }
    // Only the kind changes. gemColor stays as it was and picks the rocket's sprite below.
    tipLoptice.gemType = Kind::Rocket;
    ++root->rocketOnScreen;
    Hide();
    engine::GameObject* visual = AddKindVisual(root->rocketPrefab, 16);
    if (visual) visual->transform().localScale = {1, 1, 1};
    ShowSprite(
        Extensions::Get<engine::SpriteRenderer>(visual),
        SpriteIndex(Kind::Rocket, static_cast<int>(tipLoptice.gemColor), static_cast<int>(root->Sprites.size())));
    ActivateRocket();
}

void GemScript::KrajPotezaRocket() {
    if (rocketthisturn) {
        rocketthisturn = false;
        return;
    }
    if (!markedForDestroy) StartRoutine("ClimbUp", 1);
}

// Checks run from the top edge to the shake to the partner, and the trade comes last. The level
// controller is fetched again after each wait, since it may be gone by then.
engine::Routine GemScript::ClimbUp(int v) {
    InGameManager* root = _root_.get();
    if (!root) co_return;
    const int x = static_cast<int>(polozajUmatrici.x);
    const int y = static_cast<int>(polozajUmatrici.y);
    const TeleporterClass* exit = root->TeleporterAt(x, y);
    // With brojVrsta 9 and v 1, a rocket in row 8 gives 8 + 1 >= 9 and ends the level, unless a
    // teleporter at its cell leads elsewhere.
    if (y + v >= root->brojVrsta && !exit) {
        StartRoutine("EndGameRocket");
        co_return;
    }
    // The warning shake starts near the top: with brojVrsta 9, from row 6 on, as 6 + 3 >= 9. A
    // teleporter in the cell above suppresses it.
    if (y + 3 >= root->brojVrsta && !root->TeleporterAt(x, y + 1)) {
        const engine::Transform* holder = SpriteHolder();
        if (holder && holder->childCount() > 0)
            if (auto* shake = Extensions::Get<engine::Animation>(holder->GetChild(0))) shake->Play("raketa se trese");
    }
    // A teleporter replaces the cell above as the destination, and v then plays no part.
    const InGameManager::Cell partnerCell =
        exit ? InGameManager::CellAt(exit->x1, exit->y1) : InGameManager::CellAt(x, y + v);
    switch (ClimbOnto(root->PieceAt(partnerCell), exit != nullptr)) {
        case Climb::Blocked: co_return;
        case Climb::Explode: StartRoutine("EndGameRocket"); co_return;
        case Climb::Infect: switchToContagiuos(); co_return;
        case Climb::Trade: break;
    }
    // The partner may still be falling into its cell; what stands there once it is still is
    // read afresh, and a cell emptied or cleared meanwhile stops this climb.
    GemScript* partner = root->PieceAt(partnerCell);
    while (partner && partner->krecemSe) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        root = _root_.get();
        if (!root) co_return;
        partner = root->PieceAt(partnerCell);
    }
    // After the wait only Trade still counts; every other answer just ends this climb.
    if (markedForDestroy || ClimbOnto(partner, exit != nullptr) != Climb::Trade) {
        // Whatever now blocks the cell (a stone landed there, say) stays as it is.
        root->proveriLance = true;
        co_return;
    }
    TradePlacesUp(*partner, *root);
}

// Sets up the swap without moving anything: each piece gets the other's cell as its path and
// target, and both join the moving list. A rocket at (3, 4) under a partner at (3, 5) gets the
// path (3, 5), the partner (3, 4). Both cells are copied first, so neither side reads a changed
// value.
void GemScript::TradePlacesUp(GemScript& partner, InGameManager& root) {
    const engine::Vector2 own = polozajUmatrici;
    const engine::Vector2 other = partner.polozajUmatrici;
    brzinaKretanja = InGameManager::brzinaRokade;
    partner.brzinaKretanja = InGameManager::brzinaRokade;
    Path = {other};
    partner.Path = {own};
    currentPointOnPath = 0;
    partner.currentPointOnPath = 0;
    krecemSe = true;
    partner.krecemSe = true;
    targetPolozajUmatrici = other;
    partner.targetPolozajUmatrici = own;
    smerKretanja = {0, 1};
    partner.smerKretanja = {0, -1};
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(this);
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(&partner);
    root.proveriLance = true;
}

engine::Routine GemScript::EndGameRocket() {
    InGameManager* root = _root_.get();
    if (!root) co_return;
    // readyToFinish lets one rocket at a time run the ending; another that arrives meanwhile
    // leaves after a frame.
    if (root->readyToFinish) {
        co_await engine::NextFrame{};
        co_return;
    }
    InGameManager::potezDozvoljen = false;
    root->readyToFinish = true;
    root->finishingRocket = this;
    co_await engine::NextFrame{};
    // The flag was cleared just above, so this waits until other code allows moves again. The
    // piece may be cleared in the meantime, hence the checks that follow.
    while (!InGameManager::potezDozvoljen) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    root = _root_.get();
    if (!root || InGameManager::endOfGame) co_return;
    if (markedForDestroy) {
        // Cleared before it could explode: the level goes on, and takes swaps again.
        root->readyToFinish = false;
        co_return;
    }
    PlayHazardBurst(*root, "Baloon HOLDER");
    root->endRocketGame = true;
    // Without this, the next settled move would call the burst rocket's handler again.
    InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::KrajPotezaRocket);
    co_await engine::Seconds{kRocketBurstSeconds};
    root = _root_.get();
    if (!root) co_return;
    root->AnimiranjeKrajaFail();
    co_await engine::Seconds{kRocketBurstSeconds};
    if (!_root_) co_return;
    const engine::Transform* holder = SpriteHolder();
    if (holder && holder->childCount() > 0) engine::Destroy(&holder->GetChild(0)->gameObject());
    OfarbajSe(static_cast<int>(tipLoptice.gemColor), "R");
    if (sprtRenderer) sprtRenderer->enabled = true;
}
