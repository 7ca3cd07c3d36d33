#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

// Clips and animator states of the map's objects, reached through the object itself (several
// planets share the names of their parts). A missing object, component or clip is a no-op.
class MapClips {
public:
    // Plays a clip from a normalised time at a speed: (1, 0) forwards from the start, (-1, 1)
    // backwards from the end, (1, 0.99) jumps to the end.
    static void Play(engine::GameObject* object, std::string_view clip, float speed = 1, float normalizedTime = 0);
    static void Play(std::string_view objectName, std::string_view clip, float speed = 1, float normalizedTime = 0);
    static void Stop(engine::GameObject* object);
    static void PlayState(std::string_view objectName, std::string_view state);
};
