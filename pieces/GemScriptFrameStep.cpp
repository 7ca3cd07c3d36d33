// A piece's own frame step: travel along its direction or its waypoints, teleporter jumps,
// landing, the staggered removal of a chain member with the effect of its kind, the arrival of a
// bring-down item and the clean-up of pieces left over after the level has ended.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Invariant.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "frontend/Extensions.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using engine::Log;
using engine::Vector2;
using Kind = GemTypeEnum;

namespace {

// Reached along one axis: at or past the target in the direction of travel; a still axis always is.
bool Reached(float position, float direction, float target) { return position * direction >= direction * target; }

bool Reached(Vector2 position, Vector2 direction, Vector2 target) {
    return Reached(position.x, direction.x, target.x) && Reached(position.y, direction.y, target.y);
}

// Nearest integer, halves to the even one.
float NearestEven(float value) { return std::nearbyint(value); }

// Direction along one axis from a position towards a waypoint, by their nearest integers.
float Towards(float from, float to) {
    if (NearestEven(from) < NearestEven(to)) return 1;
    if (NearestEven(from) > NearestEven(to)) return -1;
    return 0;
}

void DestroyPiece(GemScript& gem) {
    engine::Destroy(&gem.gameObject());
    gem.markedForDestroy = true;
}

void ClearChainFlags(GemScript& gem) {
    gem.krecemSe = false;
    gem.lanacUspesan = false;
    gem.vecProverena = false;
    gem.redniBrojUlancu = -1;
}

void ShrinkStep(GemScript& gem) {
    engine::Transform& own = gem.transform();
    own.Translate({0, 0, 0.1f});
    own.localScale = own.localScale + engine::Vector3(-0.1f, -0.1f, 0.1f);
}

void RemovalParticle(GemScript& gem) {
    if (gem.onceDestroySpecial) return;
    gem.onceDestroySpecial = true;
    InGameManager* root = gem._root_.get();
    engine::ParticleSystem* flash = root ? (gem.ubijaCrna ? root->bljesakCrnaUbija : root->bljesak).get() : nullptr;
    if (!flash) return;
    flash->transform().SetPosition(gem.transform().position());
    flash->Play();
}

void PlainExit(GemScript& gem, InGameManager& root) {
    gem.LeaveMovingList();
    if (!gem.dontNotifyNeighbours) root.NotifyNeighbours(gem.polozajUmatrici);
    if (root.IsJellyMission()) root.BreakJelly(gem.polozajUmatrici);
    if (root.IsCollectingMission()) root.CollectStuff(&gem);
}

// An unfrozen piece shows the plain sprite of its colour.
void ShowRegularSprite(GemScript& gem, const InGameManager& root) {
    const int index = GemScript::SpriteIndex(Kind::Regular, static_cast<int>(gem.tipLoptice.gemColor),
                                             static_cast<int>(root.Sprites.size()));
    if (gem.sprtRenderer) gem.sprtRenderer->SetSpriteFrom(root.Sprites, index);
}

// A striped piece fires its beam along its row or column as it goes.
void RemoveStriped(GemScript& gem, InGameManager& root, Vector2 cell) {
    if (gem.tipLoptice.gemType == Kind::SpecialHorizontal)
        root.DestroyHorizontal(cell, 1, false);
    else
        root.DestroyVertical(cell, 1, false);
    gem.LeaveMovingList();
    if (root.IsCollectingWithoutRockets()) root.CollectStuff(&gem);
    if (!gem.dontNotifyNeighbours) root.NotifyNeighbours(cell);
    if (root.IsJellyMission()) root.BreakJelly(cell);
    DestroyPiece(gem);
}

// A bomb explodes twice: the first time it stays on the board as a second-stage bomb, the
// second time it goes.
void RemoveBomb(GemScript& gem, InGameManager& root, Vector2 cell) {
    if (gem.bombCounter == 1) {
        Log::Write("LOGLOG3 ", InGameManager::MovingListText());
        root.DestroyBomb(cell, false, true, &gem.gameObject());
        if (root.IsJellyMission()) root.BreakJelly(cell);
        if (root.IsCollectingMission()) root.CollectStuff2(&gem);
        gem.bombCounter = 0;
        gem.LeaveMovingList();
        ClearChainFlags(gem);
    } else {
        Log::Line("LOGLOG");
        root.DestroyBomb(cell, false, false, &gem.gameObject());
        gem.LeaveMovingList();
        DestroyPiece(gem);
    }
}

// A colour bomb cleared by a chain wipes a random colour, unless a combination already did.
void RemoveColourBomb(GemScript& gem, InGameManager& root, Vector2 cell) {
    root.ColourBombLeft();
    gem.LeaveMovingList();
    DestroyPiece(gem);
    if (!gem.superRegularDestroy) root.DestroySuper();
    if (root.IsJellyMission()) root.BreakJelly(cell);
    if (root.IsCollectingMission()) root.CollectStuff(&gem);
    if (!gem.dontNotifyNeighbours) root.NotifyNeighbours(cell);
}

// Ice breaks and the piece under it stays, a plain piece or a countdown bomb.
void Thaw(GemScript& gem, InGameManager& root) {
    gem.LeaveMovingList();
    ClearChainFlags(gem);
    root.pozicijeZaKamenPartikle.push_back(gem.transform().position());
    root.AnimatorControlerZaKamen();
    gem.tipLoptice.gemType = gem.tipLoptice.gemType == Kind::Frozen ? Kind::Regular : Kind::KillerBomb;
    ShowRegularSprite(gem, root);
}

void Removal(GemScript& gem) {
    InGameManager* root = gem._root_.get();
    if (!root) {
        Log::Write("GemScript on ", gem.name(), ": a chain member with no level controller is removed plainly");
        gem.LeaveMovingList();
        DestroyPiece(gem);
        return;
    }
    const Vector2 cell = gem.polozajUmatrici;
    switch (gem.tipLoptice.gemType) {
        case Kind::Regular:
            PlainExit(gem, *root);
            DestroyPiece(gem);
            break;
        case Kind::Chameleon:
            PlainExit(gem, *root);
            InGameManager::EndOfMoveRocket.Unsubscribe(&gem, &GemScript::KrajPotezaChameleon);
            DestroyPiece(gem);
            break;
        case Kind::Rocket:
            PlainExit(gem, *root);
            InGameManager::EndOfMoveRocket.Unsubscribe(&gem, &GemScript::KrajPotezaRocket);
            DestroyPiece(gem);
            break;
        case Kind::KillerBomb:
            PlainExit(gem, *root);
            gem.DisarmBomb(*root);
            DestroyPiece(gem);
            break;
        case Kind::MagicBreaker: {
            // Taken out whether it is marked or not.
            InGameManager::TakeOffMovingList(gem);
            DestroyPiece(gem);
            break;
        }
        case Kind::Jumper:
            gem.LeaveMovingList();
            InGameManager::EndOfMoveRocket.Unsubscribe(&gem, &GemScript::JumpOnNext);
            DestroyPiece(gem);
            break;
        case Kind::Stone:
            gem.LeaveMovingList();
            DestroyPiece(gem);
            break;
        case Kind::SpecialHorizontal:
        case Kind::SpecialVertical: RemoveStriped(gem, *root, cell); break;
        case Kind::Bomb: RemoveBomb(gem, *root, cell); break;
        case Kind::SpecialSuper: RemoveColourBomb(gem, *root, cell); break;
        case Kind::Frozen:
        case Kind::FrozenKillerBomb: Thaw(gem, *root); break;
        case Kind::Contagious:
            gem.LeaveMovingList();
            ClearChainFlags(gem);
            DestroyPiece(gem);
            break;
        default: break;
    }
}

// Member k of a chain shrinks from its (3k + 1)-th counted frame and goes in its (3k + 11)-th.
[[gnu::noinline]] void ChainMemberStep(GemScript& gem) {
    ++gem.brojacPredEksploziju;
    const int start = gem.redniBrojUlancu * gem.brzinaNestajanjaSledeceg;
    if (gem.brojacPredEksploziju > start) {
        switch (gem.tipLoptice.gemType) {
            case Kind::Regular:
            case Kind::SpecialSuper:
            case Kind::Contagious:
            case Kind::MagicBreaker:
            case Kind::Rocket:
            case Kind::KillerBomb:
            case Kind::Chameleon:
            case Kind::Jumper:
                RemovalParticle(gem);
                ShrinkStep(gem);
                break;
            case Kind::Bomb:
                if (gem.bombCounter != 1) ShrinkStep(gem);
                break;
            case Kind::SpecialHorizontal:
            case Kind::SpecialVertical:
                ShrinkStep(gem);
                RemovalParticle(gem);
                break;
            default: break;
        }
    }
    if (gem.brojacPredEksploziju > start + 10) Removal(gem);
}

// One of the two landing clips, drawn at random.
void PlayLandingClip(engine::Animation& animation, bool queued) {
    static constexpr std::array<std::string_view, 2> kClips{"Slatkis pad1", "Slatkis pad2"};
    const std::string_view clip = kClips[static_cast<size_t>(engine::Random::Range(1, 3) - 1)];
    if (engine::AnimationState* state = animation.State(clip)) state->layer = 1;
    if (queued)
        animation.PlayQueued(clip);
    else
        animation.Play(clip);
}

void Landed(GemScript& gem) {
    gem.krecemSe = false;
    gem.currentPointOnPath = 0;
    gem.polozajUmatrici = gem.targetPolozajUmatrici;
}

// A landed piece leaves the moving list; a second-stage bomb waits there for its explosion.
void LeaveAfterLanding(GemScript& gem) {
    if (gem.tipLoptice.gemType == Kind::Bomb && gem.bombCounter == 0) {
        gem.vecProverena = true;
        InGameManager::killBomb = true;
        // A bomb set landing again by the list's repair is already waiting: the older wait would
        // list it once more after its explosion, an entry nothing takes off.
        gem.StopRoutine("WaitToBomb");
        gem.StartRoutine("WaitToBomb");
    } else {
        gem.LeaveMovingList();
    }
}

void RocketShake(GemScript& gem) {
    if (gem.tipLoptice.gemType != Kind::Rocket) return;
    const InGameManager* root = gem._root_.get();
    if (!root) return;
    const int x = static_cast<int>(gem.polozajUmatrici.x);
    const int y = static_cast<int>(gem.polozajUmatrici.y);
    const bool shake = gem.polozajUmatrici.y + 3 < static_cast<float>(root->brojVrsta) ||
                       (root->teleporteri && root->teleporteri->count(InGameManager::TeleporterKey(x, y + 1)) > 0);
    const engine::Transform* holder = gem.SpriteHolder();
    if (!shake || !holder) return;
    if (engine::Animation* visual = Extensions::Get<engine::Animation>(holder->GetChild(0)))
        visual->Play("raketa se trese 1");
}

void WritePosition(GemScript& gem) { gem.transform().SetPosition({gem.polozajUmatrici.x, gem.polozajUmatrici.y, 0}); }

void MoveStraight(GemScript& gem) {
    gem.polozajUmatrici = gem.polozajUmatrici + gem.smerKretanja * (gem.brzinaKretanja * engine::Time::deltaTime);
    if (Reached(gem.polozajUmatrici, gem.smerKretanja, gem.targetPolozajUmatrici)) {
        if (engine::Animation* animation = gem.tipLoptice.gemType != Kind::Jumper ? gem.SpriteAnimation() : nullptr)
            PlayLandingClip(*animation, false);
        Landed(gem);
        LeaveAfterLanding(gem);
        RocketShake(gem);
        gem.smerKretanja = {0, gem.smerKretanja.y};
    }
    WritePosition(gem);
}

void LandAtPathEnd(GemScript& gem) {
    const bool jumper = gem.tipLoptice.gemType == Kind::Jumper;
    if (engine::Animation* animation = gem.SpriteAnimation()) {
        const bool teleportPlays = animation->IsPlaying("teleportCandy");
        if (teleportPlays || animation->IsPlaying("chameleoneColor")) {
            if (teleportPlays && !jumper) PlayLandingClip(*animation, true);
        } else if (!jumper) {
            PlayLandingClip(*animation, false);
        }
    }
    Landed(gem);
    if (InGameManager* root = gem._root_.get();
        root && engine::Check(root->InBoard(gem.targetPolozajUmatrici), "a fall path ends outside the board"))
        root->SetPieceAt(gem.targetPolozajUmatrici, &gem);
    LeaveAfterLanding(gem);
    RocketShake(gem);
}

// A path run past its last waypoint would read beyond it: the piece lands at its target instead.
[[gnu::noinline]] void LandPastPathEnd(GemScript& gem) {
    Log::Write("GemScript on ", gem.name(), ": waypoint ", gem.currentPointOnPath, " of a path of ", gem.Path.size(),
               "; the piece lands at its target");
    gem.Path.clear();
    LandAtPathEnd(gem);
    WritePosition(gem);
}

// A waypoint of negative coordinates is a teleporter's entry: the piece waits in it, then goes on
// from the waypoint's own cell.
[[gnu::noinline]] void EnterTeleporter(GemScript& gem, Vector2& waypoint) {
    gem.teleporting = true;
    engine::Animation* animation = gem.SpriteAnimation();
    if (gem.tipLoptice.gemType != Kind::Jumper && animation) animation->Play("teleportCandy");
    waypoint = {-waypoint.x, -waypoint.y};
    gem.brzinaKretanja = 0;
    if (InGameManager::endOfGame) {
        gem.SetTeleport();
    } else {
        const engine::AnimationState* clip = animation ? animation->State("teleportCandy") : nullptr;
        gem.Invoke("SetTeleport", clip ? clip->length() * 2 / 3 : 0);
    }
}

[[gnu::noinline]] void PassWaypoint(GemScript& gem) {
    ++gem.currentPointOnPath;
    if (gem.currentPointOnPath < static_cast<int>(gem.Path.size())) {
        const Vector2 next = gem.Path[static_cast<size_t>(gem.currentPointOnPath)];
        gem.smerKretanja = {Towards(gem.polozajUmatrici.x, next.x), Towards(gem.polozajUmatrici.y, next.y)};
    } else {
        LandAtPathEnd(gem);
    }
}

// False when the piece has gone into a teleporter: the frame step ends there. Most frames only
// move the piece; what happens at a waypoint stays out of line.
bool MoveAlongPath(GemScript& gem) {
    gem.polozajUmatrici = gem.polozajUmatrici + gem.smerKretanja * (gem.brzinaKretanja * engine::Time::deltaTime);
    if (gem.currentPointOnPath < 0 || gem.currentPointOnPath >= static_cast<int>(gem.Path.size())) {
        LandPastPathEnd(gem);
        return true;
    }
    Vector2& waypoint = gem.Path[static_cast<size_t>(gem.currentPointOnPath)];
    if (waypoint.x < 0 || waypoint.y < 0) {
        EnterTeleporter(gem, waypoint);
        return false;
    }
    if (Reached(gem.polozajUmatrici, gem.smerKretanja, waypoint)) PassWaypoint(gem);
    WritePosition(gem);
    return true;
}

[[gnu::noinline]] void BringDownArrival(GemScript& gem) {
    InGameManager* root = gem._root_.get();
    if (!root) return;
    engine::Transform& own = gem.transform();
    const int column = static_cast<int>(own.position().x);
    if (column < 0 || column >= static_cast<int>(root->bringDownEndPos.size())) return;
    if (std::abs(static_cast<float>(root->bringDownEndPos[static_cast<size_t>(column)]) - own.localPosition.y) >= 0.01f)
        return;
    if (root->InBoard(gem.targetPolozajUmatrici)) root->SetPieceAt(gem.targetPolozajUmatrici, nullptr);
    if (engine::Transform* holder = own.GetChild(0)) {
        if (engine::Transform* item = holder->Find(root->dropDownAlien + "(Clone)")) {
            item->SetParent(nullptr);
            const engine::Vector3 at = item->position();
            item->SetPosition({at.x, at.y, -4.2f});
            if (engine::Animation* clip = Extensions::Get<engine::Animation>(item->GetChild(0))) clip->Play();
        }
    }
    gem.krecemSe = false;
    root->BringDownStuff(&gem);
    DestroyPiece(gem);
}

// After the level has ended, every 51 frames a piece the grid no longer holds destroys itself.
void EndOfLevelCleanUp(GemScript& gem) {
    if (!InGameManager::endOfGame || gem.krecemSe) return;
    const InGameManager* root = gem._root_.get();
    if (root && (root->shuffling || root->restarting)) return;
    if (gem.waiter > 50) {
        gem.waiter = 0;
        const Kind kind = gem.tipLoptice.gemType;
        const bool held = root && root->PieceAt(gem.polozajUmatrici) == &gem;
        if (kind != Kind::Jelly && kind != Kind::Jelly2 && !held) DestroyPiece(gem);
    }
    ++gem.waiter;
}

}  // namespace

