/*
 * Calls the reset of one engine part after another and keeps no state itself, so a part that gains
 * run-wide state needs its own call here.
 */
#include "engine/ResetEngine.h"

#include "engine/AnimationClip.h"
#include "engine/Application.h"
#include "engine/AudioDevice.h"
#include "engine/Clock.h"
#include "engine/FontCatalog.h"
#include "engine/Http.h"
#include "engine/InputState.h"
#include "engine/LaunchArguments.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PrefsStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteCatalog.h"
#include "engine/TextMetrics.h"
#include "engine/World.h"

namespace engine {

void ResetEngine() {
    World::Current().Reset();
    Http::CancelAll();
    Http::SetBaseAddress("");
    Log::Clear();
    Log::SetEcho(true);
    // The paths are set before the catalogs reload below. A folder given to SetShippedFolder stays
    // in force, since only the search list is put back.
    Resources::SetSearchPaths({Resources::ShippedFolder()});
    AnimationClip::ForgetLoaded();
    AnimationClip::ForgetRaised();
    SceneLoader::ForgetTemplates();
    Material::ForgetShared();
    SpriteCatalog::Current().Reload();
    FontCatalog::Current().Reload();
    InputState::Reset();
    Screen::Reset();
    Clock::UseSystem();
    // Reseeds the effects' generator along with the game's, so both streams start over together.
    Random::InitState(Random::kDefaultSeed);
    PrefsStore::Open("");
    PrefsStore::SetDefaultFolder("");
    LaunchArguments::Clear();
    SceneManager::ForgetActiveScene();
    TextMetrics::Set(nullptr);
    AudioDevice::Set(nullptr);
    Application::quitRequested = false;
}

}  // namespace engine
