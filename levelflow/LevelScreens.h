#pragma once

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

// The level's screens and their parts, reached by object name: a screen shows by playing its
// clip forwards from its start and hides by playing it backwards from its end; buttons show and
// take presses through their renderer and collider. A missing object or component is a no-op.
class LevelScreens {
public:
    // Plays a clip from its start at speed 1; the object's default clip when none is named.
    static void PlayClip(std::string_view objectName, std::string_view clip = {});
    // Plays a clip of the object's animation at that speed from a share of its length (0 its
    // start, 1 its end); the default clip when none is named.
    static void PlayClipOn(engine::GameObject* object, std::string_view clip, float speed, float time);
    static void Show(std::string_view screenName, std::string_view clip);
    static void Hide(std::string_view screenName, std::string_view clip);
    static void PlayState(std::string_view objectName, std::string_view state);
    static void SetText(std::string_view objectName, const std::string& text);
    static void PlayParticles(std::string_view objectName);
    // The renderer and the collider of a button together.
    static void ShowButton(engine::GameObject* button, bool shown);
    static void ShowButton(std::string_view buttonName, bool shown);
    static void EnableRenderer(std::string_view objectName, bool enabled);
    static void EnableCollider(engine::GameObject* object, bool enabled);
    static void EnableCollider(std::string_view objectName, bool enabled);
    // A child of a named object, inactive ones too.
    static engine::GameObject* ChildOf(std::string_view parentName, std::string_view childName);
};
