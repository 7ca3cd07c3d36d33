#pragma once

#include <string>
#include <string_view>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "engine/TextMesh.h"
#include "frontend/Extensions.h"
#include "tests/levelflow/GameSceneFixture.h"
#include "worldmap/LevelSelectionScript.h"

// The shipped map scene over saved settings the test writes first.
class MapFixture : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LevelSelectionScript::loadSvetUcitavanje = -1;
        LevelSelectionScript::onPauseExit = false;
    }
    void TearDown() override {
        LevelSelectionScript::loadSvetUcitavanje = -1;
        GameSceneFixture::TearDown();
    }

    // Every level of world from first to last won with stars.
    static void Won(int world, int first, int last, int stars) {
        for (int level = first; level <= last; ++level)
            engine::PrefsStore::SetInt(LevelSelectionScript::StarKey(world, level), stars);
    }

    LevelSelectionScript* LoadMap() {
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
        return collider && collider->enabled;
    }
    static bool LockShown(int world) {
        engine::GameObject* planet = LevelSelectionScript::Planet(world);
        engine::Transform* lock = planet ? planet->transform().Find("1Mapa zakljucana planeta") : nullptr;
        return lock && lock->gameObject().activeSelf();
    }

    LevelSelectionScript* map = nullptr;
};
