/*
 * Fits the overlay camera and the level's curtain, both found by name at each call, to a scene's
 * view. LookLike aligns the overlay camera and turns it on, StandAside turns it off, and both
 * centre the curtain; whichever is absent is skipped.
 */
#include "frontend/KeptOverlays.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {
// Moves the object across the view's x and y; its depth stays.
void CentreOn(engine::GameObject& object, const engine::Camera& view) {
    const engine::Vector3 at = view.transform().position();
    object.transform().SetPosition({at.x, at.y, object.transform().position().z});
}

void CentreLevelCurtain(const engine::Camera& view) {
    if (engine::GameObject* curtain = engine::GameObject::Find(KeptOverlays::kLevelCurtainName))
        CentreOn(*curtain, view);
}

engine::Camera* OverlayCamera() {
    engine::GameObject* holder = engine::GameObject::Find(KeptOverlays::kCameraName);
    return holder ? holder->GetComponent<engine::Camera>() : nullptr;
}
}  // namespace

void KeptOverlays::LookLike(const engine::Camera& view) {
    if (engine::Camera* overlay = OverlayCamera(); overlay && overlay != &view) {
        CentreOn(overlay->gameObject(), view);
        overlay->orthographicSize = view.orthographicSize;
        // An earlier StandAside may have left the camera off.
        overlay->enabled = true;
    }
    CentreLevelCurtain(view);
}

void KeptOverlays::StandAside(const engine::Camera& view) {
    // When the view is the overlay camera itself, it must stay enabled.
    if (engine::Camera* overlay = OverlayCamera(); overlay && overlay != &view) overlay->enabled = false;
    CentreLevelCurtain(view);
}
