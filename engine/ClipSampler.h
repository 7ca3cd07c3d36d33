#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

class AnimationClip;
class AnimationClipTargets;
struct AnimationCurve;
struct BindingTarget;
class GameObject;
class Transform;

// A clip's curves laid out for sampling, built once when the clip is read: per binding, its
// curves grouped by shared key times (one search among the keys a group), each curve knowing the
// value it writes. A sample of it writes what sampling the curves one by one would, bit for bit.
class ClipSampler {
public:
    // Takes the next binding of the clip: its curves in their order, and whether it has no path.
    void AddBinding(const std::vector<AnimationCurve>& curves, bool onRoot);

    // Writes the clip's pose at `time` onto what its bindings drive under root, blended by weight.
    void Sample(const AnimationClip& clip, GameObject& root, float time, float weight,
                AnimationClipTargets& targets) const;

private:
    // What a track's curves write. A binding's tracks come in this order, each kind in curve order.
    enum class Output : uint8_t { Transform, Colour, Enabled };
    // A track holds a vector's curves at most, and a colour's in two tracks.
    static constexpr uint32_t kMostCurves = 3;
    // The times from one key up to the next (the first from before the first key, the last on
    // from the last key) and the curves' values there.
    struct Segment {
        float from = 0;  // a time in it is not before `from` and is before `to`
        float to = 0;
        float span = 0;       // to - from, when linear
        bool linear = false;  // between two keys of a linear track
        // A curve's value and its rise when linear; the values one after another when not.
        float values[2 * kMostCurves] = {};
        // How far a time in it has gone from `from` towards `to`, for its rises.
        float Along(float time) const { return linear ? (time - from) / span : 0; }
    };
    // Curves of one binding with the same key times and interpolation and the same output (for the
    // transform, one of its vectors), read at one segment.
    struct Track {
        uint32_t firstSegment = 0;
        uint32_t lastSegment = 0;
        uint32_t width = 0;  // curves
        Output output = Output::Transform;
        Vector3 Transform::*part = nullptr;
        float Vector3::*axes[kMostCurves] = {};   // a transform track's, by curve
        float Color::*colours[kMostCurves] = {};  // a colour track's
    };
    struct Plan {
        uint32_t firstTrack = 0;
        uint32_t endTrack = 0;
        bool rootOnly = false;  // drives the animated object itself, and not its colour
        bool tints = false;     // a track writes the colour or the enabled flag
        bool colours = false;   // a track writes the colour
    };

    // Writes the tracks from `track` up to `end`, all of the transform.
    template <typename Weight>
    void WriteTracks(const Track* track, const Track* end, Transform& transform, float time, Weight weight) const;
    // Each binding in turn, onto the target it finds. Kept out of Sample, so that the path most
    // clips take there has no calls to keep registers for.
    template <typename Weight>
    [[gnu::noinline]] void SampleWeighted(const AnimationClip& clip, GameObject& root, float time, Weight weight,
                                          AnimationClipTargets& targets) const;
    // The segment of the track that holds the time.
    static const Segment& Find(const Segment* segments, const Track& track, float time);
    // From this segment on, the one that holds a time before the end of the last.
    static const Segment& Walk(const Segment* segment, float time);
    // Every binding at any time, each curve in turn: the paths above take the times before the
    // end of the last segments.
    void SampleEveryBinding(const AnimationClip& clip, GameObject& root, float time, float weight,
                            AnimationClipTargets& targets) const;
    // Any binding, one that writes a colour or the enabled flag too.
    void SampleBinding(const Plan& plan, const BindingTarget& target, float time, float weight) const;

    std::vector<Plan> plans_;  // a binding's
    bool rootOnly_ = true;     // every binding is on the animated object's transform
    std::vector<Track> tracks_;
    std::vector<Segment> segments_;
};

}  // namespace engine
