/*
 * Places objects in a tree of parents and children, and converts points, angles and scales between
 * local and world space by walking up the parent links. Only local values are stored, so moving a
 * parent moves everything below it with no update pass. Links change through detaching and
 * attaching, which also stamp the ancestors so that results of path lookups can be recognised as
 * stale. SetParent joins these steps, and its order matters: world values are read under the old
 * parent and written back under the new one.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(Transform);

void Transform::Describe(TypeBuilder<Transform>& type) {
    type.Field("position", &Transform::localPosition)
        .Field("rotation", &Transform::localEulerAngles)
        .Field("scale", &Transform::localScale);
}

namespace {
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0) return v;
    const float radians = degrees * Mathf::Deg2Rad;
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// An axis scaled to 0 has no inverse; its local value becomes 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0 : a / b; }
}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then turn, then move: with scale 2, 90 degrees and position (5, 0), the local point
    // (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    Vector3 p = localPosition + RotateZ(Vector3::Scale(localScale, local), localEulerAngles.z);
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    // Undoes TransformPoint's steps in reverse order, after the parents' have been undone from the
    // top down.
    p = RotateZ(p - localPosition, -localEulerAngles.z);
    return {SafeDivide(p.x, localScale.x), SafeDivide(p.y, localScale.y), SafeDivide(p.z, localScale.z)};
}

Vector3 Transform::eulerAngles() const {
    return parent_ ? parent_->eulerAngles() + localEulerAngles : localEulerAngles;
}

void Transform::SetEulerAngles(Vector3 world) { localEulerAngles = parent_ ? world - parent_->eulerAngles() : world; }

Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::HierarchyChanged() {
    // One counter serves all transforms, so a stamp is never shared by two separate changes.
    const uint64_t stamp = ++lastHierarchyStamp_;
    for (Transform* at = this; at; at = at->parent_) at->hierarchyStamp_ = stamp;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    // Must come before the link is cleared, as the stamps travel up from the old parent.
    parent_->HierarchyChanged();
    auto& siblings = parent_->children_;
    // A destroyed object's children leave it last first: look from the end.
    const auto at = std::find(siblings.rbegin(), siblings.rend(), this);
    // A reverse iterator's base is one past its element, so the step forward makes base() point at
    // the element itself.
    if (at != siblings.rend()) siblings.erase(std::next(at).base());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A loop in the parent links would keep every upward walk from ending, so the new parent's
    // ancestors are checked before anything changes.
    for (Transform* up = newParent; up; up = up->parent_) {
        if (up == this) {
            Log::Write("SetParent: ", name(), " cannot become a child of its own child");
            return;
        }
    }
    // The world values are read only when they are to stay.
    const Vector3 worldPosition = worldPositionStays ? position() : Vector3{};
    const Vector3 worldAngles = worldPositionStays ? eulerAngles() : Vector3{};
    const Vector3 worldScale = worldPositionStays ? lossyScale() : Vector3{};
    DetachFromParent();
    if (newParent) AttachTo(*newParent);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetEulerAngles(worldAngles);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 1 under a parent scaled by 2 is kept by a local scale of 0.5.
        localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                      SafeDivide(worldScale.z, parentScale.z)};
    }
    gameObject().RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_) {
            // The first child of that name wins; if the rest of the path fails below it, later
            // namesakes aren't tried.
            if (child->name() == segment) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // Only an empty path leaves the search where it began, and that counts as not found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* at = this;
    while (at->parent_) at = at->parent_;
    return at;
}

}  // namespace engine
