/*
 * Reads sound definitions from XML and turns them into mono float samples. LoadText builds one
 * definition for each entry, passes a single fault string through the readers, and stores the
 * entry in sounds_ if that string is still empty at the end. Find hands out a stored definition,
 * and Render mixes it into a fresh buffer by adding up the tones of an effect or the notes of
 * music voices. Render relies on the limits that loading enforces, above all a tempo above 0
 * wherever there are voices.
 */
#include "engine/sdl/SoundBank.h"

#include <numbers>
#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

namespace {

// Seconds of fade at the two ends of a music note; without them the wave would start and stop with
// a jump, heard as a click.
constexpr float kNoteAttack = 0.008f, kNoteRelease = 0.06f;
constexpr float kHitLength = 0.06f;
constexpr float kLongest = 60;          // seconds
constexpr float kHighestPitch = 20000;  // hertz
// Tones of an effect, voices of a loop: each is rendered over the whole sound.
constexpr size_t kMostParts = 64;
constexpr size_t kMostNotes = 4096;
constexpr float kShortestBeats = 1.0f / 64;

std::optional<Wave> WaveNamed(std::string_view name) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return std::nullopt;
}

// "C4", "F#5", "Bb3" -> hertz, A4 being 440.
std::optional<float> NoteFrequency(std::string_view name) {
    // Bb3 traced: B is 11, the flat makes it 10, and 10 - 9 + 12 * (3 - 4) is -11 semitones from
    // A4, about 233.1 Hz. An accidental may step outside 0..11: Cb4 gives -1, which lands on B3
    // without special treatment.
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitones[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++semitone, ++at;
    else if (name[at] == 'b')
        --semitone, ++at;
    // Just one octave digit may follow. The length test comes first, so "C#" fails here before
    // name[at] would be read past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    const int octave = name[at] - '0';
    const int fromA4 = semitone - 9 + 12 * (octave - 4);
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

// A fixed noise sequence: the game's seeded random numbers are left alone.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; divided by 2^23 they run from 0 to just under 2,
        // so the result lies in [-1, 1).
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 22222u;
};

// Phase counts whole cycles, not radians, so just its fraction matters. The triangle runs from -1
// at 0 up to 1 at 0.5 and back. Noise ignores the phase and takes the next number of the sequence.
float Sample(Wave wave, float phase, Noise& noise) {
    const float cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(2 * std::numbers::pi_v<float> * cycle);
        case Wave::Square: return cycle < 0.5f ? 0.6f : -0.6f;
        case Wave::Triangle: return cycle < 0.5f ? 4 * cycle - 1 : 3 - 4 * cycle;
        case Wave::Saw: return 0.7f * (2 * cycle - 1);
        case Wave::Noise: return 0.7f * noise.Next();
    }
    return 0;
}

float Envelope(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float gain = 1;
    if (attack > 0 && t < attack) gain = t / attack;
    if (release > 0 && length - t < release) gain = std::min(gain, (length - t) / release);
    return gain;
}

// Adds one tone of `length` seconds from sample `first` on; the pitch slides linearly.
void AddTone(std::vector<float>& out, int rate, size_t first, Wave wave, float from, float to, float length,
             float volume, float attack, float release, Noise& noise) {
    const auto count = static_cast<size_t>(length * static_cast<float>(rate));
    // The phase is summed step by step because the pitch may slide; frequency * t would give a
    // wrong pitch during a slide. Double keeps the rounding of many small steps from building up.
    double phase = 0;
    // Stops at the buffer's end, so a repeat that is cut short can't write past it. A length of 0
    // gives a count of 0, and t / length is not evaluated.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float frequency = from + (to - from) * (t / length);
        phase += frequency / static_cast<double>(rate);
        out[first + i] +=
            volume * Envelope(t, length, attack, release) * Sample(wave, static_cast<float>(phase), noise);
    }
}

float VoiceBeats(const VoiceDef& voice) {
    float beats = 0;
    for (const VoiceDef::Note& note : voice.notes) beats += note.beats;
    return beats;
}

int LineOf(std::string_view text, ptrdiff_t offset) {
    const auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return static_cast<int>(1 + std::count(text.begin(), end, '\n'));
}

// The attribute as a finite number in low..high, the fallback when it is absent; a fault names
// the key and its text otherwise (NaN passes every comparison, and a huge length renders for ever).
float NumberOf(const pugi::xml_node& node, const char* key, float fallback, float low, float high, std::string& fault) {
    const pugi::xml_attribute attribute = node.attribute(key);
    // Once a fault is set, later reads do nothing, so the log shows the first fault of an entry.
    if (!attribute || !fault.empty()) return fallback;
    const std::string_view text = attribute.value();
    float value = 0;
    // from_chars ignores the locale and must use up the whole text: "1.5s" stops at the s and is a
    // fault.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low ||
        value > high) {
        std::ostringstream range;
        range << low << ".." << high;
        fault = std::string(key) + " \"" + std::string(text) + "\" is not a number in " + range.str();
        return fallback;
    }
    return value;
}

