/*
 * Converts between screen pixels and world units, and picks the main camera. Both conversions
 * measure from the screen's centre, where the camera's position lies, and use the one scale from
 * UnitsPerPixel, so they undo each other while that scale is not zero. ScreenPointToRay builds on
 * the first of them.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(Camera);

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("isMain", &Camera::isMain)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("blur", &Camera::blur)
        .Field("blurSize", &Camera::blurSize)
        .Field("vignette", &Camera::vignette);
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
int Camera::pixelWidth() const { return Screen::width; }
int Camera::pixelHeight() const { return Screen::height; }

// Size 5 on a screen 1000 pixels high gives 10 / 1000 = 0.01 units. The width uses the same scale,
// so a wider screen shows more of the world.
float Camera::UnitsPerPixel() const { return 2 * orthographicSize / static_cast<float>(pixelHeight()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float unit = UnitsPerPixel();
    const Vector3 eye = transform().position();
    return {eye.x + (screen.x - 0.5f * static_cast<float>(pixelWidth())) * unit,
            eye.y + (screen.y - 0.5f * static_cast<float>(pixelHeight())) * unit, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const float unit = UnitsPerPixel();
    const Vector3 offset = world - transform().position();
    // An orthographicSize of 0 would divide by zero; instead, points land on the screen's centre.
    const float pixelsPerUnit = unit == 0 ? 0 : 1 / unit;
    return {0.5f * static_cast<float>(pixelWidth()) + offset.x * pixelsPerUnit,
            0.5f * static_cast<float>(pixelHeight()) + offset.y * pixelsPerUnit, offset.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return Ray{ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), {0, 0, 1}};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    Camera* marked = nullptr;
    ForEach([&](Camera& camera) {
        // Once a marked camera is found, the rest of the walk changes nothing, so the first marked
        // one wins.
        if (marked || !camera.isActiveAndEnabled()) return;
        if (camera.isMain)
            marked = &camera;
        else if (!first)
            first = &camera;
    });
    return marked ? marked : first;
}

}  // namespace engine
