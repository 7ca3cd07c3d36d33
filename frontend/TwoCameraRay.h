#pragma once

#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"

// A tap's ray through the overlay camera (on "Camera") first and, where that hits nothing or there
// is no overlay camera, through the scene's camera on "Main Camera".
class TwoCameraRay {
public:
    struct Hit {
        engine::GameObject* object = nullptr;
        int layer = 0;
        bool throughOverlay = false;
    };

    // The nearest box within length on the given layers of each camera (a bit per layer number).
    static std::optional<Hit> Cast(engine::Vector3 screenPoint, float length, int overlayLayers, int mainLayers);

    // What a tap of the map or the level reaches: the hit object, but none on the unreachable layer
    // (12) nor the coin shop's or the busy screen's backdrop on the overlay.
    struct Tap {
        engine::GameObject* object = nullptr;
        // Nothing was hit, or an object other than the heart shop's "buyLife".
        bool leavesHeartShop = false;
    };
    static Tap CastTap(engine::Vector3 screenPoint, float length, int overlayLayers, int mainLayers);
};
