/*
 * Sound definitions written as XML are loaded into a SoundBank, rendered to float samples in
 * memory and judged by sample count, sign changes and peak. The later tests open an SdlAudioDevice
 * and judge it by the voice numbers it returns and the mixer channels left playing. Both halves
 * also read the shared Log, where an unexpected line fails a test just as a wrong sample does. The
 * audio driver hint is process-wide, so it has to be set before a device opens and cleared after
 * the test.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/AudioDevice.h"
#include "engine/Log.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SoundBank.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SoundBankTest : public EngineFixture {
protected:
    // Google Test builds a new fixture object for each test, so names loaded in one test are no
    // duplicates in the next.
    SoundBank bank;
};

// Takes absolute values, so a negative swing counts as much as a positive one. No samples give 0,
// which fails the checks for audible sound.
float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST_F(SoundBankTest, EffectLastsItsTonesAndSoundsAtItsPitch) {
    // "beep" has no attack or release, so no fade lowers its peak. The tones of "two" end at 0.1
    // and at 0.3 + 0.2 = 0.5 seconds: the length is the latest end, silence between the tones
    // included, not the 0.3 seconds that sound.
    ASSERT_TRUE(bank.LoadText(R"(<sounds>
  <sound name="beep"><tone wave="sine" from="1000" length="0.5" attack="0" release="0"/></sound>
  <sound name="two"><tone from="200" length="0.1"/><tone wave="noise" start="0.3" length="0.2"/></sound>
</sounds>)",
                              "s.xml"));
    EXPECT_TRUE(Log::Lines().empty());
    const SoundDef* beep = bank.Find("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FLOAT_EQ(SoundBank::Length(*beep), 0.5f);
    const std::vector<float> samples = SoundBank::Render(*beep, 8000);
    ASSERT_EQ(samples.size(), 4000u);
    int crossings = 0;
    // Zero counts as positive here, so a wave going from plus through 0 to minus adds one change,
    // not two.
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(crossings, 1000, 4);  // 1000 Hz for half a second: a thousand sign changes
    EXPECT_GT(Peak(samples), 0.9f);
    EXPECT_FLOAT_EQ(SoundBank::Length(*bank.Find("two")), 0.5f);
}

TEST_F(SoundBankTest, MusicLoopLastsItsLongestVoice) {
    // At tempo 120 a beat lasts 0.5 seconds. The first voice has 1 + 1 + 2 + 1 + 2 = 7 beats, so
    // 3.5 seconds or 28000 samples at 8000 Hz. The bar line adds no note, while the rest is kept
    // as a note of frequency 0, which makes five.
    ASSERT_TRUE(bank.LoadText(R"(<sounds><music name="loop" tempo="120">
  <voice wave="square" notes="C4 E4 | G4:2 - A#3:2"/>
  <voice wave="noise" notes="x -"/>
</music></sounds>)",
                              "s.xml"));
    const SoundDef* loop = bank.Find("loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->voices.size(), 2u);
    ASSERT_EQ(loop->voices[0].notes.size(), 5u);
    EXPECT_NEAR(loop->voices[0].notes[0].frequency, 261.63f, 0.01f);
    EXPECT_FLOAT_EQ(loop->voices[0].notes[2].beats, 2);
    EXPECT_FLOAT_EQ(loop->voices[0].notes[3].frequency, 0);
    EXPECT_FLOAT_EQ(SoundBank::Length(*loop), 7 * 0.5f);
    const std::vector<float> samples = SoundBank::Render(*loop, 8000);
    EXPECT_EQ(samples.size(), 28000u);
    // The drum voice repeats: it hits again in the last two beats.
    EXPECT_GT(Peak(std::vector<float>(samples.end() - 4000, samples.end())), 0.05f);
}

TEST_F(SoundBankTest, MalformedEntriesAreLoggedWithTheirLineAndLeftOut) {
    struct Case {
        const char* entry;
        const char* logged;
    };
    // Some entries fail only in combination or by range. A start of 59 and a length of 2 are each
    // within 0..60 but end at 61; 1e39 is beyond the largest float; 64 + 64 beats at tempo 60 last
    // 128 seconds. "C4 H4" shows that one bad note drops the whole entry, and "good" repeats the
    // name that is loaded ahead of each case.
    const Case cases[] = {
        {R"(<sound><tone/></sound>)", "sound without a name"},
        {R"(<sound name="x"/>)", "sound without tones"},
        {R"(<sound name="x"><tone wave="organ"/></sound>)", "unknown wave \"organ\""},
        {R"(<sound name="x"><tone length="-1"/></sound>)", "length \"-1\" is not a number in 0..60"},
        {R"(<sound name="x"><tone start="59" length="2"/></sound>)", "bad tone timing"},
        {R"(<sound name="x"><tone length="nan"/></sound>)", "length \"nan\" is not a number"},
        {R"(<sound name="x"><tone from="inf"/></sound>)", "from \"inf\" is not a number"},
        {R"(<sound name="x" volume="1e39"><tone/></sound>)", "volume \"1e39\" is not a number in 0..1"},
        {R"(<music name="x" tempo="100"><voice notes="C4:0.0000001"/></music>)", "bad note \"C4:0.0000001\""},
        {R"(<sound name="x"><tone from="0"/></sound>)", "bad tone pitch"},
        {R"(<music name="x" tempo="0"><voice notes="C4"/></music>)", "bad tempo"},
        {R"(<music name="x" tempo="100"><voice notes="C4 H4"/></music>)", "bad note \"H4\""},
        {R"(<music name="x" tempo="100"><voice notes="C4:0"/></music>)", "bad note \"C4:0\""},
        {R"(<music name="x" tempo="100"><voice notes=""/></music>)", "voice without notes"},
        {R"(<music name="x" tempo="60"><voice notes="C4:64 C4:64"/></music>)", "longer than a minute"},
        {R"(<sound name="good"><tone/></sound>)", "defined twice"},
        {R"(<noise name="x"/>)", "unknown entry <noise>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A new bank and an emptied log for each case, or "good" would already be defined and the
        // count of one line would include earlier cases.
        SoundBank fresh;
        Log::Clear();
        EXPECT_TRUE(fresh.LoadText(
            std::string("<sounds>\n<sound name=\"good\"><tone/></sound>\n") + c.entry + "\n</sounds>", "s.xml"));
        // This must stop the test on failure, since the next checks index the first log line.
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(Log::Lines()[0].rfind("s.xml:3: ", 0), 0u) << Log::Lines()[0];
        EXPECT_NE(Log::Lines()[0].find(c.logged), std::string::npos) << Log::Lines()[0];
        // The sound before the bad entry survives, even when the bad entry is a second "good".
        EXPECT_NE(fresh.Find("good"), nullptr);
        EXPECT_EQ(fresh.Find("x"), nullptr);
    }
}

TEST_F(SoundBankTest, ShippedSoundsLoadCleanlyAndAreAudible) {
    ASSERT_TRUE(bank.LoadShipped());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    for (const char* name :
         {"soundClick", "soundConnect3Combo1True", "soundDestroyBomb", "soundWinner", "musicGame1"}) {
        const SoundDef* sound = bank.Find(name);
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_GT(Peak(SoundBank::Render(*sound, 8000)), 0.05f) << name;
    }
    // A tempo above 0 marks music, which may last up to 60 seconds; effects have none and may last
    // 3.
    for (const auto& [name, sound] : bank.sounds()) {
        const float length = SoundBank::Length(sound);
        EXPECT_GT(length, 0) << name;
        EXPECT_LE(length, sound.tempo > 0 ? 60.0f : 3.0f) << name;
    }
}

// The dummy audio driver takes sound and plays it nowhere, as on a machine without speakers.
class SdlAudioDeviceTest : public SoundBankTest {
protected:
    // SDL reads the driver hint when audio is opened, so it must be in place before a test calls
    // Open().
    void SetUp() override {
        SoundBankTest::SetUp();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    void TearDown() override {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
        SoundBankTest::TearDown();
    }
};

TEST_F(SdlAudioDeviceTest, PlaysShippedClipsAndStopsVoices) {
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr) << (Log::Lines().empty() ? "" : Log::Lines().front());
    // Voice numbers are positive and grow with each play, which leaves 0 free to mean that nothing
    // was played.
    const int first = device->Play("soundClick", 1, false);
    const int loop = device->Play("musicGame1", 0.5f, true);
    EXPECT_GT(first, 0);
    EXPECT_GT(loop, first);
    EXPECT_NEAR(device->ClipLength("soundClick"), 0.05f, 1e-4);
    device->Stop(loop);
    device->Stop(loop);  // stopping twice is nothing
    EXPECT_EQ(device->Play("noSuchSound", 1, false), 0);
    EXPECT_EQ(device->Play("noSuchSound", 1, false), 0);
    EXPECT_EQ(device->ClipLength("noSuchSound"), 0);
    EXPECT_EQ(Log::Lines().size(), 1u);  // the unknown clip, once
    AudioDevice::Set(std::move(device));
    AudioDevice::Set(nullptr);
}

// The effects are made beside the game as the device opens: one closed before they are done waits
// for them, and each plays whether its thread has come to it yet or not.
TEST_F(SdlAudioDeviceTest, EffectsMadeAtOpenAllPlayOrCloseUnplayed) {
    // The returned device is a temporary, destroyed at the end of this statement, so it closes
    // right after opening.
    ASSERT_NE(SdlAudioDevice::Open(), nullptr);
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(bank.LoadShipped());
    // Numbers must keep growing although each voice is stopped before the next starts: a stopped
    // voice's number is not given out again.
    int last = 0, effects = 0;
    for (const auto& [name, sound] : bank.sounds()) {
        if (sound.tempo > 0) continue;
        const int voice = device->Play(name, 0.1f, false);
        EXPECT_GT(voice, last) << name;
        device->Stop(voice);  // a channel for the next
        last = voice;
        ++effects;
    }
    // Without this the test would pass if the bank held no effects and the loop checked nothing.
    EXPECT_GT(effects, 0);
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

// A loop is made beside the game: a play asked for meanwhile starts once it is made, unless it was
// stopped first; a loop made plays at once; a device closed meanwhile waits for the loop.
TEST_F(SdlAudioDeviceTest, MusicPlayedBeforeItIsMadeStartsWhenMadeUnlessStopped) {
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open();
    ASSERT_NE(device, nullptr);
    const int kept = device->Play("musicGame1", 0.5f, true);
    const int stopped = device->Play("musicMapa", 0.5f, true);
    EXPECT_GT(kept, 0);
    EXPECT_GT(stopped, kept);
    device->Stop(stopped);
    // Waits for the loops asked for above, so the channel count no longer depends on thread
    // timing. Only the voice not stopped beforehand may be playing.
    device->FinishMusic();
    EXPECT_EQ(Mix_Playing(-1), 1);
    device->Stop(kept);
    EXPECT_EQ(Mix_Playing(-1), 0);
    // No FinishMusic() follows, as this loop is already made and must occupy a channel at once.
    EXPECT_GT(device->Play("musicGame1", 0.5f, true), stopped);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_GT(device->Play("musicGame2", 0.5f, true), 0);
    device.reset();
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
}

TEST_F(SdlAudioDeviceTest, NoAudioOutputIsOneLogLineAndSilence) {
    // Replaces the "dummy" hint from SetUp() with a name that matches no SDL driver, so opening
    // audio fails.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "none");
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("silent"), std::string::npos);
}

}  // namespace
