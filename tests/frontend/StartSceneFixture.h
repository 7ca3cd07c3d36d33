#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/InputState.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/QualitySettings.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/headless/Script.h"
#include "engine/headless/ScriptPlayer.h"
#include "frontend/Input.h"
#include "frontend/LanguageManager.h"
#include "frontend/PrivacyPolicyLoader.h"
#include "frontend/SoundManager.h"
#include "frontend/StartScreenScript.h"
#include "level/GameRunState.h"
#include "platform/HostActivity.h"
#include "platform/ScriptedHost.h"
#include "services/LifeManager.h"
#include "services/NotificationManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScratchDirectory.h"

// The shipped start scene, run frame by frame as the headless runner runs it, over a scratch asset
// folder searched first (for broken resources) and settings kept in memory.
class StartSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameRunState::Reset();
        HostActivity::Use(std::make_unique<ScriptedHost>());
        engine::PrefsStore::Open("");
        engine::PrefsStore::DeleteAll();
        engine::InputState::Reset();
        engine::Screen::Reset();
        engine::Material::ForgetShared();
        engine::Resources::SetSearchPaths({scratch_.path().string(), engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
        engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});
        Input::overRideNeeded = false;
        StartScreenScript::firstThingStart = false;
        StartScreenScript::stopJede = false;
        StartScreenScript::previousLevel.clear();
        NotificationManager::dailyOut = false;
        SoundManager::soundOn = SoundManager::musicOn = true;
        LifeManager::lifeLeft = LifeManager::kMaxLives;
        engine::SystemInfo::systemMemorySize = 2048;
        engine::QualitySettings::masterTextureLimit = 0;
        engine::Application::targetFrameRate = -1;
    }

    void TearDown() override {
        EngineFixture::TearDown();
        GameRunState::Reset();
        HostActivity::Use(nullptr);
        engine::InputState::Reset();
        engine::Resources::SetSearchPaths({engine::Resources::ShippedFolder()});
        engine::SceneLoader::ForgetTemplates();
        engine::Material::ForgetShared();
        LanguageManager::chosenLanguage = "_en";
        static_cast<void>(LanguageManager::RefreshTexts());
    }

    // A file of the scratch asset folder (path relative to the assets).
    void WriteAsset(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = scratch_ / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Loads "Intro" with a language already chosen (empty: a first run).
    StartScreenScript* Load(std::string_view language = "_en") {
        if (!language.empty()) engine::PrefsStore::SetString(StartScreenScript::kLanguageKey, language);
        if (!engine::SceneManager::LoadSceneNow("Intro")) return nullptr;
        return Screen();
    }

    static StartScreenScript* Screen() {
        engine::GameObject* camera = engine::GameObject::Find("Main Camera");
        return camera ? camera->GetComponent<StartScreenScript>() : nullptr;
    }

    // Runs frames with a script as the headless runner does, until `frames` have run or `done`
    // says so after a frame; returns what its dumps wrote.
    static std::string Run(const std::string& script, int frames, const std::function<bool()>& done = {}) {
        engine::ScriptPlayer player(engine::Script::Parse(script, "start-script.txt"));
        std::ostringstream out;
        const engine::World::FrameHooks hooks{[&] {
                                                  engine::InputState::BeginFrame();
                                                  player.BeforeFrame(engine::Time::frameCount);
                                              },
                                              {}};
        for (int i = 0; i < frames; ++i) {
            engine::World::Current().RunFrame(1.0f / 60.0f, hooks);
            player.AfterFrame(engine::Time::frameCount, out);
            if (done && done()) break;
        }
        return out.str();
    }

    // The first active object of that name, or the path "root/child/..." under it.
    static engine::GameObject* Named(std::string_view path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string_view::npos) return root;
        engine::Transform* child = root->transform().Find(path.substr(slash + 1));
        return child ? &child->gameObject() : nullptr;
    }

    // "at FRAME tap X Y" on the middle of the object's collider, as a player taps the button.
    static std::string TapOn(std::string_view object, int64_t frame) {
        engine::GameObject* found = Named(object);
        auto* collider = found ? found->GetComponent<engine::BoxCollider>() : nullptr;
        EXPECT_NE(collider, nullptr) << object;
        if (!collider) return "";
        const engine::Vector3 middle = collider->bounds().center;
        std::ostringstream line;
        line << "at " << frame << " tap " << middle.x << " " << middle.y << "\n";
        return line.str();
    }

    // A frame that many frames after the last one run.
    static int64_t Later(int frames = 1) { return engine::Time::frameCount + frames; }

    static engine::Vector3 PositionOf(std::string_view object) {
        engine::GameObject* found = Named(object);
        return found ? found->transform().position() : engine::Vector3{-999, -999, -999};
    }

    static int CountNamed(std::string_view name) {
        int count = 0;
        for (const auto& object : engine::World::Current().objects()) count += object->name() == name;
        return count;
    }

    // How many host calls, as the `host` dump lists them, are exactly this line.
    static int HostCount(std::string_view line) {
        int count = 0;
        for (const HostCall& call : HostActivity::Current().calls()) count += call.Line() == line;
        return count;
    }

    static int LogCount(std::string_view fragment) {
        int count = 0;
        for (const std::string& line : engine::Log::Lines()) count += line.find(fragment) != std::string::npos;
        return count;
    }

    ScratchDirectory scratch_{"start"};
};
