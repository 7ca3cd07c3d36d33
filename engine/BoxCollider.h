#pragma once

#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/Math.h"

namespace engine {

// A box that raycasts hit, axis-aligned in the world. A flat box (size z of 0) serves as a 2D collider.
class BoxCollider final : public Component, public InstanceList<BoxCollider> {
    GEMFALL_COMPONENT(BoxCollider)
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    Vector3 center;  // in the object's local space
    Vector3 size = Vector3::one();

    // The box in the world: its centre through the transform, its size times the lossy scale.
    Bounds bounds() const;
};

}  // namespace engine
