/*
 * Checks how the static sound and music switches are loaded, saved and obeyed. The fixture backs
 * the settings with a real file in a scratch folder and installs an audio device that records clip
 * names, so tests compare the file's exact text and the list of clips played. A SoundManager
 * component is needed only for loading and saving; playing and stopping go through static calls
 * that find sound objects by name or take a source directly.
 */
#include "frontend/SoundManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/PrefsStore.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAudioDevice.h"
#include "tests/support/ScratchDirectory.h"

using engine::PrefsStore;

namespace {

class SoundSwitches : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The store is emptied and saved so that each test begins with no switch keys, as at a
        // first start.
        PrefsStore::Open((folder_ / "prefs.txt").string());
        PrefsStore::DeleteAll();
        PrefsStore::Save();
        engine::AudioDevice::Set(std::make_unique<RecordingAudioDevice>(played_));
    }
    // The recording device was given `played_`, so it is removed here, before the fixture's
    // members are destroyed. The store likewise leaves the scratch file before its folder goes.
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioDevice::Set(nullptr);
        PrefsStore::Open("");
    }
    // Reads the file itself and not the store, so a value set but not yet saved does not show.
    std::string SavedFile() const {
        std::ifstream in(folder_ / "prefs.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static SoundManager* MakeManager() {
        return engine::GameObject::Create("sound settings")->AddComponent<SoundManager>();
    }
    static engine::AudioSource* SoundObject(const std::string& name) {
        auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        // The clip is named after its object, so "soundClick" is recorded as "soundClick clip".
        source->clip = name + " clip";
        return source;
    }

    ScratchDirectory folder_{"sound"};
    std::vector<std::string> played_;
};

struct StoredCase {
    const char* name;
    std::optional<int> soundOn, musicOn;  // none: no such key
    bool expectSound, expectMusic;
    const char* expectFile;
};

class SoundSetUp : public SoundSwitches, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SoundSetUp, ReadsTheSavedSwitchesOrSavesBothOnAtTheFirstStart) {
    const StoredCase& c = GetParam();
    if (c.soundOn) PrefsStore::SetInt("soundOn", *c.soundOn);
    if (c.musicOn) PrefsStore::SetInt("musicOn", *c.musicOn);
    PrefsStore::Save();
    // The switches are static and keep their values between tests. Starting them at the opposite
    // of what is expected makes a set-up that fails to assign them show.
    SoundManager::soundOn = !c.expectSound;
    SoundManager::musicOn = !c.expectMusic;

    SoundManager* manager = MakeManager();
    EXPECT_EQ(SoundManager::soundOn, c.expectSound);
    EXPECT_EQ(SoundManager::musicOn, c.expectMusic);
    EXPECT_EQ(SavedFile(), c.expectFile);
    // The object was created as "sound settings", so the component must have renamed it.
    EXPECT_EQ(manager->gameObject().name(), "SoundManager");
    EXPECT_TRUE(manager->gameObject().keepAcrossScenes());
}

