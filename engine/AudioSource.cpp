/*
 * Turns play requests into voices on the current AudioDevice and follows them by the clock. The
 * device is not asked whether a voice still sounds: StartVoice works out an end time, and Sounding
 * compares it with real time. Play replaces the one main voice, PlayOneShot adds to a list beside
 * it, and Stop, which the destructor also runs, empties both.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/AudioDevice.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(AudioSource);

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

// The voices stay at their defaults, since with copied ids one source's destructor would stop the
// other's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop), playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::SetUp() {
    if (playOnAwake) Play();
}

AudioSource::Voice AudioSource::StartVoice(std::string_view name, float gain, bool loops) {
    AudioDevice& device = AudioDevice::Current();
    const float length = device.ClipLength(name);
    Voice voice;
    voice.id = device.Play(name, std::clamp(gain, 0.0f, 1.0f), loops);
    voice.loops = loops;
    // A 2.5 second clip started at 10 ends at 12.5; a reported length of 0 ends it at 11.
    voice.endsAt = Time::realtimeSinceStartup + (length > 0 ? length : kDefaultClipLength);
    return voice;
}

bool AudioSource::Sounding(const Voice& voice) const {
    return voice.id != 0 && (voice.loops || Time::realtimeSinceStartup < voice.endsAt);
}

void AudioSource::Play() {
    if (clip.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Write("AudioSource on ", gameObject().name(), " is not active: ", clip, " not played");
        return;
    }
    // Reached only past both checks, so a refused Play leaves the earlier sound running.
    if (Sounding(main_)) AudioDevice::Current().Stop(main_.id);
    main_ = StartVoice(clip, volume, loop);
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    if (Sounding(main_)) device.Stop(main_.id);
    main_ = {};
    for (const Voice& voice : oneShots_)
        if (Sounding(voice)) device.Stop(voice.id);
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::string_view oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    if (!isActiveAndEnabled()) {
        Log::Write("AudioSource on ", gameObject().name(), " is not active: ", oneShot, " not played");
        return;
    }
    // Ended voices are dropped here, or the list would grow with each one-shot.
    std::erase_if(oneShots_, [this](const Voice& voice) { return !Sounding(voice); });
    oneShots_.push_back(StartVoice(oneShot, volume * volumeScale, false));
}

bool AudioSource::isPlaying() const {
    return Sounding(main_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(), [this](const Voice& v) { return Sounding(v); });
}

}  // namespace engine
