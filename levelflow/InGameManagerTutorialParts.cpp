// What both tutorials do with their scene parts: the panel's text, the hand's clips, the overlay's
// tiles and the fade of its darkness.
#include <algorithm>
#include <string>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "frontend/Extensions.h"
#include "frontend/TextMeshExtensions.h"
#include "level/InGameManager.h"

// Finds the tutorial's scene parts and changes their look, treating a missing part as nothing to
// do. Tiles and the hand are reached by path below tutorijalHolder through TutorialPart, while the
// panel text and the clips are looked up by name across the scene. The fade and the alpha reset
// write to one shared material, and AllowTutorialMove is the gate that hands the board back to the
// player.
engine::GameObject* InGameManager::TutorialPart(std::string_view path) const {
    if (!tutorijalHolder) return nullptr;
    engine::Transform* part = tutorijalHolder->transform().Find(path);
    return part ? &part->gameObject() : nullptr;
}

// The Animation sits on a child of the holder that PointHandAtCutOut moves, so placement and clips
// act on different objects.
engine::Animation* InGameManager::HandAnimation() const {
    engine::GameObject* hand = TutorialPart("Tutorial mali holder/Interfejs dodaci_1");
    return hand ? hand->GetComponent<engine::Animation>() : nullptr;
}

// Number 4 gives the path ending in "Tamni lejer4". Number 0 gives null, which lets the step
// tables pad their arrays with zeros.
engine::GameObject* InGameManager::OverlayTile(int number) const {
    if (number == 0) return nullptr;
    return TutorialPart("Tutorial zatamljenje holder/Tamni lejer" + std::to_string(number));
}

void InGameManager::ShowTile(int number, bool shown) const {
    if (engine::GameObject* tile = OverlayTile(number))
        if (auto* renderer = tile->GetComponent<engine::Renderer>()) renderer->enabled = shown;
}

void InGameManager::EnableTileCollider(int number, bool enabled) const {
    Extensions::EnableCollider(OverlayTile(number), enabled);
}

void InGameManager::ShowTutorialText(const std::string* text) {
    engine::TextMesh* mesh = Extensions::Get<engine::TextMesh>(engine::GameObject::Find("tutText"));
    if (!mesh) return;
    // A null text keeps the current wording, but the panel is still fitted again.
    if (text) mesh->text = *text;
    TextMeshExtensions::Fit(*mesh, true);
}

void InGameManager::PlayTutorialClip(std::string_view objectName, std::string_view clip) {
    if (auto* animation = Extensions::Find<engine::Animation>(objectName)) animation->Play(clip);
}

// Moves the alpha by one step and tells whether to go on; the sign of delta picks the direction.
// From 0 with a step of 0.25 and a limit of 0.6 it reaches 0.25, 0.5 and 0.75, then returns false,
// so it can pass the limit by less than a step. Without a material it returns false at once, which
// ends the callers' loops.
bool InGameManager::FadeStep(float delta, float limit) const {
    if (tutorialMaterijal.empty()) return false;
    engine::Color& colour = engine::Material::Shared(tutorialMaterijal)->color;
    if (delta > 0 ? colour.a >= limit : colour.a <= limit) return false;
    colour.a = std::clamp(colour.a + delta, 0.0f, 1.0f);
    return true;
}

void InGameManager::SetOverlayAlpha(float alpha) const {
    if (tutorialMaterijal.empty()) return;
    engine::Material::Shared(tutorialMaterijal)->color = {0, 0, 0, std::clamp(alpha, 0.0f, 1.0f)};
}

// Only ever grants the move, and only when nothing falls, explodes, shuffles or restarts and no
// rocket end is pending; otherwise the lock stays as it was.
void InGameManager::AllowTutorialMove() {
    const bool resting = brojLopticaKojeSeKrecu.empty() && !proveriRupe && !proveriLance && !proveriLanceSmall &&
                         !checkForMoves && aktivneBombe == 0 && !shuffling && !restarting && !animatingMovement &&
                         !IsInvoking("EndOfmoveRocket");
    if (resting) potezDozvoljen = true;
}
