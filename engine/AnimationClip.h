#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ClipSampler.h"
#include "engine/MessageArg.h"

namespace engine {

class AnimationClipTargets;
class GameObject;

// What happens when a clip's time runs past its end.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

// One animated value of an object: a transform component, a colour channel of its renderer, or
// the renderer's enabled flag.
// Colours and the enabled flag come last: a binding needs the colour holder when it has one of them.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Enabled,
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

// Keyframes of one property, sorted by time; linear between keys unless stepped.
struct AnimationCurve {
    AnimatedProperty property = AnimatedProperty::PositionX;
    bool step = false;
    // The curve before it in its binding has the same key times and interpolation (as the channels
    // of one position or colour curve have): a sample finds their place among the keys once.
    bool timedAsPrevious = false;
    std::vector<Keyframe> keys;
};

// A method called by name on the animated object when the clip's time passes `time`.
struct AnimationEvent {
    float time = 0;
    std::string method;
    MessageArg arg;
};

// Curves and events over a length of time, read from assets/clips/<name>.xml:
//   <clip length="1" wrap="once|loop|pingpong|clampforever">
//     <curve path="" property="position|rotation|scale|color|position.x|color.a|alpha|enabled|..."
//            interpolation="linear|step">  <key time="0" value="0 0 0"/> ... </curve>
//     <event time="0.5" method="Name" string="text"/>   (or int="3", float="1.5", or no argument)
//   </clip>
// `path` names a child ("a/b") of the animated object; empty is the object itself. A malformed
// entry is logged with its file and line and skipped.
class AnimationClip {
public:
    // The clip of that name, loaded once; empty (logged) when the file is missing or unreadable.
    // A clip read without faults is kept past ForgetLoaded until its file or the search paths change.
    static std::shared_ptr<const AnimationClip> Load(std::string_view name);
    static std::shared_ptr<const AnimationClip> Parse(std::string_view text, std::string_view fileLabel,
                                                      std::string_view name = {});
    // Drops loaded clips: the next Load of a name reads its file again unless it is unchanged.
    static void ForgetLoaded();
    // Moves on at each ForgetLoaded: clips kept from Load in one generation are what it still gives.
    static uint64_t LoadGeneration() { return loadGeneration_; }
    // A clip with nothing in it.
    static const std::shared_ptr<const AnimationClip>& Empty();

    struct Binding {
        std::string path;
        std::vector<AnimationCurve> curves;
        bool tints = false;  // a curve drives a colour channel or the enabled flag
    };

    std::string name;  // the name it was loaded by
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Binding> bindings;
    std::vector<AnimationEvent> events;  // by time

    // Writes the pose at `time` onto the object and its children, blended by weight; the children
    // are those the targets hold for this clip under root.
    void Sample(GameObject& root, float time, float weight, AnimationClipTargets& targets) const {
        sampler_.Sample(*this, root, time, weight, targets);
    }

    // Play position: for a ping-pong clip it runs over twice the length, there and back.
    struct Step {
        float phase = 0;
        bool finished = false;  // a Once clip reached its end in the direction of travel
    };
    // Moves the play position by delta (negative: backwards) under the wrap mode and appends the
    // events passed, in the order they are passed. `includeStart` counts an event standing exactly
    // at the start position (a fresh play).
    Step Move(float phase, float delta, bool includeStart, std::vector<AnimationEvent>& passed) const {
        // Most clips play once and send nothing: the position only moves towards an end.
        if (delta == 0) return {phase, false};
        if (length <= 0 || !timeline_.empty() || (wrapMode != WrapMode::Once && wrapMode != WrapMode::ClampForever))
            return MoveAndCollect(phase, delta, includeStart, passed);
        const float target = std::clamp(phase + delta, 0.0f, length);
        const bool atEnd = delta > 0 ? target >= length : target <= 0;
        return {target, wrapMode == WrapMode::Once && atEnd};
    }
    // Where a step of delta forwards from phase takes the play position when it passes no event
    // and does not wrap, as Move would, in line: most ticks of a playing state. Nothing for any
    // other step. An event standing exactly at the start of a fresh play is not looked at, so a
    // fresh step takes the Move.
    [[gnu::always_inline]] std::optional<float> MovedPastNoEvent(float phase, float delta) const {
        if (!(delta > 0) || !(length > 0)) return std::nullopt;
        // As Move reckons it: a looping step stops short of the loop's end, one that plays once
        // stops there.
        float end = 0;
        if (wrapMode == WrapMode::Loop) {
            if (!(delta < length - phase)) return std::nullopt;
            end = phase + delta;
        } else if (wrapMode == WrapMode::Once || wrapMode == WrapMode::ClampForever) {
            end = std::clamp(phase + delta, 0.0f, length);
        } else {
            return std::nullopt;
        }
        // A plain walk over the few events: std::none_of unrolls it for many.
        for (const AnimationEvent& event : events)
            if (event.time > phase && event.time <= end) return std::nullopt;
        return end;
    }
    // The play position after `elapsed` seconds from the start.
    float PhaseAt(float elapsed) const;
    // The clip time shown at a play position.
    float PoseTime(float phase) const {
        if (wrapMode == WrapMode::PingPong && phase > length) return 2 * length - phase;
        return phase;
    }

    // Calls each event's method on every component of the object, and keeps it among the raised
    // while they are recorded.
    static void Send(GameObject& target, const std::vector<AnimationEvent>& passed);
    // The events raised since recording began, one "OBJECT | METHOD" a line, sorted (the `events`
    // dump). Only a run that asks for that dump records them; play does not pay for the record.
    static std::string RaisedEvents();
    static void RecordRaised() { recordRaised_ = true; }
    static void ForgetRaised() {
        raised_.clear();
        recordRaised_ = false;
    }

private:
    // Move for a clip that wraps, has no length or sends events.
    Step MoveAndCollect(float phase, float delta, bool includeStart, std::vector<AnimationEvent>& passed) const;
    void BuildTimeline();
    float Period() const;
    // Appends the events passed between two play positions (most clips have none).
    void Collect(float from, float to, bool includeFrom, std::vector<AnimationEvent>& passed) const {
        if (!timeline_.empty()) CollectFromTimeline(from, to, includeFrom, passed);
    }
    void CollectFromTimeline(float from, float to, bool includeFrom, std::vector<AnimationEvent>& passed) const;

    inline static uint64_t loadGeneration_ = 1;
    inline static std::set<std::string> raised_;
    inline static bool recordRaised_ = false;
    ClipSampler sampler_;  // the bindings laid out for Sample
    // Event times over one period (a ping-pong clip's way back mirrors them), sorted.
    std::vector<std::pair<float, size_t>> timeline_;
};

}  // namespace engine
