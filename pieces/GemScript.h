#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/Gem.h"
#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/StepWorkFlag.h"

namespace engine {
class Animation;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

class InGameManager;

// One board piece "Loptica(Clone)": its kind and colour, the chain, motion and protection flags
// the board writes, its dress (sprite of child 0, kind visuals) and the player's touch.
class GemScript final : public engine::Component, public engine::InstanceList<GemScript> {
    GEMFALL_COMPONENT(GemScript)
public:
    // Child 0 holds the sprite, and the piece's clips play on its animation.
    engine::Transform* SpriteHolder() const;
    engine::Animation* SpriteAnimation() const;
    static void Describe(engine::TypeBuilder<GemScript>& type);

    // What every piece's step reads each frame, together at the start of the fields, near the
    // object's header that the step walk reads anyway. A piece with nothing to do leaves the step
    // list; setting canDrop, krecemSe or dontDestroyThisTurn brings it back.
    bool teleporting = false;
    engine::StepWorkFlag canDrop = true;
    engine::StepWorkFlag krecemSe = false;
    bool lanacUspesan = false;
    bool cuSeKrecem = false;
    int bombValue = -2;
    bool soundPusten = false;
    bool superRegularDestroy = false;
    bool markedForDestroy = false;
    bool onceDestroySpecial = false;
    engine::Ref<InGameManager> _root_;
    static inline bool clickStarted = false;
    static inline engine::Vector2 currentClick{-1, -1};
    int bombCounter = 0;
    float brzinaKretanja = 0;
    // Waypoints of a fall; empty = straight motion along smerKretanja.
    std::vector<engine::Vector2> Path;
    int currentPointOnPath = 0;
    static inline bool moveEnd = false;
    engine::Ref<engine::SpriteRenderer> sprtRenderer;
    int brzinaNestajanjaSledeceg = 3;
    bool dontNotifyNeighbours = false;
    engine::Vector2 smerKretanja;
    engine::StepWorkFlag dontDestroyThisTurn = false;
    engine::Vector2 polozajUmatrici;
    engine::Vector2 targetPolozajUmatrici;
    Gem tipLoptice;
    bool vecProverena = false;
    int redniBrojUlancu = 0;
    int brojacPredEksploziju = 0;
    int pointValue = 10;
    bool ubijaCrna = false;
    int safeZoneForSpecial = 0;
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::GameObject> bombChild;
    bool imobializeStune = false;
    bool jumperStun = false;
    bool chameleonThisTurn = false;
    bool rocketthisturn = false;
    bool jumpThisTurn = false;
    bool dontShuffle = false;
    engine::Vector3 pozitionOutside{4, -1.65f, 0};
    int waiter = 0;
    // The serial of the glide the piece is on (pieces/PieceGlides.h): a glide of another serial has ended.
    uint64_t currentGlide = 0;

    // Tint of a pressed piece.
    static constexpr engine::Color kSelectedTint{0.3f, 0.3f, 0.3f, 1};

    void SetUp() override;

    // The per-frame step: motion along a direction or a path, landing, and the staggered
    // removal of a chain member; SetTeleport ends a teleporter jump.
    void FrameStep() override;
    void SetTeleport();
    // Brings every resting piece back to the step list (the level has ended: each counts frames
    // towards its clean-up).
    static void WakeAll();
    // Takes one entry of this piece out of the moving list, unless the piece is already marked.
    void LeaveMovingList();
    // Hint clip and the move-event handlers of the hazards.
    void StopAnimTip();
    void AnimateTip();
    void KrajPoteza();
    void KrajPotezaRocket();
    void KrajPotezaChameleon();
    void ContinueBombGame();

    // Touch messages of the level's pointer.
    void MouseDownClick();
    void MouseEnterClick();
    void MouseUpClick();
    void SelektujSe(bool selektuj);
    void Haha();

    // Paints the piece with a colour and a kind (number, or level-file cell letter) and dresses it.
    void OfarbajSe(int boja, int tip);
    void OfarbajSe(int boja, const std::string& tip);

    // Index into InGameManager::Sprites of a piece of that kind and colour when the table holds
    // spriteCount entries; -1 for kinds that take no entry of it (jelly layers, None).
    static int SpriteIndex(GemTypeEnum kind, int colour, int spriteCount);
    // Kinds the player can press and drag.
    static bool Selectable(GemTypeEnum kind);

