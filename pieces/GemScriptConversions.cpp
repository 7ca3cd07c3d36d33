// A piece changing its kind in place: the striped kinds, the bomb and the colour bomb, the black
// blocker, a stone losing a layer and ice breaking off; the hint clip and the wait of a bomb for
// its second explosion.
#include <algorithm>
#include <initializer_list>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using engine::Log;
using Kind = GemTypeEnum;

namespace {

// Puts a clip on an animation layer and plays it.
void PlayOnLayer(const GemScript& gem, const char* clip, int layer) {
    engine::Animation* animation = gem.SpriteAnimation();
    if (!animation) return;
    // The layer is set before Play, so the clip starts on it. Kind clips here use layer 2 and the
    // hint clip layer 3, which keeps the two apart.
    if (engine::AnimationState* state = animation->State(clip)) state->layer = layer;
    animation->Play(clip);
}

const char* MadeClip(Kind kind) {
    switch (kind) {
        case Kind::Bomb: return "SlatkisBombaKuca";
        case Kind::SpecialHorizontal: return "SlatkisHorizontalnoKuca";
        case Kind::SpecialVertical: return "SlatkisVertikalnoKuca";
        // Null means that no clip is played; a new colour bomb gets the SpecialAnimation object
        // instead.
        default: return nullptr;
    }
}

engine::AudioSource* MadeSound(const InGameManager& root, Kind kind) {
    switch (kind) {
        case Kind::Bomb: return root.soundMakeBomb.get();
        case Kind::SpecialSuper: return root.soundMakeSuper.get();
        // Both striped kinds share this sound.
        default: return root.soundMakeStriped.get();
    }
}

}  // namespace

void GemScript::switchToBomb() {
    // A chain member made the new bomb is no longer removed: its entry would hold the list.
    InGameManager::TakeOffMovingList(*this);
    // These flags go together with the list entry: BreakStone and WaitToBomb set the same three
    // when they add one.
    vecProverena = false;
    krecemSe = false;
    lanacUspesan = false;
    SwitchToKind(Kind::Bomb, {true, true, true, true});
}

void GemScript::switchToBomb(int x) {
    if (x == 2) dontShuffle = true;
    // The steps are, in order: notify neighbours, count goals, fire an old stripe, protect. Mode 2
    // gives {false, true, true, true} and mode 3 {true, false, true, true}; mode 1 takes all four.
    SwitchToKind(Kind::Bomb, {x != 2, x != 3, true, x != 0});
}

void GemScript::switchToSpecial() {
    CountNewColourBomb();
    SwitchToKind(Kind::SpecialSuper, {true, true, true, true});
}

void GemScript::switchToSpecial2() {
    CountNewColourBomb();
    // Unlike switchToSpecial, this leaves neighbours and goals alone, while an old stripe still
    // fires and the piece is protected.
    SwitchToKind(Kind::SpecialSuper, {false, false, true, true});
}

void GemScript::switchToSpecial3() {
    CountNewColourBomb();
    dontShuffle = true;
    // The form Dress uses: of the three colour bomb forms, only this one leaves the piece
    // unprotected.
    SwitchToKind(Kind::SpecialSuper, {false, true, true, false});
}

void GemScript::switchToSpecialHorizontal() { SwitchToKind(Kind::SpecialHorizontal, {true, true, true, true}); }

void GemScript::switchToSpecialHorizontal(int x) {
    if (x == 2) dontShuffle = true;
    // With x = 2 only the goals are counted; x = 1 takes all four steps.
    SwitchToKind(Kind::SpecialHorizontal, {x != 2, x != 3, x != 2, x != 2});
}

void GemScript::switchToSpecialVertical() { SwitchToKind(Kind::SpecialVertical, {true, true, true, true}); }

void GemScript::switchToSpecialVertical(int x) {
    if (x == 2) dontShuffle = true;
    SwitchToKind(Kind::SpecialVertical, {x != 2, true, x != 2, x != 2});
}

// Each of the three colour bomb forms calls this once before converting; LeaveAsColourBomb reports
// the opposite change to the controller.
void GemScript::CountNewColourBomb() {
    if (InGameManager* root = _root_.get()) {
        root->DisableMake();
        ++root->numberOfSpecial;
    }
}

