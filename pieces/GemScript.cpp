/*
 * Sets up a board piece, turns pointer messages into a swap request and paints the piece for its
 * kind. A press leaves its cell in click state shared by all pieces, and the neighbour entered
 * next with the button held hands the second cell to the level controller. Painting stores the gem
 * first; the dressing step then picks the sprite, adds visuals and runs the conversion or
 * activation the kind needs. Set-up has to come before both, since it finds the controller and the
 * renderer they use.
 */
#include "pieces/GemScript.h"

#include "engine/Animation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/Input.h"
#include "level/InGameManager.h"

using engine::GameObject;
using engine::Log;
using engine::SpriteRenderer;
using engine::Vector2;
using Kind = GemTypeEnum;

GEMFALL_REGISTER_COMPONENT(GemScript);

namespace {

// Means that no cell is pressed; MouseEnterClick compares only x with -1 before it looks up a
// pressed piece.
constexpr Vector2 kNoClick{-1, -1};

}  // namespace

// Lists the methods that can be reached by a string, as in Invoke("PlayContagious") or
// StartRoutine("ChangeColor"). Renaming one means changing the string here and at those calls.
void GemScript::Describe(engine::TypeBuilder<GemScript>& type) {
    type.Method("MouseDownClick", &GemScript::MouseDownClick)
        .Method("MouseEnterClick", &GemScript::MouseEnterClick)
        .Method("MouseUpClick", &GemScript::MouseUpClick)
        .Method("SelektujSe", &GemScript::SelektujSe)
        .Method("Haha", &GemScript::Haha)
        .Method("Saved", &GemScript::Saved)
        .Method("PlayContagious", &GemScript::PlayContagious)
        .Method("WaitToBomb", &GemScript::WaitToBomb)
        .Method("SetJumperColor", &GemScript::SetJumperColor)
        .Method("ChangeColor", &GemScript::ChangeColor)
        .Method("FindTargetGem", &GemScript::FindTargetGem)
        .Method("SetTeleport", &GemScript::SetTeleport)
        .Method("ActivateBomb", &GemScript::ActivateBomb)
        .Method("ActivateBombNov", &GemScript::ActivateBombNov)
        .Method("EndGame", &GemScript::EndGame)
        .Method("ClimbUp", &GemScript::ClimbUp)
        .Method("EndGameRocket", &GemScript::EndGameRocket);
}

void GemScript::SetUp() {
    // A copy's flags are bound to none until here: they wake this piece, not the one copied.
    canDrop.Bind({this});
    krecemSe.Bind({this});
    dontDestroyThisTurn.Bind({this});
    myTransform = &transform();
    Path.clear();
    pointValue = 10;
    _root_ = Extensions::Find<InGameManager>("_Root_");
    engine::Transform* holder = SpriteHolder();
    sprtRenderer = Extensions::Get<SpriteRenderer>(holder);
    // A missing renderer is only logged, so code that uses sprtRenderer has to test it first, as
    // SelektujSe, Hide and ShowSprite do.
    if (!sprtRenderer) Log::Write("GemScript on ", name(), ": child 0 has no sprite renderer");
}

// Kinds not listed count as selectable: a new blocker has to be added here, or the player can drag
// it.
bool GemScript::Selectable(GemTypeEnum kind) {
    switch (kind) {
        case Kind::Contagious:
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3:
        case Kind::DeadMoveThrough:
        case Kind::Dead:
        case Kind::Frozen:
        case Kind::FrozenKillerBomb: return false;
        default: return true;
    }
}

void GemScript::MouseDownClick() {
    InGameManager* root = _root_.get();
    if (!root || !root->TakesSwap() || !Selectable(tipLoptice.gemType)) return;
    // The flag tells the controller which end of the swap this is: true for the pressed cell,
    // false for the one MouseEnterClick sends.
    root->selektujemLopticu(polozajUmatrici, true);
    currentClick = polozajUmatrici;
    clickStarted = true;
    SelektujSe(true);
}

void GemScript::MouseEnterClick() {
    InGameManager* root = _root_.get();
    if (!Input::GetMouseButton(0) || !clickStarted || !root || !root->TakesSwap() || polozajUmatrici == currentClick)
        return;
    // A distance of exactly 1 admits only the four direct neighbours: from (2, 3) to (3, 3) it is
    // 1, to the diagonal (3, 4) about 1.41.
    if (Selectable(tipLoptice.gemType) && (polozajUmatrici - currentClick).magnitude() == 1.0f) {
        root->selektujemLopticu(polozajUmatrici, false);
        // Ending the click here lets one press ask for at most one swap, even if the drag runs on
        // over more pieces.
        clickStarted = false;
        currentClick = kNoClick;
        return;
    }
    // No swap with this piece: forget the pressed one, the drag goes on.
    if (currentClick.x != -1)
        if (GemScript* pressed = root->PieceAt(currentClick)) pressed->SelektujSe(false);
    currentClick = kNoClick;
}

