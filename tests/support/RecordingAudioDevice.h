#pragma once

#include <memory>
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

// A fixture that records every sound played while its test runs, in `played`.
template <class Base>
class RecordingSound : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        engine::AudioDevice::Set(std::make_unique<RecordingAudioDevice>(played));
    }
    void TearDown() override {
        engine::AudioDevice::Set(nullptr);
        Base::TearDown();
    }
    std::vector<std::string> played;
};