void GemScript::FrameStep() {
    if (teleporting) return;
    if (moveEnd) dontDestroyThisTurn = false;
    if (canDrop && krecemSe) {
        if (lanacUspesan) {
            ChainMemberStep(*this);
        } else {
            if (Path.empty())
                MoveStraight(*this);
            else if (!MoveAlongPath(*this))
                return;
            if (tipLoptice.gemType == Kind::DropDown && !krecemSe) BringDownArrival(*this);
        }
    }
    EndOfLevelCleanUp(*this);
    RestIfIdle();
}

bool GemScript::HasStepWork() const { return (canDrop && krecemSe) || dontDestroyThisTurn || InGameManager::endOfGame; }

void GemScript::RestIfIdle() {
    if (HasStepWork()) return;
    engine::World::Current().RestStep(*this);
}

void GemScript::WakeAll() {
    engine::World& world = engine::World::Current();
    ForEach([&](GemScript& gem) { world.WakeStep(gem); });
}

void GemScript::LeaveMovingList() {
    if (!markedForDestroy) InGameManager::TakeOffMovingList(*this);
}

void GemScript::SetTeleport() {
    teleporting = false;
    brzinaKretanja = InGameManager::brzinaPada;
    if (currentPointOnPath >= 0 && currentPointOnPath < static_cast<int>(Path.size()))
        polozajUmatrici = Path[static_cast<size_t>(currentPointOnPath)];
    ++currentPointOnPath;
}