void GemScript::SwitchToKind(GemTypeEnum kind, ConversionSteps steps) {
    InGameManager* root = _root_.get();
    if (!root) {
        Log::Write("GemScript on ", name(), ": no level controller to turn into ", ToString(kind));
        return;
    }
    // A copy, so the calls below all work on one cell even if polozajUmatrici changes meanwhile.
    const engine::Vector2 cell = polozajUmatrici;
    if (steps.notifyNeighbours && !dontNotifyNeighbours) root->NotifyNeighbours(cell);
    if (steps.countGoals) {
        if (root->IsJellyMission()) root->BreakJelly(cell);
        if (root->IsCollectingMission()) root->CollectStuff2(this);
    }
    SoundManager::PlayOneShot(MadeSound(*root, kind));
    if (engine::ParticleSystem* flash = root->bljesakSpecijalna.get()) {
        flash->transform().SetPosition(transform().position());
        flash->Play();
    }
    pointValue = kind == Kind::SpecialSuper ? 100 : 50;
    if (const char* clip = MadeClip(kind)) PlayOnLayer(*this, clip, 2);
    if (kind == Kind::Bomb) bombCounter = 1;
    // The old kind has to stay in tipLoptice up to here and through the stripe test below, since
    // both read it. Written earlier, the new kind would leave a rocket's visual and its move
    // handler in place.
    StripKindVisual(*root, false);
    if (steps.fireOldStripe) {
        if (tipLoptice.gemType == Kind::SpecialHorizontal) root->DestroyHorizontal(cell, 1, false);
        if (tipLoptice.gemType == Kind::SpecialVertical) root->DestroyVertical(cell, 1, false);
    }
    const GemColorEnum colour = kind == Kind::SpecialSuper ? GemColorEnum::White : tipLoptice.gemColor;
    tipLoptice = Gem(colour, kind);
    ShowSprite(SpriteIndex(kind, static_cast<int>(colour), static_cast<int>(root->Sprites.size())));
    // The shine hangs under the piece itself, not under child 0, and LeaveAsColourBomb looks for
    // it there by name.
    if (kind == Kind::SpecialSuper && !root->SpecialAnimation.empty())
        engine::Instantiate(root->SpecialAnimation, transform().position(), {}, &transform());
    // Setting the flag also brings a resting piece back to the step list, where the protection can
    // be cleared.
    if (steps.protect) dontDestroyThisTurn = true;
}

void GemScript::StripKindVisual(InGameManager& root, bool forContagious) {
    const auto destroyVisual = [this] {
        engine::Transform* holder = SpriteHolder();
        // Takes the holder's first child, so no other object may stand before the kind visual
        // there.
        if (holder && holder->childCount() > 0) engine::Destroy(&holder->GetChild(0)->gameObject());
    };
    switch (tipLoptice.gemType) {
        // A frozen bomb turned into a special stops ticking as well: its countdown is gone.
        case Kind::FrozenKillerBomb:
        case Kind::KillerBomb:
            destroyVisual();
            DisarmBomb(root);
            break;
        case Kind::Rocket:
            destroyVisual();
            InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::KrajPotezaRocket);
            // DressRocket hid the piece's own sprite; without this the new kind would stay
            // invisible.
            if (sprtRenderer) sprtRenderer->enabled = true;
            break;
        case Kind::Chameleon:
            // ChangeColor also tests the kind after its one-frame wait, so in the other
            // conversions a pending one ends without recolouring.
            if (forContagious) StopRoutine("ChangeColor");
            InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::KrajPotezaChameleon);
            destroyVisual();
            break;
        default: break;
    }
}

void GemScript::switchToContagiuos() {
    InGameManager* root = _root_.get();
    if (!root) {
        Log::Write("GemScript on ", name(), ": no level controller to turn into Contagious");
        return;
    }
    // This call and the next read the old kind, so both come before tipLoptice is overwritten;
    // otherwise a colour bomb would stay counted and keep its shine.
    StripKindVisual(*root, true);
    LeaveAsColourBomb(*root);
    SoundManager::PlayOneShot(root->soundMakeInfected.get());
    pointValue = 50;
    Invoke("PlayContagious", engine::Random::Range(0.0f, 0.3f));
    tipLoptice = Gem(GemColorEnum::Black, Kind::Contagious);
    ShowSprite(SpriteIndex(Kind::Contagious, 0, static_cast<int>(root->Sprites.size())));
}

void GemScript::LeaveAsColourBomb(InGameManager& root) {
    if (tipLoptice.gemType != Kind::SpecialSuper) return;
    root.ColourBombLeft();
    if (engine::Transform* shine = transform().Find("SpecialAnimation(Clone)")) engine::Destroy(&shine->gameObject());
}

void GemScript::PlayContagious() { PlayOnLayer(*this, "Cokolada idle", 2); }

// Acts on plain ice only, as UnFreezeBomb acts on a frozen bomb only, so calling both on one piece
// breaks its ice once.
void GemScript::UnFreeze() {
    if (tipLoptice.gemType == Kind::Frozen) BreakIce(Kind::Regular, 10);
}

