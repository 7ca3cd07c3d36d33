#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"

// A tapped button's feedback: pressed, it shrinks by a factor and its own scale is kept; released,
// it gets that scale back. The window's edges are no button and never scale.
class ButtonPress {
public:
    static constexpr std::string_view kWindowEdges = "Ivice za Windows";

    // False, and nothing changes, for the window's edges.
    static bool Scale(engine::GameObject& button, bool pressed, engine::Vector3& saved, float factor);
    // A button of the level or of the ad over it: the boosters shrink to 0.95, the rest to 0.8; the
    // coin shop's backdrop, a piece and the dark layers do not scale. Nothing for no button.
    static void ScaleInLevel(engine::GameObject* button, bool pressed, engine::Vector3& saved);
};
