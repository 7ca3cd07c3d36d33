/*
 * Keeps the active scene name and the build list, and turns scene requests into SceneLoader
 * builds. LoadScene makes sure the current World has a builder callback and hands it the name, so
 * the build runs when the World calls back; LoadSceneNow builds within the call. Both paths set
 * the active name before building, so code run during the build already sees it.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace engine {

namespace {
struct SceneState {
    std::vector<std::string> buildList;
    std::string active;
};
SceneState& SharedSceneState() {
    static SceneState state;
    return state;
}

void InstallBuilder() {
    World& world = World::Current();
    // A builder that is already set stays, whoever set it.
    if (world.sceneBuilder) return;
    world.sceneBuilder = [](const std::string& name) {
        SharedSceneState().active = name;
        SceneLoader::BuildScene(name);
    };
}
}  // namespace

void SceneManager::SetBuildList(std::vector<std::string> names) { SharedSceneState().buildList = std::move(names); }

void SceneManager::LoadScene(std::string_view name) {
    InstallBuilder();
    World::Current().RequestScene(std::string(name));
}

void SceneManager::LoadScene(int buildIndex) {
    const auto& list = SharedSceneState().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        Log::Write("LoadScene: no scene at build index ", buildIndex);
        return;
    }
    LoadScene(list[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    // The name stays active even when the build returns false.
    SharedSceneState().active = std::string(name);
    return SceneLoader::BuildScene(name);
}

const std::string& SceneManager::ActiveSceneName() { return SharedSceneState().active; }

void SceneManager::ForgetActiveScene() { SharedSceneState().active.clear(); }

// Gives -1 when the active name is not listed, and the first index for a name listed twice.
int SceneManager::ActiveSceneBuildIndex() {
    const auto& list = SharedSceneState().buildList;
    auto it = std::find(list.begin(), list.end(), SharedSceneState().active);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace engine
