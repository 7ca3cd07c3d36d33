// The unlock animations of newly opened worlds, one after another from a queue.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SpriteRenderer.h"
#include "frontend/Extensions.h"
#include "frontend/SoundManager.h"
#include "levelflow/LevelScreens.h"
#include "worldmap/LevelSelectionScript.h"

namespace {
using engine::PrefsStore;

engine::GameObject* StarCounter(int world) {
    return engine::GameObject::Find("skupljeneZvezde" + std::to_string(world));
}

void Tint(engine::SpriteRenderer* sprite, float c) {
    if (sprite) sprite->color = engine::Color{c, c, c, 1};
}

void Scale(engine::GameObject* counter, float scale) {
    if (counter) counter->transform().localScale = engine::Vector3{scale, scale, scale};
}
}  // namespace

// Only puts the world in the queue. Waiting for this routine does not wait for the animation,
// which OtkljucajSvetNow runs on its own.
engine::Routine LevelSelectionScript::OtkljucajSvet(int animOtk) {
    Enqueue(animOtk);
    co_await engine::NextFrame{};
}

engine::Routine LevelSelectionScript::OtkljucajSvetReg(int animOtk) {
    Enqueue(animOtk);
    co_await engine::NextFrame{};
}

void LevelSelectionScript::Enqueue(int world) {
    // Taken before the push: the world being animated stays at the front of the queue until it is
    // done, so a queue that is not empty means an animation is running. With 3 running, adding 4
    // gives 3, 4 and starts nothing; 4 begins when 3 is removed.
    const bool running = !toUnlock.empty();
    toUnlock.push_back(world);
    std::string queue;
    for (int queued : toUnlock) queue += std::to_string(queued) + "###";
    engine::Log::Write("unlock queue: ", queue);
    if (!running) StartRoutine("OtkljucajSvetNow", world);
}

// Removes the finished world and starts the next, or sets animiranjeOtkljucavanja to -1 when none
// is left. Each way out of OtkljucajSvetNow has to come through here, or the queue would stay
// filled and later worlds would never start.
void LevelSelectionScript::UnlockNext() {
    if (!toUnlock.empty()) toUnlock.pop_front();
    if (!toUnlock.empty())
        StartRoutine("OtkljucajSvetNow", toUnlock.front());
    else
        animiranjeOtkljucavanja = -1;
}

engine::Routine LevelSelectionScript::OtkljucajSvetNow(int animOtk) {
    const int world = animOtk;
    // Saved before the animation, not after it, so that a map left halfway does not queue this
    // world again on the next set-up.
    PrefsStore::SetInt(ProgressKeys::WorldKey(world, "UnlockedAnim"), 1);
    PrefsStore::Save();
    // Held as a Ref, as are the sprite and the counter, because the object could be gone after one
    // of the waits below; planet is tested again before its shadow is looked up.
    const engine::Ref<engine::GameObject> planet = Planet(world);
    // Worlds out of range, without a planet or already played get no animation. The range test
    // also guards the world - 1 indexes below.
    if (world < 2 || world > kWorlds || !planet || PrefsStore::GetInt(ProgressKeys::StarKey(world, 1), 0) > 0) {
        UnlockNext();
        co_return;
    }
    const engine::Ref<engine::SpriteRenderer> sprite = Extensions::SpriteRenderer(planet.get());
    const engine::Ref<engine::GameObject> counter = StarCounter(world);
    skipDeactive[world - 1] = true;
    if (MapaSvetovi[world - 1]) MapaSvetovi[world - 1]->SetActive(true);
    // Counter and planet start hidden and dark here, before the first wait, for the fade at the
    // end to bring them up.
    Scale(counter.get(), 0);
    Tint(sprite.get(), 0.3f);
    co_await engine::NextFrame{};
    // Back from a level the curtain still covers the map: the unlock waits until it has opened.
    while (LoadingActive) co_await engine::NextFrame{};

    SoundManager::PlaySound("soundUnlockPlanet");
    MarkSlot(currentWorld, world - 1);
    PushHead(static_cast<float>((currentWorld - (world - 1)) * 100));
    const engine::Vector3 stripTarget{-6.0f * static_cast<float>(world - 1), 0, 0};
    const engine::Vector3 spaceTarget{1 - static_cast<float>(world - 1) / 2.5f, 0, 9.424f};
    while (worldsHolder) {
        engine::Transform& strip = worldsHolder->transform();
        // A fixed fifth of the remaining way per frame, independent of frame time: a neighbouring
        // slot, 6 units away, is within 0.05 after 22 frames.
        strip.localPosition = engine::Vector3::Lerp(strip.localPosition, stripTarget, 0.2f);
        if (SpaceHolder)
            SpaceHolder->transform().localPosition =
                engine::Vector3::Lerp(SpaceHolder->transform().localPosition, spaceTarget, 0.2f);
        if (engine::Vector3::Distance(strip.localPosition, stripTarget) < 0.05f) break;
        co_await engine::EndOfFrame{};
    }
    if (worldsHolder) worldsHolder->transform().localPosition = stripTarget;
    ParkSaucer(world - 1);
    // Set only after the strip has arrived, since the indicator and the head push above still need
    // the old slot.
    currentWorld = world - 1;
    co_await engine::Seconds{0.2f};

    LevelScreens::PlayClipOn(MapaSvetovi[world - 1].get(), "kad otkljuca svet");
    Extensions::EnableCollider(planet.get(), true);
    if (planet)
        if (auto* shadow = Extensions::SpriteRenderer(planet->transform().Find("Senka za zvezdu")))
            shadow->enabled = false;
    float c = sprite ? sprite->color.r : 0.3f;
    // Runs about twenty steps. From 0.3 the brightness reaches 1 after about fourteen and goes on
    // rising, while the counter's scale needs all of them; the tint after the loop brings the
    // colour back to exactly 1.
    for (float v = 0; v < 1; v += 0.05f, c += 0.05f) {
        Tint(sprite.get(), c + 0.05f);
        Scale(counter.get(), v + 0.05f);
        co_await engine::EndOfFrame{};
    }
    Tint(sprite.get(), 1);
    // Refreshes tally, planets and counters before the next world in the queue begins, as that one
    // dims its own planet again.
    LoadStars();
    UnlockNext();
}
