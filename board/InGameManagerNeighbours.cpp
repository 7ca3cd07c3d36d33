// Neighbour hits of a cleared or converted piece, and the stone and ice flash that plays at each
// queued break in turn.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// The jumper's animator is on the first child of its figure.
engine::Animator* JumperAnimator(const GemScript& jumper) {
    const engine::Transform* figure = jumper.JumperFigure();
    if (!figure || figure->childCount() == 0) return nullptr;
    return figure->GetChild(0)->gameObject().GetComponent<engine::Animator>();
}

}  // namespace

// Only the four orthogonal neighbours are hit, not the diagonals. A hit that takes a piece into
// the chain marks it vecProverena through TakeAsChainMember, so a contagious piece lying between
// two cleared cells is taken by the first call and passed over by the second.
void InGameManager::NotifyNeighbours(Cell pozition) {
    const int x = static_cast<int>(pozition.x);
    const int y = static_cast<int>(pozition.y);
    const int around[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& [dx, dy] : around) {
        GemScript* piece = LivePieceAt(x + dx, y + dy);
        if (!piece) continue;
        const Kind kind = piece->tipLoptice.gemType;
        if (piece->tipLoptice.IsStone() && !piece->vecProverena) {
            piece->BreakStone();
            continue;
        }
        if (piece->vecProverena) continue;
        switch (kind) {
            case Kind::Contagious:
                destroyedContagious = true;
                TakeAsChainMember(*piece, 1);
                break;
            case Kind::MagicBreaker: TakeAsChainMember(*piece, 1); break;
            case Kind::Jumper:
                // With jumperStun set, the hit takes the jumper into the chain. Otherwise it stays
                // on the board and only gets imobializeStune and the stunned look.
                if (piece->jumperStun) {
                    TakeAsChainMember(*piece, 1);
                } else {
                    piece->imobializeStune = true;
                    if (engine::Animator* look = JumperAnimator(*piece)) look->SetBool("Stunned", true);
                }
                break;
            default: break;
        }
    }
}

void InGameManager::AnimatorControlerZaKamen() {
    // One routine at a time works through the queue. A call made while it runs can return, because
    // the loop tests the queue again on each round and so reaches positions added meanwhile.
    if (isCorutineRunning) return;
    isCorutineRunning = true;
    StartRoutine("CoroutineStone");
}

engine::Routine InGameManager::CoroutineStone() {
    co_await engine::NextFrame{};
    while (!pozicijeZaKamenPartikle.empty()) {
        if (bljesakKamenPuca) bljesakKamenPuca->transform().SetPosition(pozicijeZaKamenPartikle.front());
        co_await engine::NextFrame{};
        if (bljesakKamenPuca) bljesakKamenPuca->Play();
        // Tested again because the list may have been emptied during the frame's wait, and erasing
        // from an empty vector is undefined.
        if (!pozicijeZaKamenPartikle.empty()) pozicijeZaKamenPartikle.erase(pozicijeZaKamenPartikle.begin());
        co_await engine::Seconds{0.001f};
    }
    isCorutineRunning = false;
}
