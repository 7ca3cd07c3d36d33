#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

// Plays a named clip through the installed AudioDevice. A play lasts the clip's length as the
// device reports it (kDefaultClipLength when it cannot tell), on the real-time clock, so pausing
// the game clock does not hold sounds; a looping play lasts until Stop. Destroying the source
// silences it.
class AudioSource final : public Component {
    GEMFALL_COMPONENT(AudioSource)
public:
    static constexpr float kDefaultClipLength = 1.0f;
    static void Describe(TypeBuilder<AudioSource>& type);

    AudioSource() = default;
    // A copy takes the settings, not the sounds playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::string clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void SetUp() override;

    // Plays the clip from its start, cutting off its own earlier play.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // Plays a clip once over whatever this source plays.
    void PlayOneShot(std::string_view oneShot, float volumeScale = 1);
    bool isPlaying() const;

private:
    struct Voice {
        int id = 0;
        float endsAt = 0;  // real time; ignored for a loop
        bool loops = false;
    };
    Voice StartVoice(std::string_view name, float gain, bool loops);
    bool Sounding(const Voice& voice) const;

    Voice main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
