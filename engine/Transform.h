#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/BlockAllocator.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Position, rotation (Euler degrees) and scale of an object relative to its parent, and the
// ordered children. Rotation about z turns the 2D plane; x and y angles only flip drawing.
class Transform final : public Component {
    GEMFALL_COMPONENT(Transform)
public:
    static void Describe(TypeBuilder<Transform>& type);
    Transform() = default;
    // A copy takes the local values only; the hierarchy is its object's own.
    Transform(const Transform& other)
        : Component(other),
          localPosition(other.localPosition),
          localEulerAngles(other.localEulerAngles),
          localScale(other.localScale) {}

    Vector3 localPosition;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::one();

    // Inline, as most objects sit below a plain top object: see OnlyMovesItsSpace.
    Vector3 position() const {
        if (!parent_) return localPosition;
        if (parent_->OnlyMovesItsSpace()) return parent_->localPosition + localPosition;
        return parent_->TransformPoint(localPosition);
    }
    void SetPosition(Vector3 world) {
        if (!parent_)
            localPosition = world;
        else if (parent_->OnlyMovesItsSpace())
            localPosition = world - parent_->localPosition;
        else
            localPosition = parent_->InverseTransformPoint(world);
    }
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 world);
    Vector3 lossyScale() const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position by default; SetParent(nullptr) detaches at once.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const BlockVector<Transform*>& children() const { return children_; }
    // A child by name or by path "a/b/c"; inactive children are found too.
    Transform* Find(std::string_view path) const;
    Transform* root();
    // Changes whenever a name or a list of children below this transform changes, so that what
    // was found by path under it can tell that it may be stale.
    uint64_t hierarchyStamp() const { return hierarchyStamp_; }

private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    // Becomes the last child of newParent, from no parent; nothing else is worked out again.
    void AttachTo(Transform& newParent) {
        parent_ = &newParent;
        newParent.children_.push_back(this);
        newParent.HierarchyChanged();
    }
    // Neither turned nor scaled, with no parent: its space differs from the world's by its
    // position alone, and adding or taking off that position is all the full maths would do.
    bool OnlyMovesItsSpace() const {
        // 1 has a single bit pattern: comparing the patterns as integers asks the same, more cheaply.
        constexpr auto kOne = std::bit_cast<uint32_t>(1.0f);
        return !parent_ && localEulerAngles.z == 0 && std::bit_cast<uint32_t>(localScale.x) == kOne &&
               std::bit_cast<uint32_t>(localScale.y) == kOne && std::bit_cast<uint32_t>(localScale.z) == kOne;
    }
    // Gives this transform and every one above it a new stamp.
    void HierarchyChanged();
    uint64_t hierarchyStamp_ = 0;
    inline static uint64_t lastHierarchyStamp_ = 0;
    Transform* parent_ = nullptr;
    BlockVector<Transform*> children_;
};

}  // namespace engine
