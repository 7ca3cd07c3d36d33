// The scripted tutorial of world 1's first levels: a text panel, a pointing hand and a dark
// overlay whose cut-out leaves only the cells of the swap to make open. It waits for the player's
// match, may show a second hint, praises the player and closes on a tap.
#include <array>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "level/InGameManager.h"

namespace {

// Two tables keyed by level feed one routine. TutorialHandler fills the panel, places the first
// step's overlay and hand, locks the board through potezDozvoljen and starts TutorijalMethod. That
// routine opens the board, polls the list of moving pieces until a match shows, and on levels 1 to
// 4 of world 1 repeats this with PlaceSecondHint. Both tables are read at level - 1 without a
// bounds check, so callers must keep to 1 to 6 for the first and 1 to 4 for the second.
struct FirstStep {
    const std::string* text;
    bool placed;  // the overlay and the hand are moved (levels 1 to 5 but 1 keep the scene's)
    engine::Vector3 overlay;
    bool turned;  // the overlay is turned half round: its cut-out opens the other way
    // Tiles listed here lose only their renderer; the collider fields below are a separate matter.
    // Unused places hold 0.
    std::array<int, 3> hidden;
    std::array<int, 2> shown;
    std::array<int, 3> collidersOn;
    int colliderOff;
    bool vertical;
};

// What changes for the second swap: the panel text, the tiles whose renderers come back, and the
// overlay's new place. It needs no turn or direction, since PlaceSecondHint resets the rotation
// and points the hand vertically.
struct SecondHint {
    const std::string* text;
    std::array<int, 4> shown;
    engine::Vector3 overlay;
};

constexpr float kOverlayZ = -22.01f;

// Indexed by level - 1; tile number 0 is none.
const std::array<FirstStep, 6>& FirstSteps() {
    // Holds pointers to the LanguageManager strings, not copies, so the panel gets whatever text
    // they contain when it is filled.
    static const std::array<FirstStep, 6> steps = {{
        {&LanguageManager::swipeLRText, false, {}, false, {}, {}, {}, 0, false},
        {&LanguageManager::swipe4Text, true, {-5.074f, -6.382f, kOverlayZ}, false, {1}, {}, {4}, 0, false},
        {&LanguageManager::swipeLText, true, {-3.043f, -4.419f, kOverlayZ}, true, {1, 7}, {}, {2, 6}, 4, false},
        {&LanguageManager::swipe5Text, true, {-7.119398f, -3.45994f, kOverlayZ}, false, {1, 5}, {}, {}, 0, true},
        {&LanguageManager::combine2Text, true, {-5.119398f, -6.389f, kOverlayZ}, false, {}, {2, 4}, {}, 0, false},
        {&LanguageManager::destroyJText, false, {}, false, {}, {}, {}, 0, false},
    }};
    return steps;
}

// Levels 1 to 4.
const std::array<SecondHint, 4>& SecondHints() {
    static const std::array<SecondHint, 4> hints = {{
        {&LanguageManager::swipeUDText, {}, {-5.107f, -4.432f, kOverlayZ}},
        {&LanguageManager::matchSameCText, {1}, {-7.1045f, -7.447134f, kOverlayZ}},
        {&LanguageManager::matchSameCText, {7, 1}, {-7.1045f, -7.447134f, kOverlayZ}},
        {&LanguageManager::matchSpecialText, {5, 1, 2, 4}, {-7.1045f, -4.447134f, kOverlayZ}},
    }};
    return hints;
}

// The player's swap has made a match once this many pieces move.
constexpr size_t kMatchMoving = 3;

// Two moving pieces stay below the threshold and keep the wait going; three or more end it.
bool MatchMoving() { return InGameManager::brojLopticaKojeSeKrecu.size() >= kMatchMoving; }

}  // namespace

void InGameManager::TutorialHandler() {
    const int level = LoadLevel;
    if (LoadWorld == 1 && level != 6) {
        tutorijalActive = true;
        // Stays set after tutorijalActive is cleared, because the win start passes it to
        // StarAward::Award.
        tutorijalOnThisLevel = true;
        if (timeSoFar1) timeSoFar1->text = LanguageManager::tutorialText;
        if (tutorijalNededOverride == 0) {
            startMoves = 10;
            movesSoFar = 10;
        }
        SetMissionText();
    }
    if (tutorijalNededOverride != 1 && tutorijalHolder) tutorijalHolder->SetActive(true);
    // The board stays locked until the routine's first AllowTutorialMove, after its opening wait.
    potezDozvoljen = false;

    // The levels FirstSteps has entries for. Outside them, unless the override is 1, the panel
    // keeps the text it already has.
    const bool scripted = LoadWorld == 1 && level >= 1 && level <= 6;
    if (scripted && tutorijalNededOverride != 1)
        ShowTutorialText(FirstSteps()[level - 1].text);
    else if (tutorijalNededOverride == 1)
        ShowTutorialText(&LanguageManager::collectStuffText);
    if (scripted) PlaceFirstStep(level);
    // FadeStep only adds to the alpha already in the shared material, so the fade-in needs this
    // reset to start from clear.
    SetOverlayAlpha(0);
    StartRoutine("TutorijalMethod");
}

// Level 3 as an example: the overlay is turned by 180 degrees, tiles 1 and 7 are hidden, collider
// 4 goes off and colliders 2 and 6 go on. The hand comes last because its place is computed from
// the overlay's new transform.
void InGameManager::PlaceFirstStep(int level) {
    const FirstStep& step = FirstSteps()[level - 1];
    if (!step.placed) return;
    if (engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder")) {
        overlay->transform().localPosition = step.overlay;
        overlay->transform().localEulerAngles = {0, 0, step.turned ? 180.0f : 0.0f};
    }
    for (int tile : step.hidden) ShowTile(tile, false);
    for (int tile : step.shown) ShowTile(tile, true);
    EnableTileCollider(step.colliderOff, false);
    for (int tile : step.collidersOn) EnableTileCollider(tile, true);
    PointHandAtCutOut(step.vertical);
}

