// Striped-piece beams: the row, the column and the cross of two striped pieces, the colour wipe
// of a colour bomb a beam meets, the beam bursts, and the camera shake and effect sound that
// every blast shares.
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"
#include "level/InGameManager.h"
#include "pieces/GemScript.h"

using Kind = GemTypeEnum;

namespace {

// Particle start speed for each cell between the origin and the beam's end: 5 cells give 112.5.
constexpr float kBlastSpeedPerCell = 22.5f;
// Caps the colours ColourWipe tries after its first choice. With five dealt colours that is three
// rounds of the other four.
constexpr int kMostWipeColours = 12;

// White (6) and Black (7) are refused by name, so they stay out even if `colours` is above 6.
bool Dealt(GemColorEnum colour, int colours) {
    const int value = static_cast<int>(colour);
    return value >= 0 && value < colours && colour != GemColorEnum::White && colour != GemColorEnum::Black;
}

}  // namespace

// The flag goes on before the piece is handed over, so it is already set while TakeAsChainMember
// runs.
void InGameManager::TakeByBeam(GemScript& piece, int order) {
    piece.dontNotifyNeighbours = true;
    TakeAsChainMember(piece, order);
}

// Handles one cell of a beam and returns true only where the beam must stop, which is at a
// MagicBreaker. An empty cell, or a piece already taken or protected this turn, lets the beam
// through. `order` and `points` grow only for pieces the beam takes itself.
bool InGameManager::BeamHit(int column, int row, int& order, GemColorEnum wipeColour, int& points) {
    GemScript* piece = LivePieceAt(column, row);
    if (!piece || piece->vecProverena || piece->dontDestroyThisTurn) return false;
    switch (piece->tipLoptice.gemType) {
        case Kind::Dead:
        case Kind::DeadMoveThrough:
        case Kind::DropDown: return false;
        // Frozen pieces and stones lose a layer instead of being taken, so they use up no order
        // number and score nothing.
        case Kind::Frozen: piece->UnFreeze(); return false;
        case Kind::FrozenKillerBomb: piece->UnFreezeBomb(); return false;
        case Kind::Stone:
        case Kind::Stone2:
        case Kind::Stone3: piece->BreakStone(); return false;
        case Kind::MagicBreaker:
            TakeByBeam(*piece, order);
            points += piece->pointValue;
            return true;
        case Kind::SpecialSuper:
            // The colour bomb is taken before the wipe starts. The wiped pieces are numbered from
            // 0 on their own and add nothing to `points`.
            TakeByBeam(*piece, order++);
            points += piece->pointValue;
            piece->superRegularDestroy = true;
            ColourWipe(wipeColour);
            return false;
        // Leaves the switch rather than returning, so the piece is still taken and scored below.
        case Kind::Contagious: destroyedContagious = true; break;
        default: break;
    }
    TakeByBeam(*piece, order++);
    points += piece->pointValue;
    return false;
}

// Takes pieces by colour alone, whatever their kind, and returns how many it took; 0 tells
// ColourWipe to try another colour.
int InGameManager::WipeColour(GemColorEnum colour) {
    int order = 0;
    ForEachLivePiece([&](GemScript& piece, Cell) {
        if (!piece.vecProverena && piece.tipLoptice.gemColor == colour) TakeByBeam(piece, order++);
    });
    return order;
}

void InGameManager::ColourWipe(GemColorEnum colour) {
    // Only dealt colours are wiped: an origin without a piece, or a stone or a dead cell at the
    // origin, would otherwise take every colourless piece, and those never leave the board.
    if (Dealt(colour, brojRazlBoja) && WipeColour(colour) > 0) return;
    // The loop below counts only usable candidates, so with none it would never end. One dealt
    // colour, with that colour asked for, is such a case.
    bool another = false;
    for (int c = 0; c < brojRazlBoja && !another; ++c)
        another = static_cast<GemColorEnum>(c) != colour && Dealt(static_cast<GemColorEnum>(c), brojRazlBoja);
    if (!another) return;
    int next = static_cast<int>(colour);
    for (int tried = 0; tried < kMostWipeColours;) {
        // Steps through the colours in a circle: with five dealt and Yellow (3) asked for, it
        // tries 4, 0, 1, 2. An undealt colour such as Black (7) wraps to 0 first.
        next = next + 1 >= brojRazlBoja ? 0 : next + 1;
        const auto candidate = static_cast<GemColorEnum>(next);
        if (candidate == colour || !Dealt(candidate, brojRazlBoja)) continue;
        ++tried;
        if (WipeColour(candidate) > 0) return;
    }
}

void InGameManager::ShakeCamera(bool restart) {
    engine::Camera* view = engine::Camera::main();
    // Views with an aspect above 0.51 are not shaken.
    if (!view || view->aspect() > 0.51f) return;
    engine::Animation* shake = view->GetComponent<engine::Animation>();
    if (!shake) return;
    // A restart cuts off a shake in progress; otherwise a running shake is left to finish, so
    // several blasts at once don't keep resetting it.
    if (restart) {
        shake->Stop();
        shake->Play();
    } else if (!shake->isPlaying()) {
        shake->Play("Kamera Bomba");
    }
}

