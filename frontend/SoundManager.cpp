/*
 * Keeps two process-wide switches, one for sounds and one for music, and starts an audio source
 * only while its switch is on. SetUp fills the switches from the preferences; code that reads them
 * earlier sees both as on. A toggle elsewhere changes only the static values, which reach the
 * store through WriteSwitches when the settings are saved. Named sources are looked up at each
 * call, so no pointer into a scene is held here.
 */
#include "frontend/SoundManager.h"

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefsStore.h"
#include "engine/SceneManager.h"
#include "frontend/Extensions.h"

using engine::PrefsStore;

GEMFALL_REGISTER_COMPONENT(SoundManager);

namespace {

constexpr std::string_view kSoundKey = "soundOn";
constexpr std::string_view kMusicKey = "musicOn";

void WriteSwitches() {
    PrefsStore::SetInt(kSoundKey, SoundManager::soundOn ? 1 : 0);
    PrefsStore::SetInt(kMusicKey, SoundManager::musicOn ? 1 : 0);
}

// The audio source of the scene object of that name; a missing one is a scene error.
engine::AudioSource* SourceNamed(std::string_view name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    engine::AudioSource* source = Extensions::Get<engine::AudioSource>(object);
    if (!source)
        engine::Log::Write("No sound object \"", name, "\" with an audio source in scene ",
                           engine::SceneManager::ActiveSceneName());
    return source;
}

}  // namespace

void SoundManager::SetUp() {
    gameObject().SetName("SoundManager");
    engine::KeepAcrossScenes(&gameObject());
    // The sound key stands for the pair, since WriteSwitches sets both.
    if (!PrefsStore::HasKey(kSoundKey)) {
        soundOn = musicOn = true;
        WriteSwitches();
        PrefsStore::Save();
        return;
    }
    // Only a stored 1 means on; any other number reads as off.
    soundOn = PrefsStore::GetInt(kSoundKey) == 1;
    musicOn = PrefsStore::GetInt(kMusicKey) == 1;
}

void SoundManager::SaveSettings() {
    WriteSwitches();
    PrefsStore::Save();
}

void SoundManager::SaveSettings(bool paused) {
    PrefsStore::Save();
    if (paused) SaveSettings();
}

void SoundManager::PlaySound(std::string_view name) {
    if (!soundOn) return;
    if (engine::AudioSource* source = SourceNamed(name)) source->Play();
}

void SoundManager::PlaySound(engine::AudioSource* source) {
    // The switch is tested first, so an unbound source is logged only while sound is on.
    if (!soundOn) return;
    if (source)
        source->Play();
    else
        engine::Log::Line("PlaySound: no audio source bound");
}

void SoundManager::PlayOneShot(engine::AudioSource* source) {
    if (!soundOn) return;
    if (source)
        source->PlayOneShot(source->clip);
    else
        engine::Log::Line("PlayOneShot: no audio source bound");
}

void SoundManager::PlayMusic(std::string_view name) {
    if (!musicOn) return;
    if (engine::AudioSource* source = SourceNamed(name)) source->Play();
}

void SoundManager::StopMusic(std::string_view name) {
    // Does not go through SourceNamed, which would log a missing track. The music switch is not
    // tested either: the music button turns it off before it calls this.
    if (engine::GameObject* object = engine::GameObject::Find(name))
        if (auto* source = object->GetComponent<engine::AudioSource>()) source->Stop();
}
