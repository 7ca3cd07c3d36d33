/*
 * Turns clip XML into shared clips and moves playback through their events. Load asks the table of
 * loaded clips first, then the clips parsed earlier whose source is still current, and reads the
 * file last. Parse runs a ClipReader over the text, then builds the timeline and the sampler from
 * the finished clip. During play, MoveAndCollect advances a phase and gathers the events it
 * passes, which Send then delivers as messages. ForgetLoaded empties the first table and raises
 * the load generation, but leaves the parsed clips for the next Load.
 */
#include "engine/AnimationClip.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NameHash.h"
#include "engine/Resources.h"
#include "engine/TextParse.h"

namespace engine {

namespace {

// A clip passing more whole cycles than this in one step skips the rest of them.
constexpr int kMaxWrapsPerStep = 64;

// A name a curve may give, and the first of the consecutive properties that its values fill.
struct PropertyName {
    std::string_view name;
    AnimatedProperty first;
    int minimum;  // values a key gives: a vector property takes 2 or 3, a colour 3 or 4
    int maximum;
};

// A key with n values makes n curves, counted on from the first property: position with two values
// gives curves for x and y and none for z. This relies on the components standing next to each
// other in AnimatedProperty.
constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::PositionX, 2, 3},   {"rotation", AnimatedProperty::RotationX, 2, 3},
    {"scale", AnimatedProperty::ScaleX, 2, 3},         {"color", AnimatedProperty::ColorR, 3, 4},
    {"position.x", AnimatedProperty::PositionX, 1, 1}, {"position.y", AnimatedProperty::PositionY, 1, 1},
    {"position.z", AnimatedProperty::PositionZ, 1, 1}, {"rotation.x", AnimatedProperty::RotationX, 1, 1},
    {"rotation.y", AnimatedProperty::RotationY, 1, 1}, {"rotation.z", AnimatedProperty::RotationZ, 1, 1},
    {"scale.x", AnimatedProperty::ScaleX, 1, 1},       {"scale.y", AnimatedProperty::ScaleY, 1, 1},
    {"scale.z", AnimatedProperty::ScaleZ, 1, 1},       {"color.r", AnimatedProperty::ColorR, 1, 1},
    {"color.g", AnimatedProperty::ColorG, 1, 1},       {"color.b", AnimatedProperty::ColorB, 1, 1},
    {"color.a", AnimatedProperty::ColorA, 1, 1},       {"alpha", AnimatedProperty::ColorA, 1, 1},
    {"enabled", AnimatedProperty::Enabled, 1, 1},
};

const PropertyName* FindProperty(std::string_view name) {
    for (const PropertyName& property : kProperties)
        if (property.name == name) return &property;
    return nullptr;
}

// A missing attribute reads as empty text and so means Once. An unknown word gives no value, which
// lets the caller report it.
std::optional<WrapMode> ParseWrap(std::string_view text) {
    if (text.empty() || text == "once" || text == "clamp" || text == "default") return WrapMode::Once;
    if (text == "loop") return WrapMode::Loop;
    if (text == "pingpong") return WrapMode::PingPong;
    if (text == "clampforever") return WrapMode::ClampForever;
    return std::nullopt;
}

// Numbers separated by blanks or commas; nothing else allowed.
std::optional<std::vector<float>> ParseNumbers(std::string_view text) {
    // strtof needs text that ends in a null character, which a string_view does not promise; the
    // copy also lets commas become blanks.
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', ' ');
    std::vector<float> numbers;
    const char* at = copy.c_str();
    while (true) {
        while (*at == ' ' || *at == '\t' || *at == '\n' || *at == '\r') ++at;
        if (*at == '\0') break;
        char* end = nullptr;
        const float value = std::strtof(at, &end);
        // An unmoved end means that no number was read. strtof also accepts "inf" and "nan" and
        // overflows to infinity, so the result must be finite as well.
        if (end == at || !std::isfinite(value)) return std::nullopt;
        numbers.push_back(value);
        at = end;
    }
    // Blank text gives an empty list, not a failure; the callers turn it down by its count.
    return numbers;
}

// Takes exactly one number: "1.5" passes, while "" and "1 2" give no value.
std::optional<float> ParseNumber(std::string_view text) {
    auto numbers = ParseNumbers(text);
    if (!numbers || numbers->size() != 1) return std::nullopt;
    return numbers->front();
}