void InGameManager::PlaceSecondHint(int level) {
    const SecondHint& hint = SecondHints()[level - 1];
    // The routine switched all seven tile colliders on after the first match; taking 6 and 3 off
    // again opens the cells for this swap.
    EnableTileCollider(6, false);
    EnableTileCollider(3, false);
    for (int tile : hint.shown) ShowTile(tile, true);
    ShowTutorialText(hint.text);
    if (engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder")) {
        overlay->transform().localPosition = hint.overlay;
        // Undoes the half turn that level 3's first step leaves behind.
        overlay->transform().localEulerAngles = {};
    }
    PointHandAtCutOut(true);
}

// Aims at the middle between two open cells, half a unit from the overlay's origin in its own
// space. With the overlay turned by 180 degrees, the local offset of -0.5 on x comes out on the
// right instead of the left, so turned steps need no case of their own.
void InGameManager::PointHandAtCutOut(bool vertical) const {
    engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder");
    engine::GameObject* hand = TutorialPart("Tutorial mali holder");
    if (!overlay || !hand) return;
    // The cut-out is the overlay's cell, the cell to its left and the cell below it.
    const engine::Vector3 between = vertical ? engine::Vector3{0, -0.5f, 0} : engine::Vector3{-0.5f, 0, 0};
    const engine::Vector3 at = overlay->transform().TransformPoint(between);
    // Only x and y follow the overlay; the hand keeps its own depth.
    hand->transform().SetPosition({at.x, at.y, hand->transform().position().z});
}

// Runs the tutorial from the opening delay to the closing tap. Each stage waits for the board's
// state rather than for a callback, so the order of locking, fading and unlocking decides when the
// player can swap.
engine::Routine InGameManager::TutorijalMethod() {
    const bool special = tutorijalNededOverride == 1;
    const int level = LoadLevel;
    const bool firstLevels = LoadWorld == 1 && level >= 1 && level <= 6;
    co_await engine::Seconds{1.3f};

    PlayTutorialClip("Tutorial tekst", "Tutorijal");
    if (engine::Animation* hand = HandAnimation()) {
        if (!special) hand->Play("Tutorial mali dolazi");
        // Must agree with the vertical flag in FirstSteps, where level 4 is the only one set, or
        // the hand would sweep across the wrong pair of cells.
        if (level == 4)
            hand->PlayQueued("Tutorial mali vertikala");
        else if (!special)
            hand->PlayQueued("Tutorial mali horizontala");
    }
    AllowTutorialMove();
    while (FadeStep(kTutorialFadeIn, kTutorialShownAlpha)) co_await engine::EndOfFrame{};

    while (!MatchMoving()) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    // Locks the board as soon as the match moves, so no further swap starts while the overlay
    // fades and the pieces settle.
    potezDozvoljen = false;
    if (special) {
        PlayTutorialClip("Tutorial tekst", "Tutorijal odlazi");
        // The panel has gone: pause and the boosters answer again.
        tutorijalActive = false;
        co_return;
    }
    // Closes the cut-out by covering it with all the tile colliders until the second hint opens
    // its own cells.
    for (int tile = 1; tile <= 7; ++tile) EnableTileCollider(tile, true);
    while (FadeStep(kTutorialFadeOut, 0)) co_await engine::EndOfFrame{};
    if (engine::Animation* hand = HandAnimation()) hand->Play("Tutorial mali odlazi");
    while (!brojLopticaKojeSeKrecu.empty()) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{0.5f};

    if (firstLevels && level <= 4) {
        PlaceSecondHint(level);
        if (engine::Animation* hand = HandAnimation()) {
            hand->Play("Tutorial mali dolazi");
            hand->PlayQueued("Tutorial mali vertikala");
        }
        while (FadeStep(kTutorialFadeIn, kTutorialShownAlpha)) {
            // Repeated on each frame of the fade, since a move that ends meanwhile can unlock the
            // board again.
            potezDozvoljen = false;
            co_await engine::EndOfFrame{};
        }
        AllowTutorialMove();
        while (!MatchMoving()) {
            co_await engine::NextFrame{};
            co_await engine::NextFrame{};
        }
        while (FadeStep(kTutorialFadeOut, 0)) co_await engine::EndOfFrame{};
        if (engine::Animation* hand = HandAnimation()) hand->Play("Tutorial mali odlazi");
    }

    // Does nothing while pieces still move, as they may right after the second match.
    AllowTutorialMove();
    if (engine::GameObject* overlay = TutorialPart("Tutorial zatamljenje holder")) overlay->SetActive(false);
    const std::string* praise = &LanguageManager::GJKeepText;
    if (LoadWorld == 1 && level == 5) praise = &LanguageManager::GJComText;
    if (LoadWorld == 1 && level == 6) praise = &LanguageManager::GJJellyText;
    ShowTutorialText(praise);
    // Taken after the praise is shown, so the swipe that made the match does not count as the
    // closing tap. Asking for presses since a frame also catches one made in a frame the loop
    // skips.
    const int64_t praisedAt = engine::Time::frameCount;
    while (!Input::PressedSince(praisedAt)) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    co_await engine::Seconds{1.5f};
    PlayTutorialClip("Tutorial tekst", "Tutorijal odlazi");
    tutorijalActive = false;
}