void GemScript::MouseUpClick() {
    if (currentClick == polozajUmatrici) SelektujSe(false);
    currentClick = kNoClick;
    clickStarted = false;
}

void GemScript::SelektujSe(bool selektuj) {
    switch (tipLoptice.gemType) {
        case Kind::Dead:
        case Kind::FrozenKillerBomb:
        case Kind::Frozen:
        case Kind::Stone:
        case Kind::DeadMoveThrough: return;
        default: break;
    }
    // White is the neutral tint, so deselecting gives the sprite its own colours back.
    if (sprtRenderer) sprtRenderer->color = selektuj ? kSelectedTint : engine::Color::white();
}

// Raises the same controller flag that WaitToBomb raises once the moving list is empty.
void GemScript::Haha() {
    if (_root_) _root_->proveriRupe = true;
}

// Coloured kinds are counted from the front of the table and single-sprite kinds from its end, so
// the latter move with its size: with 50 entries DropDown gets 49 and SpecialSuper 41. Entries
// added at the end shift all of those.
int GemScript::SpriteIndex(GemTypeEnum kind, int colour, int spriteCount) {
    switch (kind) {
        case Kind::Regular:
        case Kind::SpecialVertical:
        case Kind::SpecialHorizontal:
        case Kind::Bomb:
        // The kind's number picks a block of six colours, which ties the enum's values to the
        // table's layout: colour 2 of a kind numbered 3 would give 2 + 18 = 20.
        case Kind::Frozen: return colour + 6 * static_cast<int>(kind);
        case Kind::KillerBomb:
        case Kind::Chameleon: return colour;
        case Kind::FrozenKillerBomb: return colour + 24;
        case Kind::Rocket: return colour + 30;  // shown by the rocket's visual
        case Kind::MagicBreaker:
        case Kind::Dead:
        case Kind::DeadMoveThrough:
        case Kind::DropDown: return spriteCount - 1;
        case Kind::Stone3: return spriteCount - 5;
        case Kind::Stone2: return spriteCount - 6;
        case Kind::Stone: return spriteCount - 7;
        case Kind::Contagious: return spriteCount - 8;
        case Kind::SpecialSuper: return spriteCount - 9;
        case Kind::Jelly:
        case Kind::Jelly2:
        case Kind::Jumper:
        case Kind::None: break;
    }
    // Dress asks for an index for every kind, but its jelly, jumper and None branches do not show
    // it.
    return -1;
}

void GemScript::OfarbajSe(int boja, int tip) {
    tipLoptice = Gem(boja, tip);
    // A null letter marks the number form; DressJumper and DressRocket behave differently for it.
    Dress(nullptr);
}

void GemScript::OfarbajSe(int boja, const std::string& tip) {
    tipLoptice = Gem(boja, tip);
    Dress(&tip);
}

void GemScript::Dress(const std::string* letter) {
    const Kind kind = tipLoptice.gemType;
    // Set ahead of the controller test, so the falling flag matches the kind even on a piece that
    // cannot be dressed.
    canDrop = !tipLoptice.IsStone() && kind != Kind::Dead;
    InGameManager* root = _root_.get();
    if (!root) {
        Log::Write("GemScript on ", name(), ": no level controller to dress ", ToString(kind), " from");
        return;
    }
    const int colour = static_cast<int>(tipLoptice.gemColor);
    const int own = SpriteIndex(kind, colour, static_cast<int>(root->Sprites.size()));
    switch (kind) {
        case Kind::Regular:
        case Kind::Frozen: ShowSprite(own); break;
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3:
        case Kind::MagicBreaker:
            ShowSprite(own);
            MakeBlack();
            break;
        // Mode 2 keeps an old stripe from firing. That matters here because tipLoptice already
        // holds the new kind: SwitchToKind would take the fresh stripe for an old one and set it
        // off.
        case Kind::SpecialVertical: switchToSpecialVertical(2); break;
        case Kind::SpecialHorizontal: switchToSpecialHorizontal(2); break;
        case Kind::Bomb:
            Log::Write("napravljenaBombaOfarbaj");
            switchToBomb(2);
            break;
        case Kind::SpecialSuper: switchToSpecial3(); break;
        case Kind::Contagious:
            MakeBlack();
            pointValue = 50;
            // The random delay keeps pieces painted together from playing their idle clip in step.
            Invoke("PlayContagious", engine::Random::Range(0.0f, 0.3f));
            ShowSprite(own);
            break;
        case Kind::DeadMoveThrough:
        case Kind::Dead: DressDead(own); break;
        case Kind::DropDown: DressBringDown(*root, own); break;
        case Kind::Jumper: DressJumper(*root, letter); break;
        case Kind::KillerBomb:
        case Kind::FrozenKillerBomb: DressCountdownBomb(*root, own); break;
        case Kind::Rocket: DressRocket(*root, own, letter); break;
        case Kind::Chameleon:
            AddKindVisual(root->chameleonMarkPrefab, -1);
            ShowSprite(own);
            ActivateChameleon();
            break;
        case Kind::Jelly:
        case Kind::Jelly2:
            if (sprtRenderer) sprtRenderer->sprite = kind == Kind::Jelly ? root->jelly : root->jelly2;
            ShiftZ(0.1f);
            break;
        case Kind::None:
        default: Log::Write("GemScript::OfarbajSe: no dress for kind ", static_cast<int>(kind)); break;
    }
}

