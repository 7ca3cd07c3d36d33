#pragma once

#include <string_view>

#include "engine/GameObject.h"
#include "frontend/TextMeshExtensions.h"

namespace engine {
class TextMesh;
}

// The start screen's text objects: the font of the chosen language and the texts they show, fitted
// into their boxes, at set-up and again after the player picks a language.
class StartScreenTexts {
public:
    enum class FontTime { SetUp, LanguageChosen };

    // The component of the first active object of that name; null when either is missing.
    template <typename T>
    static T* ComponentOf(std::string_view objectName) {
        engine::GameObject* object = engine::GameObject::Find(objectName);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Gives every text of the screen the font of the chosen language and its material.
    static void ApplyFonts(FontTime when);
    static void ApplySetUpTexts();
    static void ApplyChosenTexts();

    // The fit of every screen, under the name the start screen's files call it by.
};