// Both switches default to on only when neither key is there. With soundOn alone saved, the
// missing music key counts as off and is not added to the file.
INSTANTIATE_TEST_SUITE_P(
    Stored, SoundSetUp,
    ::testing::Values(StoredCase{"FirstStart", std::nullopt, std::nullopt, true, true,
                                 "musicOn=int:1\nsoundOn=int:1\n"},
                      StoredCase{"SoundWithoutMusicKey", 1, std::nullopt, true, false, "soundOn=int:1\n"},
                      StoredCase{"SoundOff", 0, 1, false, true, "musicOn=int:1\nsoundOn=int:0\n"},
                      StoredCase{"MusicOff", 1, 0, true, false, "musicOn=int:0\nsoundOn=int:1\n"},
                      // Only 1 means on.
                      StoredCase{"OtherValues", 2, 7, false, false, "musicOn=int:7\nsoundOn=int:2\n"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return info.param.name; });

TEST_F(SoundSwitches, PausingSavesTheSwitchesAndATogglePausedNeverIsLost) {
    MakeManager();
    // A toggle changes only the static flag; the file keeps the two ones written by MakeManager
    // until the pause.
    SoundManager::soundOn = false;
    EXPECT_EQ(SavedFile(), "musicOn=int:1\nsoundOn=int:1\n") << "a toggle alone writes nothing";

    engine::World::Current().BroadcastPause(true);
    EXPECT_EQ(SavedFile(), "musicOn=int:1\nsoundOn=int:0\n");

    // Resuming saves what else is pending but does not write the switches.
    SoundManager::musicOn = false;
    // The unrelated key proves that resuming does save: it reaches the file, while musicOn stays 1
    // there although the flag is already false.
    PrefsStore::SetString("other", "x");
    engine::World::Current().BroadcastPause(false);
    EXPECT_EQ(SavedFile(), "musicOn=int:1\nother=string:x\nsoundOn=int:0\n");
}

TEST_F(SoundSwitches, QuittingSavesTheSwitches) {
    MakeManager();
    SoundManager::musicOn = false;
    engine::World::Current().BroadcastQuit();
    EXPECT_EQ(SavedFile(), "musicOn=int:0\nsoundOn=int:1\n");
}

struct SwitchCase {
    bool soundOn, musicOn;
};

class SoundPlays : public SoundSwitches, public ::testing::WithParamInterface<SwitchCase> {};

// The bound source is played by PlaySound and by PlayOneShot, so its clip is expected twice. With
// sound off and music on, only "musicIntro clip" remains.
TEST_P(SoundPlays, EachKindPlaysOnlyWhileItsSwitchIsOn) {
    const SwitchCase& c = GetParam();
    SoundObject("soundClick");
    SoundObject("musicIntro");
    engine::AudioSource* bound = SoundObject("soundDestroyBomb");
    SoundManager::soundOn = c.soundOn;
    SoundManager::musicOn = c.musicOn;

    SoundManager::PlaySound("soundClick");
    SoundManager::PlaySound(bound);
    SoundManager::PlayOneShot(bound);
    SoundManager::PlayMusic("musicIntro");

    std::vector<std::string> expected;
    if (c.soundOn) expected = {"soundClick clip", "soundDestroyBomb clip", "soundDestroyBomb clip"};
    if (c.musicOn) expected.push_back("musicIntro clip");
    EXPECT_EQ(played_, expected);
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundPlays,
                         ::testing::Values(SwitchCase{true, true}, SwitchCase{false, true}, SwitchCase{true, false},
                                           SwitchCase{false, false}));

// Covers a name with no object, an object with no audio source, and a null source. The cast on the
// null picks the overload that takes a source instead of a name.
TEST_F(SoundSwitches, AMissingSoundObjectIsLoggedAndNothingPlays) {
    engine::GameObject::Create("soundSilent");  // no audio source
    SoundManager::PlaySound("soundNowhere");
    SoundManager::PlaySound("soundSilent");
    SoundManager::PlayMusic("musicNowhere");
    SoundManager::PlaySound(static_cast<engine::AudioSource*>(nullptr));
    SoundManager::StopMusic("musicNowhere");
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(engine::Log::Contains("\"soundNowhere\""));
    EXPECT_TRUE(engine::Log::Contains("\"soundSilent\""));
    EXPECT_TRUE(engine::Log::Contains("\"musicNowhere\""));
}

TEST_F(SoundSwitches, StoppingMusicSilencesTheTrackAndSwitchingSoundOffLetsAPlayingSoundFinish) {
    engine::AudioSource* track = SoundObject("musicGame1");
    track->loop = true;
    engine::AudioSource* effect = SoundObject("soundWinner");
    SoundManager::PlayMusic("musicGame1");
    SoundManager::PlaySound("soundWinner");
    SoundManager::soundOn = false;
    SoundManager::musicOn = false;
    // Music is stopped after its switch went off, so StopMusic must work regardless of the switch.
    // Clearing soundOn only blocks new sounds, hence the effect still plays.
    SoundManager::StopMusic("musicGame1");
    EXPECT_FALSE(track->isPlaying());
    EXPECT_TRUE(effect->isPlaying());
}

}  // namespace