void GemScript::DressDead(int own) {
    ShowSprite(own);
    Hide();
    MakeBlack();
    if (sprtRenderer) sprtRenderer->sortingOrder = -2;
    ShiftZ(-0.1f);
}

void GemScript::DressBringDown(InGameManager& root, int own) {
    // Painting moves one piece from the count still to spawn to the count on screen, so each
    // further painting of the same piece counts again.
    --root.bringDownNumberToSpawn;
    ++root.bringDownOnScreen;
    ShowSprite(own);
    AddKindVisual(root.dropDownAlien, 16);
    MakeBlack();
    Hide();
    ShiftZ(-0.1f);
}

void GemScript::DressJumper(const InGameManager& root, const std::string* letter) {
    if (letter && *letter != "J") StartRoutine("SetJumperColor", *letter);
    AddKindVisual(root.jumperPrefab, 20);
    MakeBlack();
    Hide();
    ShiftZ(-0.1f);
    // A table jumper sits out the first settled frame, which a restart has as well as the set-up.
    if (letter || (!root.restarting && !InGameManager::endOfGame)) jumpThisTurn = true;
    // One subscription per piece, however often it is painted a jumper.
    InGameManager::EndOfMoveRocket.Unsubscribe(this, &GemScript::JumpOnNext);
    InGameManager::EndOfMoveRocket.Subscribe(this, &GemScript::JumpOnNext);
}

void GemScript::DressCountdownBomb(const InGameManager& root, int own) {
    ShowSprite(own);
    bombChild = AddKindVisual(root.killerBomb, 16);
    // A value of -2 is the field's initial one and means that no countdown was set; the template's
    // own text then stays.
    if (bombValue != -2 && bombChild)
        if (auto* countdown = bombChild->GetComponentInChildren<engine::TextMesh>(true))
            countdown->text = std::to_string(bombValue);
}

void GemScript::DressRocket(const InGameManager& root, int own, const std::string* letter) {
    if (!letter) ActivateRocket();
    Hide();
    GameObject* visual = AddKindVisual(root.rocketPrefab, 16);
    // The colour shows on the visual's renderer, because Hide has switched off the one on child 0.
    // StripKindVisual switches that one on again when the rocket becomes another kind.
    ShowSprite(Extensions::Get<SpriteRenderer>(visual), own);
    if (letter) ActivateRocket();
}

// The caller must have found the controller already: _root_ is used here without a test.
void GemScript::ShowSprite(SpriteRenderer* renderer, int index) const {
    if (renderer)
        renderer->SetSpriteFrom(_root_->Sprites, index);
    else
        Log::Write("GemScript on ", name(), ": no sprite renderer to show sprite ", index, " on");
}

void GemScript::ShowSprite(int index) const { ShowSprite(sprtRenderer.get(), index); }

// The visual is placed in world space but hangs under child 0, so it follows the piece, and
// StripKindVisual looks for it there as the first child.
GameObject* GemScript::AddKindVisual(const std::string& templateName, float z) {
    engine::Transform* holder = SpriteHolder();
    const engine::Vector3 at = transform().position();
    GameObject* visual = engine::Instantiate(templateName, {at.x, at.y, z}, {}, holder);
    if (!visual) Log::Write("GemScript on ", name(), ": no kind visual \"", templateName, "\"");
    return visual;
}

// Only the renderer is switched off, not its object, so kind visuals under child 0 stay in view.
void GemScript::Hide() {
    if (sprtRenderer) sprtRenderer->enabled = false;
}

// The shift adds to the present depth: two calls with 0.1 move the piece by 0.2.
void GemScript::ShiftZ(float dz) { transform().Translate({0, 0, dz}); }

engine::Transform* GemScript::SpriteHolder() const { return transform().GetChild(0); }

// Remembers the animation between calls. The remembered one counts only while it lives and child 0
// is still the holder it was found on; otherwise it is looked up again.
engine::Animation* GemScript::SpriteAnimation() const {
    engine::Transform* holder = SpriteHolder();
    // Components are only added after the others or taken out: the first animation stays first
    // while it lives.
    if (engine::Animation* found = spriteAnimation_.get(); found && holder && spriteAnimationHolder_.get() == holder)
        return found;
    engine::Animation* found = Extensions::Get<engine::Animation>(holder);
    // A failed search is stored as well, but null does not pass the test above, so the next call
    // searches again.
    spriteAnimation_ = found;
    spriteAnimationHolder_ = holder;
    return found;
}