// Reads the notes of a voice; a fault names the token.
bool ReadNotes(std::string_view text, VoiceDef& voice, std::string& fault) {
    // The fault has to be empty on entry, as the result is read from it. "C5 E5:2 -" becomes three
    // notes: 523.3 Hz for 1 beat, 659.3 Hz for 2 and a rest of 1.
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') ++at;
        if (at == text.size()) break;
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view token = text.substr(at, end - at);
        at = end;
        if (token == "|") continue;
        if (voice.notes.size() == kMostNotes) {
            fault = "more than " + std::to_string(kMostNotes) + " notes";
            return false;
        }
        VoiceDef::Note note;
        if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
            const std::string beats(token.substr(colon + 1));
            char* stop = nullptr;
            // The range test below is written as !(>=) so that NaN, which strtof accepts, is
            // rejected too.
            note.beats = std::strtof(beats.c_str(), &stop);
            // Shorter notes would not move a float clock over a minute of music.
            if (beats.empty() || *stop != '\0' || !(note.beats >= kShortestBeats) || note.beats > 64) {
                fault = "bad note \"" + std::string(token) + "\"";
                return false;
            }
            token = token.substr(0, colon);
        }
        // The sign of the frequency carries the kind of note to Render: above 0 a pitch, 0
        // silence, below 0 noise.
        if (token == "-") {
            note.frequency = 0;
        } else if (token == "x") {
            note.frequency = -1;  // a noise hit
        } else if (std::optional<float> frequency = NoteFrequency(token)) {
            note.frequency = *frequency;
        } else {
            fault = "bad note \"" + std::string(token) + "\"";
            return false;
        }
        voice.notes.push_back(note);
    }
    if (voice.notes.empty()) fault = "voice without notes";
    return fault.empty();
}

}  // namespace

bool SoundBank::LoadShipped() {
    const std::optional<std::string> text = Resources::LoadText("sounds");
    if (!text) {
        Log::Line("sounds.xml not found: no sounds");
        return false;
    }
    return LoadText(*text, "sounds.xml");
}

// False means that the XML itself can't be parsed. A bad entry is skipped while the others load,
// and a document without a sounds element loads nothing and still returns true. Definitions add to
// those of earlier calls.
bool SoundBank::LoadText(std::string_view text, std::string_view fileLabel) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        Log::Write(fileLabel, ":", LineOf(text, result.offset), ": ", result.description());
        return false;
    }
    for (const pugi::xml_node& node : document.child("sounds").children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string_view kind = node.name();
        SoundDef sound;
        sound.name = node.attribute("name").as_string();
        std::string fault;
        if (sound.name.empty()) fault = std::string(kind) + " without a name";
        sound.volume = NumberOf(node, "volume", 1, 0, 1, fault);
        if (kind == "sound") {
            for (const pugi::xml_node& part : node.children("tone")) {
                if (sound.tones.size() == kMostParts) {
                    fault = "more than " + std::to_string(kMostParts) + " tones";
                    break;
                }
                ToneDef tone;
                const std::optional<Wave> wave = WaveNamed(part.attribute("wave").as_string("sine"));
                tone.from = NumberOf(part, "from", 440, 0, kHighestPitch, fault);
                // Defaults to the pitch just read, so a tone without "to" holds its pitch; "from"
                // has to be read first.
                tone.to = NumberOf(part, "to", tone.from, 0, kHighestPitch, fault);
                tone.start = NumberOf(part, "start", 0, 0, kLongest, fault);
                tone.length = NumberOf(part, "length", 0.1f, 0, kLongest, fault);
                tone.volume = NumberOf(part, "volume", 1, 0, 1, fault);
                tone.attack = NumberOf(part, "attack", tone.attack, 0, kLongest, fault);
                tone.release = NumberOf(part, "release", tone.release, 0, kLongest, fault);
                // Each value is within its own range by now, but the sum needs a test too: a start
                // of 40 with a length of 30 would end at 70 seconds. The ranges also let 0
                // through, which is no use as a pitch or a length.
                if (!fault.empty())
                    break;
                else if (!wave)
                    fault = std::string("unknown wave \"") + part.attribute("wave").as_string() + "\"";
                else if (tone.length <= 0 || tone.start < 0 || tone.start + tone.length > kLongest)
                    fault = "bad tone timing";
                else if (tone.from <= 0 || tone.to <= 0)
                    fault = "bad tone pitch";
                if (!fault.empty()) break;
                tone.wave = *wave;
                sound.tones.push_back(tone);
            }
            if (fault.empty() && sound.tones.empty()) fault = "sound without tones";
        } else if (kind == "music") {
            // A missing tempo reads as 0 and is then reported as bad, since a tempo above 0 is
            // what marks a sound as music in Length and Render.
            sound.tempo = NumberOf(node, "tempo", 0, 0, 600, fault);
            if (fault.empty() && sound.tempo <= 0) fault = "bad tempo";
            for (const pugi::xml_node& part : node.children("voice")) {
                if (fault.empty() && sound.voices.size() == kMostParts)
                    fault = "more than " + std::to_string(kMostParts) + " voices";
                if (!fault.empty()) break;
                VoiceDef voice;
                const std::optional<Wave> wave = WaveNamed(part.attribute("wave").as_string("triangle"));
                if (!wave) {
                    fault = std::string("unknown wave \"") + part.attribute("wave").as_string() + "\"";
                    break;
                }
                voice.wave = *wave;
                voice.volume = NumberOf(part, "volume", 1, 0, 1, fault);
                if (fault.empty() && ReadNotes(part.attribute("notes").as_string(), voice, fault))
                    sound.voices.push_back(std::move(voice));
            }
            if (fault.empty() && sound.voices.empty()) fault = "music without voices";
            if (fault.empty() && Length(sound) > kLongest) fault = "music longer than a minute";
        } else {
            fault = "unknown entry <" + std::string(kind) + ">";
        }
        // The first definition of a name stays, including one from an earlier call.
        if (fault.empty() && sounds_.contains(sound.name)) fault = "\"" + sound.name + "\" defined twice";
        if (!fault.empty()) {
            Log::Write(fileLabel, ":", LineOf(text, node.offset_debug()), ": ", fault, "; entry left out");
            continue;
        }
        sounds_.emplace(sound.name, std::move(sound));
    }
    return true;
}

