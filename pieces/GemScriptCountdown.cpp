// The countdown bomb: armed with a number of moves, it ticks at every valid swap and, at zero on a
// still board, blows up and fails the level.
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {
// Depth of the blast holders over the board.
constexpr float kBurstZ = -3.837691f;
constexpr float kCountdownBurstSeconds = 1.2f;
}  // namespace

void GemScript::ActivateBomb(int x) {
    if (InGameManager::endOfGame) return;
    ActivateBombNov(x);
}

void GemScript::ActivateBombNov(int x) {
    InGameManager* root = _root_.get();
    if (!root) {
        engine::Log::Write("GemScript on ", name(), ": no level controller to arm a countdown bomb");
        return;
    }
    pointValue = 100;
    bombValue = x;
    ShowBombValue();
    // A piece armed again keeps its one handler and its one count.
    if (InGameManager::EndOfMove.Contains(this, &GemScript::KrajPoteza)) return;
    // The count goes up only together with the subscription, so being subscribed is the sign that
    // this piece is counted; DisarmBomb relies on that.
    ++root->bombOnScreen;
    InGameManager::EndOfMove.Subscribe(this, &GemScript::KrajPoteza);
}

// The count drops once for each arming: a second call finds no subscription and leaves it alone.
void GemScript::DisarmBomb(InGameManager& root) {
    if (!InGameManager::EndOfMove.Contains(this, &GemScript::KrajPoteza)) return;
    InGameManager::EndOfMove.Unsubscribe(this, &GemScript::KrajPoteza);
    engine::Check(root.bombOnScreen > 0, "bombOnScreen counts every armed countdown bomb");
    if (root.bombOnScreen > 0) --root.bombOnScreen;
}

void GemScript::DefuseBomb(InGameManager& root) {
    tipLoptice.gemType = Kind::Regular;
    if (bombChild) engine::Destroy(bombChild.get());
    DisarmBomb(root);
}

void GemScript::ShowBombValue() {
    if (!bombChild) return;
    if (auto* countdown = bombChild->GetComponentInChildren<engine::TextMesh>(true))
        countdown->text = std::to_string(bombValue);
}

void GemScript::KrajPoteza() {
    if (markedForDestroy) return;
    --bombValue;
    ShowBombValue();
    // The test is for exactly 0: the tick from 1 to 0 starts EndGame, while a further tick to -1
    // during its wait does not start it again.
    if (bombValue == 0) StartRoutine("EndGame");
    // Special pieces count the ended moves they have seen here; the jumper's search takes one only
    // from 2 up.
    const Kind kind = tipLoptice.gemType;
    if (kind == Kind::SpecialVertical || kind == Kind::SpecialHorizontal || kind == Kind::Bomb ||
        kind == Kind::SpecialSuper)
        ++safeZoneForSpecial;
}

engine::Routine GemScript::EndGame() {
    co_await engine::NextFrame{};
    while (!InGameManager::potezDozvoljen) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    // Both are tested after the wait, since the level can end or the bomb be cleared before the
    // board is still.
    if (InGameManager::endOfGame || markedForDestroy) co_return;
    InGameManager* root = _root_.get();
    if (!root) co_return;
    PlayHazardBurst(*root, "Bomba HOLDER");
    co_await engine::Seconds{kCountdownBurstSeconds};
    root = _root_.get();
    if (!root) co_return;
    DefuseBomb(*root);
    root->AnimiranjeKrajaFail();
}

// Tops up a bomb that is about to go off: 5 or more stays as it is, 3 becomes 8. At 0 the waiting
// EndGame is stopped first and the count becomes 5; otherwise the blast would still come.
void GemScript::ContinueBombGame() {
    if (bombValue > 4) return;
    if (bombValue <= 0) StopRoutine("EndGame");
    bombValue += 5;
    ShowBombValue();
}

void GemScript::PlayHazardBurst(const InGameManager& root, std::string_view holderName) const {
    if (SoundManager::soundOn) SoundManager::PlayOneShot(root.soundDestroyBomb.get());
    engine::GameObject* holder = engine::GameObject::Find(holderName);
    // Without a holder only the picture of the blast is lost: the sound has had its turn and
    // EndGame goes on to fail the level.
    if (!holder) {
        engine::Log::Write("no \"", holderName, "\" in the scene for the blast at ", polozajUmatrici.x, ":",
                           polozajUmatrici.y);
        return;
    }
    const engine::Vector3 at = transform().position();
    holder->transform().SetPosition({at.x, at.y, kBurstZ});
    if (holder->transform().childCount() > 0)
        if (engine::Animator* burst = Extensions::Animator(holder->transform().GetChild(0)))
            burst->Play("Baloon explode");
}
