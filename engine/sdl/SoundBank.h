#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One tone of a sound effect: a pitch sliding from `from` to `to` hertz.
struct ToneDef {
    Wave wave = Wave::Sine;
    float from = 440, to = 440;
    float start = 0, length = 0.1f;  // seconds
    float volume = 1;
    float attack = 0.005f, release = 0.05f;
};

// One line of a music loop: notes of `beats` beats each; a frequency of 0 is a rest.
struct VoiceDef {
    struct Note {
        float frequency = 0;
        float beats = 1;
    };
    Wave wave = Wave::Triangle;
    float volume = 1;
    std::vector<Note> notes;
};

struct SoundDef {
    std::string name;
    float volume = 1;
    std::vector<ToneDef> tones;    // an effect
    float tempo = 0;               // beats a minute; above 0 for music
    std::vector<VoiceDef> voices;  // music; each voice repeats to the longest one's length
};

// The made-up sounds of assets/sounds.xml, synthesised on demand:
//   <sounds> <sound name=".." volume=".."> <tone wave="sine|square|triangle|saw|noise" from="Hz" to="Hz"
//            start="s" length="s" volume=".." attack="s" release="s"/> </sound>
//            <music name=".." tempo="bpm" volume=".."> <voice wave=".." volume=".." notes="C5 E5:2 - G#4 x"/>
//            </music> </sounds>
// A note is a name with its octave (C4 is middle C), ":N" for N beats, "-" a rest, "x" a noise hit;
// "|" marks bars and is skipped. A malformed entry is logged with its file and line and left out.
class SoundBank {
public:
    bool LoadText(std::string_view text, std::string_view fileLabel);
    // Reads assets/sounds.xml; false (and a log line) when it is missing or broken.
    bool LoadShipped();

    const SoundDef* Find(std::string_view name) const;
    const std::map<std::string, SoundDef, std::less<>>& sounds() const { return sounds_; }

    // Seconds the sound lasts (one round of a music loop).
    static float Length(const SoundDef& sound);
    // Mono samples in [-1, 1]; a music loop's last sample leads straight back into its first.
    static std::vector<float> Render(const SoundDef& sound, int rate);

private:
    std::map<std::string, SoundDef, std::less<>> sounds_;
};

}  // namespace engine
