#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/Options.h"
#include "app/ShippedAssets.h"
#include "engine/AnimationClip.h"
#include "engine/Application.h"
#include "engine/AudioDevice.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/LaunchArguments.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TextMetrics.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/headless/Dumps.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/Script.h"
#include "engine/headless/ScriptPlayer.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/TtfTextMetrics.h"
#include "platform/DesktopHost.h"
#include "platform/DesktopSocialNetwork.h"
#include "services/GameServerAddress.h"

namespace {

constexpr int kBadCommandLine = 2;
constexpr int kMissingAssets = 3;

int Fail(const std::string& message, int code) {
    std::cerr << "gemfall: " << message << '\n';
    return code;
}

// The backend and the text metrics it measures with: the window shares its fonts with them.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options, std::shared_ptr<engine::TextMetrics>& metrics) {
    if (options.headless) {
        metrics = std::make_shared<engine::TtfTextMetrics>();
        return std::make_unique<engine::HeadlessBackend>();
    }
    // A scripted window steps as headless runs do, so the same seed and script give the same run.
    engine::SdlBackend::Options windowOptions;
    windowOptions.fixedStep = !options.script.empty();
    std::unique_ptr<engine::SdlBackend> window = engine::SdlBackend::Open(windowOptions);
    if (!window) return nullptr;
    metrics = std::make_shared<engine::TtfTextMetrics>(window->fonts());
    // Silent, with one log line, where there is no audio output.
    if (auto audio = engine::SdlAudioDevice::Open()) engine::AudioDevice::Set(std::move(audio));
    return window;
}

// A file beside the settings file asked for, or in the user's data folder; empty when there is
// neither, since nothing is ever written into the working folder unasked.
std::string DataFile(const Options& options, const std::string& name) {
    const std::string settings = options.prefs.empty() ? engine::PrefsStore::DefaultPath() : options.prefs;
    if (settings.empty()) return {};
    return (std::filesystem::path(settings).parent_path() / name).string();
}

// Whether the run writes that dump, at its end or from its script.
bool WritesDump(const Options& options, const engine::Script* script, std::string_view what) {
    if (std::find(options.dumps.begin(), options.dumps.end(), what) != options.dumps.end()) return true;
    return script && std::any_of(script->actions().begin(), script->actions().end(), [what](const auto& action) {
               return action.kind == engine::ScriptAction::Kind::Dump && action.name == what;
           });
}

// Frames to run: as asked; headless, up to the script's last action (one frame without a script);
// with a window, until it is closed.
int64_t FrameLimit(const Options& options, const engine::ScriptPlayer* player) {
    if (options.frames) return *options.frames;
    if (!options.headless) return -1;
    return player ? std::max<int64_t>(player->lastFrame() + 1, 1) : 1;
}

// Headless, each frame waits for the answers in flight, so that the same script meets a server's
// answers at the same frames.
void RunFrames(engine::Backend& backend, engine::ScriptPlayer* player, int64_t limit, bool headless) {
    engine::World& world = engine::World::Current();
    bool open = true;
    bool noticeMade = false;
    // Made once: a hook of this size would be allocated anew each frame.
    const engine::World::FrameHooks hooks{[&] {
                                              open = backend.PollEvents();
                                              if (headless)
                                                  engine::Http::PollSettled();
                                              else
                                                  engine::Http::Poll();
                                              SocialNetwork::Current().DeliverAnswers();
                                              if (player) player->BeforeFrame(engine::Time::frameCount);
                                              // Made at the first problem, it tells the player of
                                              // this one and every later one, over every scene.
                                              if (!noticeMade && engine::PrefsStore::ProblemVersion() != 0) {
                                                  noticeMade = true;
                                                  engine::Instantiate("SettingsNotice");
                                              }
                                          },
                                          [&] { backend.Draw(); }};
    for (int64_t done = 0; limit < 0 || done < limit; ++done) {
        open = true;
        world.RunFrame(backend.FrameDelta(), hooks);
        if (player) player->AfterFrame(engine::Time::frameCount, std::cout);
        backend.Present();
        if (!open || engine::Application::quitRequested) break;
    }
}