void InGameManager::PlayEffectSound(const engine::Ref<engine::AudioSource>& source) {
    SoundManager::PlayOneShot(source.get());
}

// Walks outward from the origin, one side after the other, and sets grL and grD to the last cell
// reached on each. The origin itself is not hit. In a row of 9 with the origin at 4 and a
// MagicBreaker at 6, grD is 6 and grL is 0.
void InGameManager::BeamSides(int x0, int y0, bool horizontal, GemColorEnum wipeColour, int& grL, int& grD,
                              int& points) {
    const int length = horizontal ? brojKolona : brojVrsta;
    const int origin = horizontal ? x0 : y0;
    const auto stops = [&](int at, int& order) {
        return horizontal ? BeamHit(at, y0, order, wipeColour, points) : BeamHit(x0, at, order, wipeColour, points);
    };
    // The board edge stands unless a cell stops the beam. Each side numbers its pieces from 0, so
    // cells at equal distance can share an order.
    grD = length - 1;
    for (int at = origin + 1, order = 0; at < length; ++at)
        if (stops(at, order)) {
            grD = at;
            break;
        }
    grL = 0;
    for (int at = origin - 1, order = 0; at >= 0; --at)
        if (stops(at, order)) {
            grL = at;
            break;
        }
}

// Silent when the origin's piece has soundPusten set; an origin without a live piece still plays
// the sound.
void InGameManager::BeamSound(Cell pozition, bool noSound) {
    if (noSound) return;
    GemScript* origin = LivePieceAt(pozition);
    if (!origin || !origin->soundPusten) PlayEffectSound(soundDestroyStriped);
}

// The origin's colour and value; a cell without a piece gives no colour and no points.
InGameManager::BeamOrigin InGameManager::OriginOf(Cell pozition) const {
    const GemScript* origin = PieceAt(pozition);
    if (!origin) return {};
    return {origin->tipLoptice.gemColor, origin->pointValue, origin->tipLoptice.VratiBoju(), true};
}

// The row beam scores its origin's value, the column beam what its two sides took.
void InGameManager::Beam(Cell pozition, int brojka, bool horizontal) {
    // Read before the sides are cleared, because its colour decides what a colour bomb in the
    // beam's path wipes.
    const BeamOrigin origin = OriginOf(pozition);
    int grL = 0, grD = 0, taken = 0;
    BeamSides(static_cast<int>(pozition.x), static_cast<int>(pozition.y), horizontal, origin.colour, grL, grD, taken);
    PlayRowOrColumnBlast(pozition, grL, grD, horizontal, brojka);
    if (!horizontal)
        AddPoints(pozition, taken, origin.tint, true, true);
    else if (origin.present)
        AddPoints(pozition, origin.value, origin.tint, true, true);
}

void InGameManager::DestroyHorizontal(Cell pozition, int brojka, bool noSound) {
    BeamSound(pozition, noSound);
    ShakeCamera(false);
    Beam(pozition, brojka, true);
}

void InGameManager::DestroyVertical(Cell pozition, int brojka, bool noSound) {
    BeamSound(pozition, noSound);
    ShakeCamera(false);
    Beam(pozition, brojka, false);
}

// Shakes once for both beams and plays no beam sound. The row goes first, so the column meets the
// board as the row left it.
void InGameManager::DestroyHorizontalAndVertical(Cell pozition, int brojka) {
    ShakeCamera(true);
    Beam(pozition, brojka, true);
    Beam(pozition, brojka, false);
}

void InGameManager::PlayRowOrColumnBlast(Cell poz, int grL, int grD, bool horizontal, int numb) {
    // `numb` picks one of three effects per direction; any other number shows no blast, though
    // Beam still clears and scores.
    if (numb < 1 || numb > 3) return;
    const engine::Ref<engine::ParticleSystem>* rows[] = {&bljesakHorizontalna1, &bljesakHorizontalna2,
                                                         &bljesakHorizontalna3};
    const engine::Ref<engine::ParticleSystem>* columns[] = {&bljesakVertikalna1, &bljesakVertikalna2,
                                                            &bljesakVertikalna3};
    engine::ParticleSystem* blast = (horizontal ? rows : columns)[numb - 1]->get();
    if (!blast) return;
    const float p = horizontal ? poz.x : poz.y;
    blast->transform().SetPosition({poz.x, poz.y, 0});
    // The first child covers the side towards grD and the system itself the side towards grL. With
    // p = 4, grL = 0 and grD = 6, the speeds are 45 and 90. Both are set before Play.
    if (blast->transform().childCount() > 0)
        if (auto* upper = blast->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>())
            upper->startSpeed = kBlastSpeedPerCell * (static_cast<float>(grD) - p);
    blast->startSpeed = kBlastSpeedPerCell * (p - static_cast<float>(grL));
    blast->Play();
}
