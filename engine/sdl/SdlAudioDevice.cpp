/*
 * Turns sound definitions from the bank into 16-bit clips and plays them on mixer channels,
 * returning a voice number that Stop takes later. A definition with a tempo above zero is handled
 * as a loop, any other as an effect. Samples are computed outside the lock on worker threads, then
 * stored under mutex_, which also guards the waiting plays and the channels' voices. Play looks a
 * clip up, makes a missing effect on the spot, and queues a play of a missing loop for that loop's
 * thread to start.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write("No audio (", SDL_GetError(), "): the game plays silent");
        return nullptr;
    }
    // The exact format asked for: SDL converts for the hardware, so clips are made once in it.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kOutputChannels, 1024, nullptr, 0) != 0) {
        Log::Write("No audio (", Mix_GetError(), "): the game plays silent");
        // Undoes the SDL_InitSubSystem above, since no device exists whose destructor would.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice);
    device->bank_.LoadShipped();
    // Effects start in the middle of play, where making one would cost a frame its time: they are
    // made beside the game as it starts, each handed over as it is done.
    device->effects_ = std::async(std::launch::async, [&device = *device] {
        for (const auto& [name, sound] : device.bank_.sounds()) {
            if (sound.tempo > 0) continue;
            // Made before the lock is taken, so a Play meanwhile isn't held up by the synthesis.
            std::unique_ptr<Clip> made = Synthesise(sound);
            const std::lock_guard lock(device.mutex_);
            // Play may have made this effect in the meantime, and its chunk may be sounding, so
            // the first clip stays.
            if (!device.clips_.contains(name)) device.Keep(name, std::move(made));
        }
    });
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // The threads use the bank, the clips and the mixer, so they must end before anything is
    // freed. Channels are halted next because they read the samples.
    effects_.wait();
    FinishMusic();
    Mix_HaltChannel(-1);
    for (auto& entry : clips_)
        if (entry.second->chunk) Mix_FreeChunk(entry.second->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice::Clip> SdlAudioDevice::Synthesise(const SoundDef& sound) {
    auto clip = std::make_unique<Clip>();
    const std::vector<float> mono = SoundBank::Render(sound, kRate);
    clip->samples.reserve(mono.size());
    // Full scale 1.0 becomes 32767 and 0.5 becomes 16384.
    for (float sample : mono) clip->samples.push_back(static_cast<Sint16>(std::lround(sample * 32767.0f)));
    clip->seconds = static_cast<float>(mono.size()) / static_cast<float>(kRate);
    return clip;
}

// Callers other than the constructor's thread also reach this, so mutex_ must be held. The chunk
// points into the clip's own samples without copying them: they must not be resized or freed while
// it exists. An empty clip is kept with a null chunk, which Play answers with 0.
SdlAudioDevice::Clip* SdlAudioDevice::Keep(std::string name, std::unique_ptr<Clip> clip) {
    if (!clip->samples.empty())
        clip->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip->samples.data()),
                                        static_cast<Uint32>(clip->samples.size() * sizeof(Sint16)));
    return clips_.emplace(std::move(name), std::move(clip)).first->second.get();
}

SdlAudioDevice::Clip* SdlAudioDevice::Load(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    const SoundDef* sound = bank_.Find(name);
    if (!sound) {
        if (unknown_.emplace(name).second) Log::Write("Sound not found: ", name);
        return nullptr;
    }
    // An effect played before its thread came to it is made at once, being short.
    if (sound->tempo > 0) return nullptr;
    return Keep(std::string(name), Synthesise(*sound));
}

void SdlAudioDevice::MakeMusic(const SoundDef& sound) {
    // One thread per loop: later plays of it just join waiting_.
    if (music_.contains(sound.name)) return;
    music_.emplace(sound.name, std::async(std::launch::async, [this, &sound] {
                       std::unique_ptr<Clip> made = Synthesise(sound);
                       // Play still holds the mutex when it starts this thread, so its entry is in
                       // waiting_ before the search below runs.
                       const std::lock_guard lock(mutex_);
                       const Clip* clip = Keep(sound.name, std::move(made));
                       std::erase_if(waiting_, [&](const WaitingPlay& play) {
                           if (play.clip != sound.name) return false;
                           if (clip->chunk) StartChannel(*clip, play.volume, play.loop, play.voice);
                           return true;
                       });
                   }));
}

// Must not be called with mutex_ held, as the threads waited for need it to finish.
void SdlAudioDevice::FinishMusic() {
    for (auto& entry : music_) entry.second.wait();
}

bool SdlAudioDevice::StartChannel(const Clip& clip, float volume, bool loop, int voice) {
    const int channel = Mix_PlayChannel(-1, clip.chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return false;
    // A channel keeps its volume from the play before, so each start sets it; 0.5 gives 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    channelVoice_[static_cast<size_t>(channel)] = voice;
    return true;
}

int SdlAudioDevice::Play(std::string_view clipName, float volume, bool loop) {
    const std::lock_guard lock(mutex_);
    const Clip* clip = Load(clipName);
    if (!clip) {
        // A loop takes long to make: its play waits for it, and the game goes on meanwhile.
        const SoundDef* sound = bank_.Find(clipName);
        if (!sound || sound->tempo <= 0) return 0;
        MakeMusic(*sound);
        // The voice is numbered before any sound exists, so Stop can cancel the play while it
        // waits.
        waiting_.push_back({sound->name, ++lastVoice_, volume, loop});
        return lastVoice_;
    }
    if (!clip->chunk) return 0;
    // The number is used up on success alone; 0 means nothing plays.
    if (!StartChannel(*clip, volume, loop, lastVoice_ + 1)) return 0;
    return ++lastVoice_;
}

void SdlAudioDevice::Stop(int voice) {
    // Zero marks a channel without a voice, so it must not be searched for.
    if (voice <= 0) return;
    const std::lock_guard lock(mutex_);
    std::erase_if(waiting_, [voice](const WaitingPlay& play) { return play.voice == voice; });
    // A channel that a later play took over belongs to that play.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelVoice_[static_cast<size_t>(channel)] != voice) continue;
        channelVoice_[static_cast<size_t>(channel)] = 0;
        Mix_HaltChannel(channel);
    }
}

float SdlAudioDevice::ClipLength(std::string_view clipName) {
    const SoundDef* sound = bank_.Find(clipName);
    return sound ? SoundBank::Length(*sound) : 0;
}

}  // namespace engine
