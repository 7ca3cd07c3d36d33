#pragma once

#include <string>
#include <string_view>

#include "frontend/Extensions.h"

namespace engine {
class GameObject;
}

// The screens and their parts of the level and the map, reached by object or name: a screen
// shows by playing its clip forwards from its start and hides by playing it backwards from its
// end; buttons show and take presses through their renderer and collider (Extensions::ShowButton,
// reached through this class too). A missing object or component is a no-op; a missing screen is
// logged.
class LevelScreens {
public:
    // Plays a clip from its start at speed 1; the object's default clip when none is named.
    static void PlayClip(std::string_view objectName, std::string_view clip = {});
    // Plays a clip of the object's animation at that speed from a share of its length (0 its
    // start, 1 its end); the default clip when none is named.
    static void PlayClipOn(engine::GameObject* object, std::string_view clip, float speed = 1, float time = 0);
    static void PlayClipOn(std::string_view objectName, std::string_view clip, float speed = 1, float time = 0);
    // Stops every clip of the object's animation.
    static void Stop(engine::GameObject* object);
    // The fail screen, and the clip that brings an end screen in and out.
    static constexpr std::string_view kFailScreen = "Interfejs Gameplay_Kraj fail";
    static constexpr std::string_view kScreenClip = "izlazi win";

    static void Show(std::string_view screenName, std::string_view clip);
    static void Hide(std::string_view screenName, std::string_view clip);
    // The animator plays the state; false when the object or its animator is missing.
    static bool PlayState(engine::GameObject* object, std::string_view state);
    static bool PlayState(std::string_view objectName, std::string_view state);
    static void SetText(std::string_view objectName, const std::string& text);
    static void PlayParticles(std::string_view objectName);
    // The level's music ("musicGame" + its number) when music is on.
    static void PlayMusicOfLevel();
    static void EnableRenderer(std::string_view objectName, bool enabled);

private:
    // A screen the scene lacks is logged with the level; the level goes on without it.
    static bool Missing(std::string_view screenName);
};