// White space before the number, as a C reader takes it, but none after.
std::optional<int> ParseInt(std::string_view text) { return ParseSignedInt(TrimStart(text, kWhiteSpace)); }

// Reads one clip from one text. Broken XML or a missing root loses the whole clip, while a bad
// entry is reported and left out and the rest still loads. It holds views, so the text and the
// label must outlive it.
class ClipReader {
public:
    ClipReader(std::string_view text, std::string_view label) : text_(text), label_(label) {}

    std::shared_ptr<AnimationClip> Read() {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(text_.data(), text_.size(), pugi::parse_default);
        if (!result) {
            Report(static_cast<ptrdiff_t>(result.offset), result.description());
            return nullptr;
        }
        const pugi::xml_node root = document.child("clip");
        if (!root) {
            Log::Write(label_, ": no <clip> element");
            return nullptr;
        }
        auto clip = std::make_shared<AnimationClip>();
        // A bad wrap mode does not lose the clip, which then keeps the mode it was constructed
        // with.
        if (auto wrap = ParseWrap(root.attribute("wrap").as_string())) {
            clip->wrapMode = *wrap;
        } else {
            Report(root, std::string("unknown wrap mode \"") + root.attribute("wrap").as_string() + "\", playing once");
        }
        std::optional<float> length;
        if (const pugi::xml_attribute attribute = root.attribute("length")) {
            length = ParseNumber(attribute.value());
            // Zero is a valid length; a negative or unreadable one is dropped, so that the length
            // comes from LastTime below.
            if (!length || *length < 0) {
                Report(root, std::string("bad length \"") + attribute.value() + "\", taken from the keys");
                length.reset();
            }
        }
        for (const pugi::xml_node& node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            const std::string_view kind = node.name();
            if (kind == "curve") {
                ReadCurve(node, *clip);
            } else if (kind == "event") {
                ReadEvent(node, length, *clip);
            } else {
                Report(node, "unknown entry <" + std::string(kind) + ">");
            }
        }
        // A given length wins even when keys lie beyond it. LastTime needs the keys sorted, which
        // ReadCurve has done by now.
        clip->length = length ? *length : LastTime(*clip);
        // Stable, so events of the same time keep their order in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        return clip;
    }

private:
    // Splits each key into one curve per component: a position key at 0.5 with value "1,2" adds 1
    // to the x curve and 2 to the y curve, both at 0.5. An unknown property or interpolation drops
    // the whole curve, a bad key just itself.
    void ReadCurve(const pugi::xml_node& node, AnimationClip& clip) {
        const std::string_view propertyName = node.attribute("property").as_string();
        const PropertyName* property = FindProperty(propertyName);
        if (!property) {
            Report(node, "unknown property \"" + std::string(propertyName) + "\"");
            return;
        }
        const std::string_view interpolation = node.attribute("interpolation").as_string("linear");
        if (interpolation != "linear" && interpolation != "step") {
            Report(node, "unknown interpolation \"" + std::string(interpolation) + "\"");
            return;
        }
        std::vector<AnimationCurve> curves;
        for (const pugi::xml_node& key : node.children()) {
            if (key.type() != pugi::node_element) continue;
            if (std::string_view(key.name()) != "key") {
                Report(key, "unknown entry <" + std::string(key.name()) + "> in a curve");
                continue;
            }
            const std::optional<float> time = ParseNumber(key.attribute("time").as_string());
            const auto values = ParseNumbers(key.attribute("value").as_string());
            if (!time || *time < 0) {
                Report(key, std::string("bad key time \"") + key.attribute("time").as_string() + "\"");
                continue;
            }
            const int count = values ? static_cast<int>(values->size()) : 0;
            // The first accepted key fixes the number of components. If it gave two values for
            // position, a later key with three is reported and skipped, so the curves stay equally
            // long.
            const bool fits = curves.empty() ? count >= property->minimum && count <= property->maximum
                                             : count == static_cast<int>(curves.size());
            if (!fits) {
                Report(key, std::string("bad key value \"") + key.attribute("value").as_string() + "\" for " +
                                std::string(propertyName));
                continue;
            }
            if (curves.empty()) {
                curves.resize(static_cast<size_t>(count));
                for (int i = 0; i < count; ++i) {
                    curves[static_cast<size_t>(i)].property =
                        static_cast<AnimatedProperty>(static_cast<int>(property->first) + i);
                    // The enabled property steps whatever interpolation the file asks for.
                    curves[static_cast<size_t>(i)].step =
                        interpolation == "step" || property->first == AnimatedProperty::Enabled;
                }
            }
            for (int i = 0; i < count; ++i)
                curves[static_cast<size_t>(i)].keys.push_back({*time, (*values)[static_cast<size_t>(i)]});
        }
        // Curves are made along with their first key, so past this point none is without keys;
        // LastTime relies on that when it takes the last one.
        if (curves.empty()) {
            Report(node, "curve " + std::string(propertyName) + " has no keys");
            return;
        }
        // Keys may stand in any order in the file; those of equal time keep that order.
        for (AnimationCurve& curve : curves)
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
        const std::string path = node.attribute("path").as_string();
        // Curve elements with the same path share one binding, even when other elements stand
        // between them.
        auto binding = std::find_if(clip.bindings.begin(), clip.bindings.end(),
                                    [&](const AnimationClip::Binding& b) { return b.path == path; });
        if (binding == clip.bindings.end()) binding = clip.bindings.insert(clip.bindings.end(), {path, {}, false});
        const AnimatedProperty first = curves.front().property;
        binding->tints = binding->tints || first >= AnimatedProperty::ColorR;
        for (AnimationCurve& curve : curves) {
            // Compared before the move empties the curve. The previous one may come from an
            // earlier element of the same path; within one element, each component after the first
            // matches the one before it.
            curve.timedAsPrevious = !binding->curves.empty() && SameTimes(binding->curves.back(), curve);
            binding->curves.push_back(std::move(curve));
        }
    }

