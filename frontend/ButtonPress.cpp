/*
 * Shrinks a button on press and restores it on release, with the caller keeping the saved scale
 * between the two calls.
 */
#include "frontend/ButtonPress.h"

#include <string>

bool ButtonPress::Scale(engine::GameObject& button, bool pressed, engine::Vector3& saved, float factor) {
    if (button.name() == kWindowEdges) return false;
    engine::Transform& transform = button.transform();
    if (pressed) {
        // Presses and releases must alternate: a second press would save the already shrunken
        // scale as the button's own.
        saved = transform.localScale;
        transform.localScale = saved * factor;
    } else {
        transform.localScale = saved;
    }
    return true;
}

void ButtonPress::ScaleInLevel(engine::GameObject* button, bool pressed, engine::Vector3& saved) {
    if (!button) return;
    const std::string& name = button->name();
    if (name == "inAppScreen" || name == "Loptica(Clone)" || name.find("Tamni lejer") != std::string::npos) return;
    const bool booster = name == "MakeButton" || name == "KillOneButton" || name == "ShuffleButton";
    Scale(*button, pressed, saved, booster ? 0.95f : 0.8f);
}
