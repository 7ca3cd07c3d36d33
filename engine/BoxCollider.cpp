/*
 * Works out a collider's world box from its object's transform, and names the fields that can be
 * set by name.
 */
#include "engine/BoxCollider.h"

#include <cmath>

#include "engine/Transform.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("enabled", static_cast<EnabledFlag BoxCollider::*>(&Component::enabled));
}

Bounds BoxCollider::bounds() const {
    const Vector3 extent = Vector3::Scale(size, transform().lossyScale());
    // A mirrored object has a negative scale: size 2 at scale -3 gives -6, stored as 6.
    return {transform().TransformPoint(center), {std::fabs(extent.x), std::fabs(extent.y), std::fabs(extent.z)}};
}

}  // namespace engine
