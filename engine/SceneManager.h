#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Scenes by name or build index; a load happens at the end of the frame.
class SceneManager {
public:
    // The game's scene names in build order (index 0 first).
    static void SetBuildList(std::vector<std::string> names);
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    // Builds a scene now (the first scene of a run, tests).
    static bool LoadSceneNow(std::string_view name);
    static const std::string& ActiveSceneName();
    static int ActiveSceneBuildIndex();
    // No scene is active any more (a new run); the build list stays.
    static void ForgetActiveScene();
};

}  // namespace engine
