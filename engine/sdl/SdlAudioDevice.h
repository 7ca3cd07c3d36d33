#pragma once

#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/sdl/SoundBank.h"

namespace engine {

// Sound through SDL_mixer: the effects of assets/sounds.xml are synthesised on a thread of their own
// when the device opens, each music loop on a thread of its own the first time it plays, and kept;
// each play takes a free mixer channel. An effect played before its thread came to it is made at
// once; a loop played before it is made starts as soon as it is.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 24;
    // Every sound is made mono: mixed so, it takes half the memory, and SDL spreads it over the
    // speakers.
    static constexpr int kOutputChannels = 1;

    // Opens the audio output; null, with one log line, where there is none (the game then stays silent).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int Play(std::string_view clip, float volume, bool loop) override;
    void Stop(int voice) override;
    float ClipLength(std::string_view clip) override;
    // Waits for the music loops being made; the plays still asked for have started when it returns.
    void FinishMusic();

private:
    struct Clip {
        std::vector<Sint16> samples;  // mono
        Mix_Chunk* chunk = nullptr;
        float seconds = 0;
    };
    using Clips = std::map<std::string, std::unique_ptr<Clip>, std::less<>>;
    // A play of a music loop that is not made yet.
    struct WaitingPlay {
        std::string clip;
        int voice = 0;
        float volume = 1;
        bool loop = false;
    };
    SdlAudioDevice() = default;
    // The clip's samples, without its mixer chunk: safe off the main thread.
    static std::unique_ptr<Clip> Synthesise(const SoundDef& sound);
    // Gives the clip its mixer chunk and keeps it.
    Clip* Keep(std::string name, std::unique_ptr<Clip> clip);
    // The clip made of the sound; null for an unknown one (logged once) or a loop not made yet.
    Clip* Load(std::string_view name);
    // Makes the loop on a thread of its own, then starts the plays waiting for it.
    void MakeMusic(const SoundDef& sound);
    // Plays the clip on a free channel as the voice; false when no channel takes it.
    bool StartChannel(const Clip& clip, float volume, bool loop, int voice);

    SoundBank bank_;
    // Held by every call and by a loop's thread as it hands its clip over: the clips, the
    // channels' voices and the mixer are shared with those threads.
    std::mutex mutex_;
    Clips clips_;
    std::set<std::string, std::less<>> unknown_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
    int lastVoice_ = 0;
    // The effects being made. Ends before the bank it reads.
    std::future<void> effects_;
    std::vector<WaitingPlay> waiting_;
    // The loops being made or made, by name; each ends before the bank it reads.
    std::map<std::string, std::future<void>, std::less<>> music_;
};

}  // namespace engine
