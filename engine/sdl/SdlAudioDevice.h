#pragma once

#include <SDL_mixer.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/sdl/SoundBank.h"

namespace engine {

// Sound through SDL_mixer: the effects of assets/sounds.xml are synthesised on a thread of their own
// when the device opens, each music loop the first time it plays, and kept; each play takes a free
// mixer channel.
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

private:
    struct Clip {
        std::vector<Sint16> samples;  // mono
        Mix_Chunk* chunk = nullptr;
        float seconds = 0;
    };
    using Clips = std::map<std::string, std::unique_ptr<Clip>, std::less<>>;
    SdlAudioDevice() = default;
    // The clip's samples, without its mixer chunk: safe off the main thread.
    static std::unique_ptr<Clip> Synthesise(const SoundDef& sound);
    // Gives the clip its mixer chunk and keeps it.
    Clip* Keep(std::string name, std::unique_ptr<Clip> clip);
    Clip* Load(std::string_view name);

    SoundBank bank_;
    Clips clips_;
    std::set<std::string, std::less<>> unknown_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
    int lastVoice_ = 0;
    // The effects being made; gone once taken. Ends before the bank it reads.
    std::future<Clips> effects_;
};

}  // namespace engine
