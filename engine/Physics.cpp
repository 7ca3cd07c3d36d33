/*
 * Casts a ray by testing the listed box colliders one after another and keeping the nearest entry
 * point. The camera overload only builds a ray from the screen point and passes it on. Colliders
 * are filtered by state, layer and size before the costlier box test.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
bool OnMask(int layer, int layerMask) {
    // The range check comes first because shifting by a negative count or by 32 is undefined; such
    // a layer matches no mask, not even kAllLayers.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// Distance at which the ray enters the box, when it does so at or after its origin.
std::optional<float> Entry(const Ray& ray, const Bounds& box) {
    const Vector3 lo = box.min(), hi = box.max();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {lo.x, lo.y, lo.z};
    const float high[3] = {hi.x, hi.y, hi.z};
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these faces misses unless it starts between them; dividing would give
        // NaN for an origin on a face.
        if (direction[axis] == 0) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return std::nullopt;
            continue;
        }
        float near = (low[axis] - origin[axis]) / direction[axis];
        float far = (high[axis] - origin[axis]) / direction[axis];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
    // With x from 2 to 4 and direction +1, origin 0 enters at 2, while origin 3 gives -1 and no
    // hit.
    if (enter > leave || enter < 0) return std::nullopt;
    return enter;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float length, int layerMask) {
    std::optional<RaycastHit> nearest;
    BoxCollider::ForEach([&](BoxCollider& collider) {
        if (!collider.isActiveAndEnabled()) return;
        GameObject& object = collider.gameObject();
        if (!OnMask(object.layer, layerMask)) return;
        // A box shrunk to nothing on the screen's plane (a popup scaled away) takes no hit.
        const Bounds box = collider.bounds();
        if (box.size.x <= 0 || box.size.y <= 0) return;
        const std::optional<float> distance = Entry(ray, box);
        // On equal distances the collider visited first is kept.
        if (!distance || *distance > length || (nearest && *distance >= nearest->distance)) return;
        nearest = RaycastHit{&object, &collider, object.layer, ray.GetPoint(*distance), *distance};
    });
    return nearest;
}

std::optional<RaycastHit> Physics::Raycast(const Camera& camera, Vector3 screenPoint, float length, int layerMask) {
    return Raycast(camera.ScreenPointToRay(screenPoint), length, layerMask);
}

}  // namespace engine
