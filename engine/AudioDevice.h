#pragma once

#include <memory>
#include <string_view>

namespace engine {

// Where sound goes: the window backend's mixer, or silence. Voices are numbered by the device,
// a number never reused while the device lives; stopping a voice that has ended does nothing.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip (assets name, as AudioSource.clip holds it); 0 when it cannot be played.
    virtual int Play(std::string_view clip, float volume, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // Seconds the clip lasts; 0 or less when the device does not know it.
    virtual float ClipLength(std::string_view clip) = 0;

    // Installs the device every audio source uses; nullptr goes back to silence. A backend puts
    // silence back before it closes its audio.
    static void Set(std::unique_ptr<AudioDevice> device);
    static AudioDevice& Current();
};

}  // namespace engine