void GemScript::UnFreezeBomb() {
    if (tipLoptice.gemType == Kind::FrozenKillerBomb) BreakIce(Kind::KillerBomb, 100);
}

void GemScript::BreakIce(GemTypeEnum becomes, int points) {
    InGameManager* root = _root_.get();
    if (!root) return;
    QueueStoneFlash(*root);
    SoundManager::PlayOneShot(root->soundDestroyFrozen.get());
    pointValue = points;
    // Only the kind changes: the colour held under the ice stays and picks the sprite below.
    tipLoptice.gemType = becomes;
    // The plain sprite of the colour: a countdown bomb shows it too.
    const int colour = static_cast<int>(tipLoptice.gemColor);
    ShowSprite(SpriteIndex(Kind::Regular, colour, static_cast<int>(root->Sprites.size())));
}

// Stone and ice share this flash; the position is queued before the controller is called.
void GemScript::QueueStoneFlash(InGameManager& root) {
    root.pozicijeZaKamenPartikle.push_back(transform().position());
    root.AnimatorControlerZaKamen();
}

void GemScript::BreakStone() {
    InGameManager* root = _root_.get();
    if (!root) return;
    SoundManager::PlayOneShot(root->soundDestroyStone.get());
    pointValue = 10;
    const int sprites = static_cast<int>(root->Sprites.size());
    // One call takes one layer. The tests run from the last layer up, so a kind lowered in one
    // block is not met again by a later test; in the reverse order a Stone3 would go through all
    // three at once.
    if (tipLoptice.gemType == Kind::Stone) {
        if (root->IsCollectingWithoutRockets()) root->CollectStuff(this);
        QueueStoneFlash(*root);
        redniBrojUlancu = 1;
        krecemSe = true;
        lanacUspesan = true;
        vecProverena = true;
        // The last layer joins the moving list as a chain member. Until that entry is taken out, a
        // bomb in WaitToBomb keeps waiting.
        InGameManager::brojLopticaKojeSeKrecu.emplace_back(this);
        canDrop = true;
    }
    if (tipLoptice.gemType == Kind::Stone2) {
        QueueStoneFlash(*root);
        tipLoptice.gemType = Kind::Stone;
        ShowSprite(SpriteIndex(Kind::Stone, 0, sprites));
        canDrop = true;
    }
    if (tipLoptice.gemType == Kind::Stone3) {
        QueueStoneFlash(*root);
        ShowSprite(SpriteIndex(Kind::Stone2, 0, sprites));
        tipLoptice.gemType = Kind::Stone2;
        canDrop = true;
    }
}

void GemScript::AnimateTip() { PlayOnLayer(*this, "animirajTip", 3); }

void GemScript::StopAnimTip() {
    if (engine::Animation* animation = SpriteAnimation()) animation->Stop("animirajTip");
    // Scale and tint are put back by hand, so a hint stopped midway leaves no trace.
    transform().localScale = engine::Vector3::one();
    // The clip scales the sprite holder: it goes back to its rest size too.
    if (engine::Transform* holder = SpriteHolder()) holder->localScale = engine::Vector3::one();
    if (sprtRenderer) sprtRenderer->color = engine::Color::white();
}

void GemScript::LandAgainAt(engine::Vector2 cell) {
    // An empty path and a zero direction drop the earlier route, and the position equals the
    // target, so the piece has nowhere left to travel when krecemSe sets it moving.
    Path.clear();
    currentPointOnPath = 0;
    smerKretanja = {0, 0};
    polozajUmatrici = cell;
    targetPolozajUmatrici = cell;
    krecemSe = true;
}

engine::Routine GemScript::WaitToBomb() {
    // The bomb takes its own entry out first; otherwise the loop below would wait for itself and
    // never end.
    InGameManager::TakeOffMovingList(*this);
    // The list is tested every second frame; if it is empty at the start, no frame passes at all.
    while (!InGameManager::brojLopticaKojeSeKrecu.empty()) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    lanacUspesan = true;
    krecemSe = true;
    vecProverena = true;
    // The bomb rejoins the chain with number 0, where a broken stone gets 1.
    redniBrojUlancu = 0;
    InGameManager::brojLopticaKojeSeKrecu.emplace_back(this);
    // This flag is static and is cleared even without a controller; the two below belong to the
    // controller.
    InGameManager::killBomb = false;
    if (InGameManager* root = _root_.get()) {
        root->proveriRupe = true;
        root->destroyBombAgain = false;
    }
}
