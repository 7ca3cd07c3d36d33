/*
 * Loads the map scene and drives it one frame at a time with made-up pointer and key input. A test
 * writes its saved settings, calls LoadMap, and then uses the helpers that read the scene or act
 * on it. The gestures are built from Frame, so time moves on with every press, hold and release.
 * StripX, RestOn and LevelButton go through the map pointer and need a LoadMap that succeeded.
 */
#pragma once

#include <string>
#include <string_view>

#include <functional>

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Time.h"
#include "frontend/Extensions.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "worldmap/LevelSelectionScript.h"

// The shipped map scene over saved settings the test writes first.
class MapFixture : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        // Statics survive a scene change and the end of a test, so they are put back before the
        // map can read them.
        LevelSelectionScript::loadSvetUcitavanje = -1;
        LevelSelectionScript::onPauseExit = false;
    }
    void TearDown() override {
        LevelSelectionScript::loadSvetUcitavanje = -1;
        GameSceneFixture::TearDown();
    }

    // Every level of world from first to last won with stars.
    static void Won(int world, int first, int last, int stars) {
        // Both ends count: first 1 and last 3 write three keys, while a first above last writes
        // none.
        for (int level = first; level <= last; ++level)
            engine::PrefsStore::SetInt(ProgressKeys::StarKey(world, level), stars);
    }

    LevelSelectionScript* LoadMap() {
        // When the scene fails to load, the map pointer keeps its earlier value; the null result
        // is what tells the caller.
        if (!engine::SceneManager::LoadSceneNow("MAPA scena")) return nullptr;
        map = Extensions::Find<LevelSelectionScript>("Main Camera");
        return map;
    }

    static std::string Text(std::string_view objectName) {
        auto* text = Extensions::Find<engine::TextMesh>(objectName);
        return text ? text->text : "<no " + std::string(objectName) + ">";
    }
    static bool PlanetTakesTaps(int world) {
        auto* collider = Extensions::Get<engine::BoxCollider>(LevelSelectionScript::Planet(world));
        // A collider that is absent counts the same as a disabled one.
        return collider && collider->enabled;
    }
    static bool LockShown(int world) {
        engine::GameObject* planet = LevelSelectionScript::Planet(world);
        engine::Transform* lock = planet ? planet->transform().Find("1Mapa zakljucana planeta") : nullptr;
        // False also when the planet or its lock object is not found, not just when the lock is
        // hidden.
        return lock && lock->gameObject().activeSelf();
    }

    // ---- Driving the map frame by frame ----

    // One frame; input is written after the last frame's edges are cleared.
    static void Frame(const std::function<void()>& input = {}) {
        // BeginFrame clears the last frame's edges, so it must come before the new input; the
        // other way round, a press would be wiped before the scripts saw it. Sixty calls make one
        // second of game time.
        engine::World::Current().RunFrame(1.0f / 60.0f, {[&] {
                                                             engine::InputState::BeginFrame();
                                                             if (input) input();
                                                         },
                                                         {}});
    }
    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    static engine::Vector2 Pixels(engine::Vector3 world) {
        // Uses the main camera as it stands now, so the result is good only until the camera or
        // the object moves.
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    static void PressAt(engine::Vector2 pixels) {
        Frame([=] {
            // The pointer is placed before the button goes down, so that the press is never seen
            // at the old position.
            engine::InputState::SetPointer(pixels);
            engine::InputState::PressButton(0);
        });
    }
    static void HoldAt(engine::Vector2 pixels) {
        // No button call here: after PressAt the button simply stays down while the pointer moves.
        Frame([=] { engine::InputState::SetPointer(pixels); });
    }
    static void ReleaseAt(engine::Vector2 pixels) {
        Frame([=] {
            engine::InputState::SetPointer(pixels);
            engine::InputState::ReleaseButton(0);
        });
    }
    // Press and release on an object's middle, one frame apart, as a finger taps it.
    static void Tap(engine::GameObject* object) {
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_NE(object, nullptr);
        // Worked out once, so the release lands on the pressed pixel even if the press makes the
        // object move.
        const engine::Vector2 at = Pixels(object->transform().position());
        PressAt(at);
        ReleaseAt(at);
    }
    static void Tap(std::string_view objectName) { Tap(engine::GameObject::Find(objectName)); }
    static void BackKey() {
        // Down and up fall within one frame, so the key leaves its edges but is not held into the
        // next frame.
        Frame([] {
            engine::InputState::PressKey(engine::InputState::kBackKey);
            engine::InputState::ReleaseKey(engine::InputState::kBackKey);
        });
    }
    // A drag of `pixels` sideways spread over `steps` frames, held still until it has no speed
    // left, then released: no fling.
    static void SlowDrag(engine::Vector2 from, float pixels, int steps = 10) {
        PressAt(from);
        // With 200 pixels in 10 steps the pointer moves 20 a frame; a negative distance drags
        // left. The steps must be above zero for there to be any movement between the press and
        // the end point.
        for (int i = 1; i <= steps; ++i) HoldAt({from.x + pixels * static_cast<float>(i) / steps, from.y});
        const engine::Vector2 to{from.x + pixels, from.y};
        for (int i = 0; i < 3; ++i) HoldAt(to);
        ReleaseAt(to);
    }

    float StripX() const { return map->worldsHolder->transform().localPosition.x; }
    // Puts the planet strip at rest on a slot, as an arrived snap leaves it.
    void RestOn(int slot) {
        // Slots lie 6 units apart towards negative x, so slot 2 rests at -12. The position and
        // currentWorld are set together because the script would otherwise hold a slot that the
        // strip does not show.
        map->worldsHolder->transform().localPosition = engine::Vector3{-6.0f * static_cast<float>(slot), 0, 0};
        map->currentWorld = slot;
    }
    static std::string SpriteOf(engine::GameObject* object) {
        auto* sprite = Extensions::Get<engine::SpriteRenderer>(object);
        return sprite ? sprite->sprite : "<no sprite>";
    }
    engine::GameObject* LevelButton(int level) const {
        // Null when the holder has no child "nivo" with that number, so callers check before
        // tapping.
        engine::Transform* button = map->NivoiHolder->transform().Find("nivo" + std::to_string(level));
        return button ? &button->gameObject() : nullptr;
    }

    LevelSelectionScript* map = nullptr;
};