    // Compares the key times exactly and the step flag, but not the values.
    static bool SameTimes(const AnimationCurve& a, const AnimationCurve& b) {
        return a.step == b.step && std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(),
                                              [](const Keyframe& x, const Keyframe& y) { return x.time == y.time; });
    }

    // Adds the event only once all of it has been checked: one bad attribute drops the whole
    // event, not just its argument.
    void ReadEvent(const pugi::xml_node& node, std::optional<float> length, AnimationClip& clip) {
        AnimationEvent event;
        event.method = node.attribute("method").as_string();
        const std::optional<float> time = ParseNumber(node.attribute("time").as_string());
        if (event.method.empty()) {
            Report(node, "event without a method");
            return;
        }
        // An event exactly at the given length is kept. Without a given length there is no upper
        // limit here, because LastTime then stretches the clip to its latest event.
        if (!time || *time < 0 || (length && *time > *length)) {
            Report(node, std::string("bad event time \"") + node.attribute("time").as_string() + "\"");
            return;
        }
        event.time = *time;
        int arguments = 0;
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            const std::string_view kind = attribute.name();
            if (kind == "time" || kind == "method") continue;
            // Stays empty when the number cannot be parsed, which the check below reports for int
            // and float alike.
            std::optional<MessageArg> value;
            if (kind == "string") {
                value = std::string(attribute.value());
            } else if (kind == "int") {
                if (auto number = ParseInt(attribute.value())) value = *number;
            } else if (kind == "float") {
                if (auto number = ParseNumber(attribute.value())) value = *number;
            } else {
                Report(node, "event " + event.method + " has an unknown attribute " + std::string(kind));
                return;
            }
            if (!value) {
                Report(node, "bad " + std::string(kind) + " argument \"" + attribute.value() + "\"");
                return;
            }
            event.arg = std::move(*value);
            ++arguments;
        }
        if (arguments > 1) {
            Report(node, "event " + event.method + " has more than one argument");
            return;
        }
        clip.events.push_back(std::move(event));
    }

    // The latest key or event: keys up to 0.8 and an event at 1.0 give 1.0. A clip with neither
    // gets 0.
    static float LastTime(const AnimationClip& clip) {
        float last = 0;
        for (const auto& binding : clip.bindings)
            for (const auto& curve : binding.curves) last = std::max(last, curve.keys.back().time);
        for (const auto& event : clip.events) last = std::max(last, event.time);
        return last;
    }

    void Report(const pugi::xml_node& node, const std::string& message) const { Report(node.offset_debug(), message); }

    void Report(ptrdiff_t offset, const std::string& message) const {
        // Clamped because pugixml gives -1 when it has no offset for a node; the report then names
        // the first line.
        const auto end = static_cast<size_t>(std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text_.size())));
        // Counts the line breaks before the offset: two of them put it on the third line.
        const auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(end), '\n');
        Log::Write(label_, ":", line, ": ", message);
    }

    std::string_view text_;
    std::string_view label_;
};

