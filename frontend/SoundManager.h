#pragma once

#include <string_view>

#include "engine/Component.h"

namespace engine {
class AudioSource;
}

// The sound and music switches, kept across scenes on the object "SoundManager" and saved under
// "soundOn" and "musicOn" when the game pauses or quits (not at each toggle). Every sound is a scene
// object named "sound..." or "music..." with an audio source, played only while its switch is on.
class SoundManager : public engine::Component {
    GEMFALL_COMPONENT(SoundManager)
public:
    inline static bool soundOn = true;
    inline static bool musicOn = true;

    // Names and keeps the object; reads the switches, or saves both on at the first start.
    void SetUp() override;
    void PauseChanged(bool paused) override { SaveSettings(paused); }
    void Quit() override { SaveSettings(); }

    // On quit: writes both switches and saves.
    static void SaveSettings();
    // On pause and resume: saves; when pausing, writes both switches and saves again.
    static void SaveSettings(bool paused);

    // While sound is on: the scene object of that name plays its audio source from the start.
    static void PlaySound(std::string_view name);
    // While sound is on: the bound source plays from the start.
    static void PlaySound(engine::AudioSource* source);
    // While sound is on: the bound source plays its own clip over what it is playing.
    static void PlayOneShot(engine::AudioSource* source);
    // While music is on: the scene object of that name plays its track.
    static void PlayMusic(std::string_view name);
    // Stops the track of that name (music switched off); a missing track is nothing.
    static void StopMusic(std::string_view name);
};
