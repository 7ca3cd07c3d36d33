#pragma once

namespace engine {
class Camera;
}

// What the level and the map leave kept across scenes over the view: the loading curtain's camera on
// "Camera" (it draws the screens' layer and takes a tap's first ray) and the level's transition
// curtain "Intro2(Clone)". Each scene sets them to its own view when it starts.
class KeptOverlays {
public:
    static constexpr const char* kCameraName = "Camera";
    static constexpr const char* kLevelCurtainName = "Intro2(Clone)";

    // The overlay camera looks where `view` looks and sees as much, and the level's curtain waits
    // open around that view.
    static void LookLike(const engine::Camera& view);
    // For a scene that draws the screens' layer with its own camera: the overlay camera draws and
    // takes nothing, and the level's curtain waits open around `view`.
    static void StandAside(const engine::Camera& view);
};