// Looked up for every clip of every new piece: hashed, not searched by comparing names.
using LoadedClips = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>, NameHash, std::equal_to<>>;

// Holds null for a clip that failed to load, so a missing file is looked for and logged once, not
// at every use, until ForgetLoaded.
LoadedClips& Loaded() {
    static LoadedClips loaded;
    return loaded;
}

// Clips read from files without a log line, kept across ForgetLoaded while their files stay as read.
struct ParsedClip {
    // Taken when the text was read, and checked before the clip is used again.
    Resources::TextStamp source;
    std::shared_ptr<const AnimationClip> clip;
};
using ParsedClips = std::unordered_map<std::string, ParsedClip, NameHash, std::equal_to<>>;

ParsedClips& Parsed() {
    static ParsedClips parsed;
    return parsed;
}

}  // namespace

// Gives the same clip object to every caller until ForgetLoaded, or null when the file is missing
// or cannot be read as a clip.
std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    auto& parsed = Parsed();
    if (auto it = parsed.find(name); it != parsed.end() && Resources::StillCurrent(it->second.source))
        return loaded.emplace(std::string(name), it->second.clip).first->second;
    const std::string path = "clips/" + std::string(name);
    std::shared_ptr<const AnimationClip> clip;
    Resources::TextStamp source;
    if (std::optional<std::string> text = Resources::LoadText(path, source)) {
        // An unchanged count after Parse shows that nothing was reported. A clip with reports is
        // still returned, but not kept as parsed, so loading it after ForgetLoaded reads the file
        // and reports again.
        const uint64_t logged = Log::Written();
        clip = Parse(*text, path + ".xml", name);
        if (clip && Log::Written() == logged)
            parsed.insert_or_assign(std::string(name), ParsedClip{std::move(source), clip});
        else
            parsed.erase(std::string(name));
    } else {
        Log::Write("Clip not found: ", path, ".xml");
    }
    // Stored even when null, so that the failure is remembered too.
    loaded.emplace(std::string(name), clip);
    return clip;
}

// Null when the reader finds no usable clip. The timeline must wait for the reader to finish, as
// it depends on the final length, wrap mode and events.
std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view text, std::string_view fileLabel,
                                                          std::string_view name) {
    std::shared_ptr<AnimationClip> clip = ClipReader(text, fileLabel).Read();
    if (clip) {
        clip->name = name;
        clip->BuildTimeline();
        for (const Binding& binding : clip->bindings) clip->sampler_.AddBinding(binding.curves, binding.path.empty());
    }
    return clip;
}

// Clips still held elsewhere live on through their shared pointers. The raised generation tells
// users of results kept under the old number, such as the shared state lists, that they are out of
// date.
void AnimationClip::ForgetLoaded() {
    Loaded().clear();
    ++loadGeneration_;
}

const std::shared_ptr<const AnimationClip>& AnimationClip::Empty() {
    static const std::shared_ptr<const AnimationClip> empty = std::make_shared<const AnimationClip>();
    return empty;
}

