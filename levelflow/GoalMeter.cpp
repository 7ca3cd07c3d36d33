/*
 * Turns goal progress into a fraction and shows it on two scene objects looked up by name,
 * skipping either if absent.
 */
#include "levelflow/GoalMeter.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"

void GoalMeter::Show(float width, float fill) {
    if (engine::GameObject* holder = engine::GameObject::Find("Energija poeniholder"))
        holder->transform().localScale = {width, fill, 1};
    if (engine::GameObject* bar = engine::GameObject::Find("Energija poeni"))
        if (auto* renderer = bar->GetComponent<engine::Renderer>()) renderer->material().mainTextureScale = {1, fill};
}

float GoalMeter::Share(int total, int left) {
    // Total 20 with 5 left gives 15 / 20 = 0.75; the casts avoid integer division.
    return total > 0 ? static_cast<float>(total - left) / static_cast<float>(total) : 1.0f;
}
