#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/AudioDevice.h"

// An audio device that writes down the clip of every play, in order; its voices never end.
class RecordingAudioDevice final : public engine::AudioDevice {
public:
    explicit RecordingAudioDevice(std::vector<std::string>& played) : played_(played) {}
    int Play(std::string_view clip, float, bool) override {
        played_.emplace_back(clip);
        return static_cast<int>(played_.size());
    }
    void Stop(int) override {}
    float ClipLength(std::string_view) override { return 0; }

private:
    std::vector<std::string>& played_;
};