    // Conversions to a special kind in place. The modes: 1 made by the swap, 2 painted, 3 placed
    // by a tutorial; the forms without a mode are those of the chain scans.
    void switchToBomb();
    void switchToBomb(int x);
    void switchToSpecial();
    void switchToSpecial2();
    void switchToSpecial3();
    void switchToSpecialHorizontal();
    void switchToSpecialHorizontal(int x);
    void switchToSpecialVertical();
    void switchToSpecialVertical(int x);
    void switchToContagiuos();
    // A second-stage bomb that has landed waits for a still board and rejoins as a chain member.
    engine::Routine WaitToBomb();
    // Sets a second-stage bomb that cannot fall moving in the cell the grid holds it in: it lands
    // there in its next step, not along the route of an earlier fall or swap.
    void LandAgainAt(engine::Vector2 cell);
    // Ice and stone hits of beams, explosions and neighbour hits.
    void UnFreeze();
    void UnFreezeBomb();
    void BreakStone();
    void PlayContagious();
    // Countdown bombs: pieces/GemScriptCountdown.cpp. Arming counts the bomb in bombOnScreen once;
    // DisarmBomb drops the tick handler and that count, and does nothing for a bomb not armed.
    void ActivateBomb(int x);
    void ActivateBombNov(int x);
    void DisarmBomb(InGameManager& root);
    // A countdown bomb, frozen or not, made a plain piece: disarmed, its countdown taken off.
    void DefuseBomb(InGameManager& root);
    // A piece leaving the board by a scroll: disarmed, and off every move event.
    void DropMoveHandlers(InGameManager& root);
    engine::Routine EndGame();
    // Rockets: pieces/GemScriptRocket.cpp.
    void SwitchToRocket();
    engine::Routine ClimbUp(int v);
    engine::Routine EndGameRocket();
    void ActivateRocket();
    // Chameleons: pieces/GemScriptChameleon.cpp.
    void ActivateChameleon();
    engine::Routine ChangeColor();
    // Jumpers: pieces/GemScriptJumper.cpp. Each turn counts in InGameManager::jumping until it ends.
    engine::Routine SetJumperColor(std::string tip);
    void JumpOnNext();
    engine::Routine FindTargetGem();
    void NowhereToJump();
    engine::Routine JumpOnNextOne(engine::Ref<GemScript> targetGem, GemColorEnum colour);
    // The jumper's figure under child 0; none on a piece that carries no jumper.
    engine::Transform* JumperFigure() const;

    // Scripted motions outside the board logic: the reshuffle's fly-out and return (MoveOut also
    // joins the moving list, the return leaves it), the restart's (its fly-out destroys the piece),
    // and a glide to a fixed point for an animation event, each a glide of pieces/PieceGlides.h;
    // the dig scroll's rise by one row, the routine AnimateOneUp.
    void MoveOut();
    void MoveBack();
    void MoveOutRestart();
    void MoveBackRestart();
    void MoveFieldUp();
    void Saved();
    engine::Routine AnimateOneUp();

private:
    // Whether the step does anything: a move, a protection to clear at the end of a move, or the
    // clean-up after the level has ended.
    bool HasStepWork() const;
    void RestIfIdle();
    // The dress of both forms; letter is the cell letter of the letter form, none for the number form.
    void Dress(const std::string* letter);
    // The dress of the kinds with a figure or a layer of their own; own is the kind's entry of
    // InGameManager::Sprites.
    void DressDead(int own);
    void DressBringDown(InGameManager& root, int own);
    void DressJumper(const InGameManager& root, const std::string* letter);
    void DressCountdownBomb(const InGameManager& root, int own);
    void DressRocket(const InGameManager& root, int own, const std::string* letter);
    // Shows entry index of InGameManager::Sprites on a renderer; an index outside it breaks an invariant.
    void ShowSprite(engine::SpriteRenderer* renderer, int index) const;
    void ShowSprite(int index) const;
    // The controller's kind-visual template, placed at the piece's x and y and at depth z under child 0.
    engine::GameObject* AddKindVisual(const std::string& templateName, float z);
    void Hide();
    void ShiftZ(float dz);
    void MakeBlack() { tipLoptice.gemColor = GemColorEnum::Black; }
    // Which of the shared steps a conversion to a special kind takes.
    struct ConversionSteps {
        bool notifyNeighbours;
        bool countGoals;
        bool fireOldStripe;
        bool protect;
    };
    void SwitchToKind(GemTypeEnum kind, ConversionSteps steps);
    void CountNewColourBomb();
    // Drops the visual and the move-event handler of the kind the piece had.
    void StripKindVisual(InGameManager& root, bool forContagious);
    // A colour bomb turned into another kind leaves the board: its count and its shine go.
    void LeaveAsColourBomb(InGameManager& root);
    void BreakIce(GemTypeEnum becomes, int points);
    // The countdown on the bomb visual.
    void ShowBombValue();
    // The blast of a hazard: the sound, the holder moved over the piece and its burst played.
    void PlayHazardBurst(const InGameManager& root, std::string_view holderName) const;
    // Trades places with the partner piece for one climb of a rocket.
    void TradePlacesUp(GemScript& partner, InGameManager& root);
    void QueueStoneFlash(InGameManager& root);
    // A colour that stands at most once among the cells one and two steps away along the axes,
    // or one of the least crowded when none does.
    GemColorEnum ChameleonColour(const InGameManager& root) const;
    void EndJumperTurn(InGameManager& root);
    // This piece becomes the host of a jumper that lands on it with that figure and colour.
    void TakeOverAsJumper(InGameManager& root, engine::Transform& figure, GemColorEnum colour);

    // The animation SpriteAnimation last found, and the holder it was found on.
    mutable engine::Ref<engine::Animation> spriteAnimation_;
    mutable engine::Ref<engine::Transform> spriteAnimationHolder_;
};