// Places the events on the phase axis, where a ping-pong clip runs forth and back. With length 2,
// an event at 0.5 is entered at 0.5 and again at 3.5. Events at 0 or at the length get one entry,
// since the two directions meet there.
void AnimationClip::BuildTimeline() {
    timeline_.clear();
    for (size_t i = 0; i < events.size(); ++i) {
        timeline_.emplace_back(events[i].time, i);
        const float back = 2 * length - events[i].time;
        if (wrapMode == WrapMode::PingPong && events[i].time > 0 && events[i].time < length)
            timeline_.emplace_back(back, i);
    }
    // The entries for the way back were added among the others, and CollectFromTimeline needs them
    // in phase order.
    std::stable_sort(timeline_.begin(), timeline_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

float AnimationClip::Period() const { return wrapMode == WrapMode::PingPong ? 2 * length : length; }

// The start counts only with includeFrom, while the end always counts, so steps that follow on do
// not repeat an event: 0.2 to 0.5 collects one at 0.5, and 0.5 to 0.8 does not collect it again.
void AnimationClip::CollectFromTimeline(float from, float to, bool includeFrom,
                                        std::vector<AnimationEvent>& passed) const {
    auto passes = [&](float t) {
        if (t == from) return includeFrom;
        return from < to ? t > from && t <= to : t < from && t >= to;
    };
    if (from <= to) {
        for (const auto& [t, index] : timeline_)
            if (passes(t)) passed.push_back(events[index]);
    } else {
        // Walks from the end, so that backward play collects events in the order it meets them.
        for (auto it = timeline_.rbegin(); it != timeline_.rend(); ++it)
            if (passes(it->first)) passed.push_back(events[it->second]);
    }
}

// Returns the new phase and whether the clip has ended, which only a Once clip does. A negative
// delta plays backward.
AnimationClip::Step AnimationClip::MoveAndCollect(float phase, float delta, bool includeStart,
                                                  std::vector<AnimationEvent>& passed) const {
    const bool forward = delta > 0;
    // Without this, a period of zero would keep the loop below from ever returning.
    if (length <= 0) {
        Collect(0, 0, includeStart, passed);
        return {0, wrapMode == WrapMode::Once};
    }
    if (wrapMode == WrapMode::Once || wrapMode == WrapMode::ClampForever) {
        // Stops at either end: with length 1, phase 0.9 and delta 0.3 the target is 1, not 1.2.
        // Both modes stay there, but only Once reports an end.
        const float target = std::clamp(phase + delta, 0.0f, length);
        Collect(phase, target, includeStart, passed);
        const bool atEnd = forward ? target >= length : target <= 0;
        return {target, wrapMode == WrapMode::Once && atEnd};
    }
    const float period = Period();
    float remaining = std::fabs(delta);
    // Each pass runs to a cycle's boundary or to the end of the step. With a loop of length 1,
    // phase 0.8 and delta 0.5, the first pass collects from 0.8 to 1 and leaves 0.3, and the
    // second collects from 0 to 0.3 and returns 0.3.
    for (int wraps = 0;; ++wraps) {
        // The phase stands at the start of a cycle here, so dropping whole periods leaves the
        // final phase as it would have been. Less than a period remains, which makes this pass the
        // last; the events of the dropped cycles are not collected.
        if (wraps == kMaxWrapsPerStep) remaining = std::fmod(remaining, period);
        const float toBoundary = forward ? period - phase : phase;
        // Landing exactly on the boundary counts as wrapping: going forward, the phase becomes 0
        // and events at the end and at 0 are both collected.
        if (remaining < toBoundary) {
            const float end = forward ? phase + remaining : phase - remaining;
            Collect(phase, end, includeStart, passed);
            return {end, false};
        }
        Collect(phase, forward ? period : 0, includeStart, passed);
        remaining -= toBoundary;
        phase = forward ? 0 : period;
        // The phase has jumped to the other end, where no earlier step finished, so an event
        // exactly there has yet to be collected.
        includeStart = true;
    }
}

// Negative time counts as the start. A ping-pong phase may exceed the length: with length 2, 7
// seconds give 3, which lies on the way back.
float AnimationClip::PhaseAt(float elapsed) const {
    if (length <= 0) return 0;
    elapsed = std::max(elapsed, 0.0f);
    if (wrapMode == WrapMode::Once || wrapMode == WrapMode::ClampForever) return std::min(elapsed, length);
    return std::fmod(elapsed, Period());
}

// Delivers the messages in the order collected. The list is walked in place, so nothing a message
// runs may change it.
void AnimationClip::Send(GameObject& target, const std::vector<AnimationEvent>& passed) {
    // The key is built in a kept buffer: an event raised before costs no allocation.
    static std::string key;
    for (const AnimationEvent& event : passed) {
        if (recordRaised_) {
            // The key is finished with before the message goes out, so a message that leads to
            // another Send may reuse the buffer.
            key.assign(target.name()).append(" | ").append(event.method);
            if (!raised_.contains(key)) raised_.insert(key);
        }
        target.SendMessage(event.method, event.arg);
    }
}

// One line for each distinct pair of object name and method recorded so far; empty when nothing
// was recorded.
std::string AnimationClip::RaisedEvents() {
    std::string text;
    for (const std::string& event : raised_) text += event + '\n';
    return text;
}

}  // namespace engine
