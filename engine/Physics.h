#pragma once

#include <optional>

#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

class BoxCollider;
class Camera;
class GameObject;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    BoxCollider* collider = nullptr;
    int layer = 0;
    Vector3 point;
    float distance = 0;
};

// Rays against the box colliders of the world.
class Physics {
public:
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    // The nearest box the ray enters within length, on a layer of layerMask (a bit per layer number).
    // Disabled colliders, inactive objects and a box the ray starts inside are not hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float length, int layerMask = kDefaultRaycastLayers);
    // The same along the camera's view through a screen point (pixels, y up).
    static std::optional<RaycastHit> Raycast(const Camera& camera, Vector3 screenPoint, float length,
                                             int layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
