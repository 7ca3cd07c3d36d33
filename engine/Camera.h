#pragma once

#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/Math.h"
#include "engine/Ray.h"

namespace engine {

// An orthographic camera over the whole screen. It looks along +z, upright: its position counts,
// its rotation does not. Blur and vignette are image effects the window backend draws.
class Camera final : public Component, public InstanceList<Camera> {
    GEMFALL_COMPONENT(Camera)
public:
    static void Describe(TypeBuilder<Camera>& type);

    float orthographicSize = 5;  // half the view's height in world units
    bool isMain = false;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool blur = false;
    float blurSize = 0;
    bool vignette = false;

    // Width over height of the screen.
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen pixels (y up) and a distance along the view <-> world coordinates.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // From the near plane through the screen point along the view; the point's z is not used.
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first active camera marked isMain, else the first active camera; null when none is.
    static Camera* main();

private:
    float UnitsPerPixel() const;
};

}  // namespace engine
