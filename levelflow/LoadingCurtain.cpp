/*
 * Covers and uncovers the screen tile by tile through two coroutines. Closing brings the tiles in
 * by rising number and ends by loading the new scene; Opening then sends them away in random order
 * and reports back through a callback. Both play single tiles through PlayOnTile, which finds a
 * tile by its number, and both ask for the tile count before each step.
 */
#include "levelflow/LoadingCurtain.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "frontend/SoundManager.h"

namespace {

// An empty ref counts as 0 tiles, which ends the loops below instead of reading a missing object.
int TileCount(const engine::Ref<engine::GameObject>& tiles) { return tiles ? tiles->transform().childCount() : 0; }

}  // namespace

// A missing wall, tile or animation leads to one log line and false; the routines ignore the
// result and go on with the next tile.
bool LoadingCurtain::PlayOnTile(int number, const char* clip) {
    engine::GameObject* tiles = engine::GameObject::Find(kTilesName);
    engine::Transform* tile =
        tiles ? tiles->transform().Find("Holder kockica loading" + std::to_string(number)) : nullptr;
    auto* animation = tile ? tile->gameObject().GetComponentInChildren<engine::Animation>(true) : nullptr;
    if (!animation) {
        engine::Log::Write("LoadingCurtain: no tile ", number, " to play ", clip);
        return false;
    }
    return animation->Play(clip);
}

engine::Routine LoadingCurtain::Opening(float afterLast, std::function<void()> done) {
    SoundManager::PlaySound("soundLoadingOdlazi");
    const engine::Ref<engine::GameObject> tiles = engine::GameObject::Find(kTilesName);
    std::vector<int> left;
    // Tile names count from 1, so the list holds 1 to n.
    for (int k = 1; k <= TileCount(tiles); ++k) left.push_back(k);
    co_await engine::Seconds{1.0f};
    for (int i = 0; i < TileCount(tiles) && !left.empty(); ++i) {
        // Drawing from the numbers still left gives no tile two turns: from {1, 2, 3}, r = 1 takes
        // tile 2 and leaves {1, 3}.
        const int r = engine::Random::Range(0, static_cast<int>(left.size()));
        const int k = left[r];
        left.erase(left.begin() + r);
        PlayOnTile(k, kTileOut);
        co_await engine::Seconds{0.01f};
    }
    co_await engine::Seconds{afterLast};
    if (done) done();
}

// The scene name is taken by value because the coroutine outlives the call that starts it; a
// reference could dangle by the time of the load.
engine::Routine LoadingCurtain::Closing(float pause, std::string scene) {
    const engine::Ref<engine::GameObject> tiles = engine::GameObject::Find(kTilesName);
    engine::KeepAcrossScenes(engine::GameObject::Find(kObjectName));
    co_await engine::Seconds{0.2f};
    for (int i = 0; i < TileCount(tiles); ++i) {
        PlayOnTile(i + 1, kTileIn);
        co_await engine::Seconds{pause};
    }
    co_await engine::Seconds{0.5f};
    // Reached with 0 tiles as well, so a missing wall does not block the scene change.
    engine::SceneManager::LoadScene(scene);
}
