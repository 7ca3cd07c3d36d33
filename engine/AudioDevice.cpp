#include "engine/AudioDevice.h"

namespace engine {

namespace {

class Silence final : public AudioDevice {
public:
    int Play(std::string_view, float, bool) override { return ++lastVoice_; }
    void Stop(int) override {}
    float ClipLength(std::string_view) override { return 0; }

private:
    int lastVoice_ = 0;
};

// Never destroyed, so sources that stop their voices while the program exits find a device.
AudioDevice*& Installed() {
    static AudioDevice* installed = new Silence;
    return installed;
}

}  // namespace

void AudioDevice::Set(std::unique_ptr<AudioDevice> device) {
    AudioDevice*& installed = Installed();
    delete installed;
    installed = device ? device.release() : new Silence;
}

AudioDevice& AudioDevice::Current() { return *Installed(); }

}  // namespace engine