// The pointer stays valid while more sounds are loaded, because map nodes don't move.
const SoundDef* SoundBank::Find(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

// For music the longest voice counts: 16 beats at a tempo of 120 last 16 * 60 / 120 = 8 seconds.
// For an effect it is the end of the tone that finishes last.
float SoundBank::Length(const SoundDef& sound) {
    if (sound.tempo > 0) {
        float beats = 0;
        for (const VoiceDef& voice : sound.voices) beats = std::max(beats, VoiceBeats(voice));
        return beats * 60.0f / sound.tempo;
    }
    float end = 0;
    for (const ToneDef& tone : sound.tones) end = std::max(end, tone.start + tone.length);
    return end;
}

std::vector<float> SoundBank::Render(const SoundDef& sound, int rate) {
    std::vector<float> out(static_cast<size_t>(Length(sound) * static_cast<float>(rate)), 0.0f);
    // A new sequence for each call makes a sound render the same samples every time.
    Noise noise;
    for (const ToneDef& tone : sound.tones)
        AddTone(out, rate, static_cast<size_t>(tone.start * static_cast<float>(rate)), tone.wave, tone.from, tone.to,
                tone.length, tone.volume, tone.attack, tone.release, noise);
    const float beat = sound.tempo > 0 ? 60.0f / sound.tempo : 0;
    for (const VoiceDef& voice : sound.voices) {
        const float beats = VoiceBeats(voice);
        const float total = Length(sound) / beat;
        // Shorter voices start over until the longest ends: 3 beats against 8 start at 0, 3 and 6,
        // and AddTone cuts off the third round. The 1e-4 keeps a rounding error in the summed
        // offsets from starting one more round at the very end.
        for (float offset = 0; beats > 0 && offset + 1e-4f < total; offset += beats) {
            float at = offset;
            for (const VoiceDef::Note& note : voice.notes) {
                const auto first = static_cast<size_t>(at * beat * static_cast<float>(rate));
                // A rest just moves `at` on. A hit is noise, on which the pitch of 1 has no
                // effect, and it lasts 0.06 seconds or the note's length if that is shorter.
                if (note.frequency > 0)
                    AddTone(out, rate, first, voice.wave, note.frequency, note.frequency, note.beats * beat,
                            voice.volume, kNoteAttack, kNoteRelease, noise);
                else if (note.frequency < 0)
                    AddTone(out, rate, first, Wave::Noise, 1, 1, std::min(kHitLength, note.beats * beat), voice.volume,
                            0.001f, kHitLength * 0.8f, noise);
                at += note.beats;
            }
        }
    }
    // Overlapping tones add up and may pass 1, so the limit is applied after the mix and the
    // sound's own volume.
    for (float& sample : out) sample = std::clamp(sample * sound.volume, -1.0f, 1.0f);
    return out;
}

}  // namespace engine
