/*
 * Turns a screen point into the object a tap reaches by casting through two cameras in a fixed
 * order. Cast returns the first camera's hit and remembers which camera gave it; CastTap filters
 * that hit and adds whether the tap leaves the heart shop.
 */
#include "frontend/TwoCameraRay.h"

#include <string>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "frontend/Extensions.h"
#include "frontend/KeptOverlays.h"

namespace {
// A hit here ends the tap instead of passing on to what lies behind. It needs the layer's bit, 1
// << 12 = 4096, in the mask given to the cast.
constexpr int kUnreachableLayer = 12;

std::optional<engine::RaycastHit> Through(std::string_view cameraObject, engine::Vector3 screenPoint, float length,
                                          int layers) {
    auto* camera = Extensions::Find<engine::Camera>(cameraObject);
    return camera && camera->enabled ? engine::Physics::Raycast(*camera, screenPoint, length, layers) : std::nullopt;
}
}  // namespace

std::optional<TwoCameraRay::Hit> TwoCameraRay::Cast(engine::Vector3 screenPoint, float length, int overlayLayers,
                                                    int mainLayers) {
    // An overlay hit wins whatever its distance; the main camera is asked only when the overlay
    // gives none.
    if (const auto overlay = Through(KeptOverlays::kCameraName, screenPoint, length, overlayLayers))
        return Hit{overlay->gameObject, overlay->layer, true};
    if (const auto main = Through("Main Camera", screenPoint, length, mainLayers))
        return Hit{main->gameObject, main->layer, false};
    return std::nullopt;
}

TwoCameraRay::Tap TwoCameraRay::CastTap(engine::Vector3 screenPoint, float length, int overlayLayers, int mainLayers) {
    const auto hit = Cast(screenPoint, length, overlayLayers, mainLayers);
    if (!hit) return {nullptr, true};
    const std::string& name = hit->object->name();
    // The two backdrop names block a tap only through the overlay; the result then has no object
    // and a false leavesHeartShop, unlike a tap that hit nothing, which sets it to true.
    if (hit->layer == kUnreachableLayer || (hit->throughOverlay && (name == "inAppScreen" || name == "busyScreen")))
        return {};
    return {hit->object, name != "buyLife"};
}
