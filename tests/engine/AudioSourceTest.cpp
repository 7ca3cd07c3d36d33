/*
 * Runs AudioSource components against a device that makes no sound and writes each call into a
 * DeviceLog. The fixture installs that device after its base set-up, so a test can build sources,
 * play them, step frames and then compare the clips, volumes and stopped voices in the log. Voices
 * are numbered from 1 in the order of the Play calls, so a stopped list such as {1, 2} tells which
 * plays were cut.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Knows some clip lengths and records what it was asked to do.
struct DeviceLog {
    std::vector<std::string> played;
    std::vector<int> stopped;
    std::vector<float> volumes;
};

class RecordingDevice final : public AudioDevice {
public:
    explicit RecordingDevice(DeviceLog& log) : log_(log) {}
    int Play(std::string_view clip, float volume, bool loop) override {
        log_.played.push_back(std::string(clip) + (loop ? " loop" : ""));
        log_.volumes.push_back(volume);
        return ++voices_;
    }
    void Stop(int voice) override { log_.stopped.push_back(voice); }
    // Only "click" has a length, 0.25 s. A length of 0 for the other clips makes the source fall
    // back on its default length.
    float ClipLength(std::string_view clip) override { return clip == "click" ? 0.25f : 0; }

private:
    // Borrowed from the fixture, so the calls stay readable there after AudioDevice::Set has taken
    // ownership of the device.
    DeviceLog& log_;
    int voices_ = 0;
};

class AudioSources : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AudioDevice::Set(std::make_unique<RecordingDevice>(log_));
    }
    AudioSource* Source(const char* clip, bool loop = false) {
        auto* source = GameObject::Create(std::string("sound") + clip)->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    DeviceLog log_;
};

TEST_F(AudioSources, PlayLastsTheClipLengthOrTheDefault) {
    AudioSource* click = Source("click");
    AudioSource* unknown = Source("swoosh");
    click->Play();
    unknown->Play();
    EXPECT_TRUE(click->isPlaying());
    // 17 frames of 1/60 s are about 0.28 s, just past the 0.25 s of "click". The 50 further frames
    // make about 1.12 s in all, so the default length must end between the two checks.
    Step(17);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_TRUE(unknown->isPlaying());
    Step(50);
    EXPECT_FALSE(unknown->isPlaying());
    EXPECT_EQ(log_.played, (std::vector<std::string>{"click", "swoosh"}));
    // A play that runs out by itself sends no Stop to the device.
    EXPECT_TRUE(log_.stopped.empty());
}

TEST_F(AudioSources, LoopPlaysUntilStoppedAndReplayCutsTheEarlierPlay) {
    AudioSource* music = Source("musicIntro", true);
    music->Play();
    Step(300);
    EXPECT_TRUE(music->isPlaying());
    // Replaying stops voice 1 and starts voice 2, so the Stop below has only voice 2 left to end.
    music->Play();
    EXPECT_EQ(log_.stopped, std::vector<int>{1});
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(log_.stopped, (std::vector<int>{1, 2}));
    EXPECT_EQ(log_.played, (std::vector<std::string>{"musicIntro loop", "musicIntro loop"}));
}

TEST_F(AudioSources, OneShotsOverlapAndCountAsPlaying) {
    AudioSource* breaks = Source("click");
    breaks->volume = 0.5f;
    breaks->PlayOneShot("click");
    // The second argument scales the source's volume: 0.5 * 0.5 = 0.25, while the call without it
    // plays at the plain 0.5.
    breaks->PlayOneShot("click", 0.5f);
    EXPECT_TRUE(breaks->isPlaying());
    EXPECT_EQ(log_.volumes, (std::vector<float>{0.5f, 0.25f}));
    breaks->Stop();
    EXPECT_EQ(log_.stopped, (std::vector<int>{1, 2}));
    EXPECT_FALSE(breaks->isPlaying());
}

TEST_F(AudioSources, DestroyingTheSourceSilencesIt) {
    AudioSource* music = Source("musicGame1", true);
    music->Play();
    // The frame stepped after this gives a removal put off to the frame's end time to happen
    // before the log is read.
    Destroy(&music->gameObject());
    Step();
    EXPECT_EQ(log_.stopped, std::vector<int>{1});
}

TEST_F(AudioSources, InactiveSourceDoesNotPlay) {
    AudioSource* sound = Source("click");
    sound->gameObject().SetActive(false);
    sound->Play();
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(log_.played.empty());
    EXPECT_TRUE(Log::Contains("not active"));
}

TEST_F(AudioSources, PlayOnAwakeFromSceneFields) {
    // Neither Play nor Step is called here: the play must come out of the build itself, with loop
    // and volume already read from the attributes.
    SceneLoader::BuildFromText(R"(<scene><object name="musicMapa">
        <AudioSource clip="musicMapa" loop="true" volume="0.8" playOnAwake="true"/></object></scene>)",
                               "test");
    EXPECT_TRUE(GameObject::Find("musicMapa")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(log_.played, std::vector<std::string>{"musicMapa loop"});
    EXPECT_EQ(log_.volumes, std::vector<float>{0.8f});
}

}  // namespace
