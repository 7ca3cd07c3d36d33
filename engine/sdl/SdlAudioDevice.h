#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/sdl/SoundBank.h"

namespace engine {

// Sound through SDL_mixer: the clips of assets/sounds.xml are synthesised the first time they
// play and kept; each play takes a free mixer channel.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 24;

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
        std::vector<Sint16> samples;  // stereo, interleaved
        Mix_Chunk* chunk = nullptr;
        float seconds = 0;
    };
    SdlAudioDevice() = default;
    Clip* Load(std::string_view name);

    SoundBank bank_;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> clips_;
    std::set<std::string, std::less<>> unknown_;
    std::vector<int> channelVoice_ = std::vector<int>(kChannels, 0);
    int lastVoice_ = 0;
};

}  // namespace engine