// The shipped assets, found beside the program or under its prefix, with the --assets folder over them.
int UseAssets(const Options& options) {
    std::vector<std::string> tried;
    const std::optional<std::string> shipped = ShippedAssets::Find(tried);
    if (!shipped) {
        std::string folders;
        for (const std::string& folder : tried) folders += (folders.empty() ? "" : " or ") + folder;
        return Fail("cannot find the game's assets: no folder " + folders, kMissingAssets);
    }
    engine::Resources::SetShippedFolder(*shipped);
    if (options.assets.empty()) {
        engine::Resources::SetSearchPaths({*shipped});
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(options.assets, error))
        return Fail("--assets: no folder " + options.assets, kBadCommandLine);
    engine::Resources::SetSearchPaths({options.assets, *shipped});
    return 0;
}

int Run(const Options& options) {
    if (const int status = UseAssets(options); status != 0) return status;
    std::optional<engine::Script> script;
    if (!options.script.empty()) {
        script = engine::Script::Load(options.script);
        if (!script) return Fail("--script: cannot read " + options.script, kBadCommandLine);
    }
    // Only a run that dumps the raised events has the clips record them.
    if (WritesDump(options, script ? &*script : nullptr, "events")) engine::AnimationClip::RecordRaised();
    std::unique_ptr<engine::ScriptPlayer> player;
    if (script) player = std::make_unique<engine::ScriptPlayer>(std::move(*script));
    std::shared_ptr<engine::TextMetrics> metrics;
    std::unique_ptr<engine::Backend> backend = MakeBackend(options, metrics);
    if (!backend) return Fail("cannot open the window; --headless runs without one", 1);

    // Headless runs keep their settings in memory unless given a file, so they never touch the player's.
    if (!options.prefs.empty()) {
        engine::PrefsStore::Open(options.prefs);
    } else if (!options.headless) {
        char* folder = SDL_GetPrefPath("gemfall", "gemfall");
        const std::string why = folder ? std::string() : SDL_GetError();
        if (folder) {
            engine::PrefsStore::SetDefaultFolder(folder);
            SDL_free(folder);
        }
        engine::PrefsStore::Open(engine::PrefsStore::DefaultPath());
        if (!why.empty())
            engine::PrefsStore::ReportProblem("Progress will not be kept:\nthere is no folder for it\n(" + why + ").");
    }
    if (!options.server.empty()) {
        engine::PrefsStore::SetString("serverHost", options.server);
        engine::PrefsStore::Save();
    }
    if (options.stopAfterSaves) engine::PrefsStore::StopAfterWrites(*options.stopAfterSaves);
    // In a window the desktop stands in for the phone's host; headless runs keep the scripted one.
    if (!options.headless) HostActivity::Use(std::make_unique<DesktopHost>(DataFile(options, "analytics.jsonl")));
    // The desktop answers a login: with a game server to sign in against, from a local account.
    SocialNetwork::Use(std::make_unique<DesktopSocialNetwork>(!GameServerAddress::Base().empty()));
    // Texts are measured with the font files in both modes, so fitting them headless matches the window.
    engine::TextMetrics::Set(metrics);
    engine::Random::InitState(options.seed ? *options.seed : std::random_device{}());
    if (options.world) {
        engine::LaunchArguments::Set("world", *options.world);
        engine::LaunchArguments::Set("level", *options.level);
    }
    engine::SceneManager::SetBuildList({"Intro", "MAPA scena", "GameScene"});

    int status = 0;
    if (engine::SceneManager::LoadSceneNow(options.scene)) {
        RunFrames(*backend, player.get(), FrameLimit(options, player.get()), options.headless);
        for (const std::string& what : options.dumps) engine::Dumps::Write(std::cout, what, engine::Time::frameCount);
        if (!options.screenshot.empty() && !backend->SaveScreenshot(options.screenshot))
            status = Fail("cannot write the screenshot " + options.screenshot, 1);
        engine::World::Current().BroadcastQuit();
        if (!engine::PrefsStore::Path().empty()) engine::PrefsStore::Save();
    } else {
        status = Fail("cannot load the scene \"" + options.scene + "\"", 1);
    }
    engine::World::Current().Reset();
    engine::AudioDevice::Set(nullptr);  // before the window closes the mixer
    engine::TextMetrics::Set(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = Options::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "gemfall: " << error << "\nTry 'gemfall --help'.\n";
        return kBadCommandLine;
    }
    if (options->help) {
        std::cout << Options::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "gemfall " << GEMFALL_VERSION << '\n';
        return 0;
    }
    return Run(*options);
}
