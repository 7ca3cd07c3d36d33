/*
 * Flattens a clip's curves into plans, tracks and segments, then writes poses from them onto game
 * objects. AddBinding must run once per binding in the clip's order, because a plan's index is
 * what Sample hands to AnimationClipTargets to find that binding's object. Sample picks a path by
 * time, weight and what the bindings drive: one run over all tracks when only the root's transform
 * is written, otherwise a loop over the bindings. Each path finds a track's segment, takes the
 * value there and blends it into what the target already holds, so with a weight below 1 the
 * earlier value matters.
 */
#include "engine/ClipSampler.h"

#include <limits>
#include <type_traits>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/GameObject.h"
#include "engine/Tintable.h"
#include "engine/Transform.h"

namespace engine {

namespace {

// A weight of 1, known when the sample starts: the blend's product by it is the rise itself.
struct WholeWeight {};

float Weighted(float rise, float weight) { return rise * weight; }
float Weighted(float rise, WholeWeight /*weight*/) { return rise; }

template <typename Weight>
void Blend(float& target, float value, Weight weight) {
    // Moves the target part of the way: from 2 towards 6 at weight 0.25 the rise is 4 and the
    // result 3. A weight of 1 still adds the rise instead of assigning the value, so that rounding
    // is the same on each path.
    target += Weighted(value - target, weight);
}

// Writes a segment's values onto kWidth axes of one vector. A linear segment holds a value and
// its rise a curve, a constant one the values.
template <uint32_t kWidth, typename Weight>
void WriteVector(Vector3& part, float Vector3::*const* axis, const float* values, bool linear, float along,
                 Weight weight) {
    if (linear) {
        // Pairs lie one after another: curve 1 has its value at index 2 and its rise at index 3.
        for (uint32_t curve = 0; curve < kWidth; ++curve)
            Blend(part.*axis[curve], values[2 * curve] + values[2 * curve + 1] * along, weight);
    } else {
        for (uint32_t curve = 0; curve < kWidth; ++curve) Blend(part.*axis[curve], values[curve], weight);
    }
}

// Bounds the first and last segments, so that a time below infinity has a segment that ends after
// it.
constexpr float kEndless = std::numeric_limits<float>::infinity();

}  // namespace

void ClipSampler::AddBinding(const std::vector<AnimationCurve>& curves, bool onRoot) {
    // property / 3 picks the vector and property % 3 the axis, so 4 is localEulerAngles.y. This
    // relies on AnimatedProperty starting with position, angles and scale, each as x, y, z.
    constexpr Vector3 Transform::*kParts[] = {&Transform::localPosition, &Transform::localEulerAngles,
                                              &Transform::localScale};
    constexpr float Vector3::*kAxes[] = {&Vector3::x, &Vector3::y, &Vector3::z};
    constexpr float Color::*kColours[] = {&Color::r, &Color::g, &Color::b, &Color::a};
    constexpr auto kFirstColour = static_cast<size_t>(AnimatedProperty::ColorR);
    auto outputOf = [](const AnimationCurve& curve) {
        // Tested before the comparison below, which would take Enabled for a colour if it came
        // after ColorR.
        if (curve.property == AnimatedProperty::Enabled) return Output::Enabled;
        return curve.property >= AnimatedProperty::ColorR ? Output::Colour : Output::Transform;
    };
    // Curves that write the same kind, and for the transform the same vector, may share a track.
    auto groupOf = [&](const AnimationCurve& curve) {
        const Output output = outputOf(curve);
        // Transform groups stay below kFirstColour and the others lie above it, so two kinds never
        // share a number.
        return output == Output::Transform ? static_cast<size_t>(curve.property) / 3
                                           : kFirstColour + static_cast<size_t>(output);
    };
    Plan plan;
    plan.firstTrack = static_cast<uint32_t>(tracks_.size());
    // One pass for each kind puts the tracks in output order while the curves keep theirs; runs of
    // another kind are stepped over.
    for (const Output output : {Output::Transform, Output::Colour, Output::Enabled}) {
        for (size_t first = 0; first < curves.size();) {
            size_t end = first + 1;
            // timedAsPrevious speaks of the curve just before, so an unbroken run shares the first
            // curve's times. Four colour curves timed alike split into a track of r, g, b and one
            // of a.
            while (end < curves.size() && end - first < kMostCurves && curves[end].timedAsPrevious &&
                   groupOf(curves[end]) == groupOf(curves[first]))
                ++end;
            if (outputOf(curves[first]) != output) {
                first = end;
                continue;
            }
            const std::vector<Keyframe>& keys = curves[first].keys;
            Track track;
            track.width = static_cast<uint32_t>(end - first);
            track.output = output;
            track.firstSegment = static_cast<uint32_t>(segments_.size());
            // Segment k holds the times before key k and not before key k - 1.
            for (size_t k = 0; k <= keys.size(); ++k) {
                Segment segment;
                // Keys at 0, 1 and 3 give four segments: before 0, 0 to 1, 1 to 3, and from 3 on.
                segment.from = k == 0 ? -kEndless : keys[k - 1].time;
                segment.to = k == keys.size() ? kEndless : keys[k].time;
                // Before the first key and from the last one on the value is held, as it is all
                // through a step curve.
                segment.linear = k > 0 && k < keys.size() && !curves[first].step;
                // Two keys at one time give a span of 0, but Along never divides by it: Walk stops
                // at an earlier segment or passes this one.
                segment.span = segment.linear ? segment.to - segment.from : 0;
                // The key whose value the segment starts with; before the first key that is the
                // first key itself.
                const size_t row = k == 0 ? 0 : k - 1;
                for (size_t curve = 0; curve < track.width; ++curve) {
                    const std::vector<Keyframe>& values = curves[first + curve].keys;
                    if (segment.linear) {
                        segment.values[2 * curve] = values[row].value;
                        // Keys of 2 and 5 are stored as 2 and 3, so halfway the curve reads 2 + 3
                        // * 0.5 = 3.5.
                        segment.values[2 * curve + 1] = values[k].value - values[row].value;
                    } else {
                        segment.values[curve] = values[row].value;
                    }
                }
                segments_.push_back(segment);
            }
            track.lastSegment = static_cast<uint32_t>(segments_.size() - 1);
            for (size_t curve = 0; curve < track.width; ++curve) {
                const auto property = static_cast<size_t>(curves[first + curve].property);
                if (output == Output::Transform) {
                    track.part = kParts[property / 3];
                    track.axes[curve] = kAxes[property % 3];
                } else if (output == Output::Colour) {
                    track.colours[curve] = kColours[property - kFirstColour];
                }
            }
            // The enabled flag counts too, since WriteTracks can write nothing but a transform.
            plan.tints = plan.tints || output != Output::Transform;
            plan.colours = plan.colours || output == Output::Colour;
            tracks_.push_back(track);
            first = end;
        }
    }
    plan.endTrack = static_cast<uint32_t>(tracks_.size());
    plan.rootOnly = onRoot && !plan.tints;
    // One binding that is not root-only clears this for good, as Sample then can't run through all
    // tracks with the root as their target.
    rootOnly_ = rootOnly_ && plan.rootOnly;
    plans_.push_back(plan);
}

const ClipSampler::Segment& ClipSampler::Walk(const Segment* segment, float time) {
    // A curve has a few keys, so a walk beats a binary search. The last segment runs on without
    // end: a time before that end stops the walk by the time it gets there.
    while (!(time < segment->to)) ++segment;
    return *segment;
}

const ClipSampler::Segment& ClipSampler::Find(const Segment* segments, const Track& track, float time) {
    // The negated test catches NaN along with infinity. The last segment is constant, so the time
    // isn't used in arithmetic there.
    if (!(time < kEndless)) return segments[track.lastSegment];
    return Walk(segments + track.firstSegment, time);
}

void ClipSampler::Sample(const AnimationClip& clip, GameObject& root, float time, float weight,
                         AnimationClipTargets& targets) const {
    // Checked once here, so that the faster paths can call Walk for each track without a test.
    if (!(time < kEndless)) {
        SampleEveryBinding(clip, root, time, weight, targets);
    } else if (rootOnly_) {
        // Most clips drive the animated object's transform alone: no lookups, nothing else to call.
        const Track* const tracks = tracks_.data();
        if (weight == 1)
            WriteTracks(tracks, tracks + tracks_.size(), root.transform(), time, WholeWeight{});
        else
            WriteTracks(tracks, tracks + tracks_.size(), root.transform(), time, weight);
    } else if (weight == 1) {
        SampleWeighted(clip, root, time, WholeWeight{}, targets);
    } else {
        SampleWeighted(clip, root, time, weight, targets);
    }
}

template <typename Weight>
void ClipSampler::WriteTracks(const Track* track, const Track* end, Transform& transform, float time,
                              Weight weight) const {
    const Segment* const segments = segments_.data();
    for (; track != end; ++track) {
        const Segment& segment = Walk(segments + track->firstSegment, time);
        const float along = segment.Along(time);
        Vector3& part = transform.*track->part;
        const auto* const axis = track->axes;
        const float* const values = segment.values;
        // A track writes one to three axes.
        switch (track->width) {
            case 1: WriteVector<1>(part, axis, values, segment.linear, along, weight); break;
            case 2: WriteVector<2>(part, axis, values, segment.linear, along, weight); break;
            default: WriteVector<3>(part, axis, values, segment.linear, along, weight); break;
        }
    }
}

template <typename Weight>
void ClipSampler::SampleWeighted(const AnimationClip& clip, GameObject& root, float time, Weight weight,
                                 AnimationClipTargets& targets) const {
    for (size_t index = 0; index < plans_.size(); ++index) {
        const Plan& plan = plans_[index];
        // The index must match the clip's binding order. A root-only plan needs no lookup.
        const BindingTarget target = plan.rootOnly ? BindingTarget{&root} : targets.Target(clip, root, index);
        // A binding without an object is skipped and the rest of the pose is still written.
        if (!target.object) continue;
        if (!plan.tints) {
            // The end is reached from data() because endTrack may be one past the last track.
            WriteTracks(&tracks_[plan.firstTrack], tracks_.data() + plan.endTrack, target.object->transform(), time,
                        weight);
        } else if constexpr (std::is_same_v<Weight, WholeWeight>) {
            SampleBinding(plan, target, time, 1);
        } else {
            SampleBinding(plan, target, time, weight);
        }
    }
}

void ClipSampler::SampleEveryBinding(const AnimationClip& clip, GameObject& root, float time, float weight,
                                     AnimationClipTargets& targets) const {
    for (size_t index = 0; index < plans_.size(); ++index) {
        const Plan& plan = plans_[index];
        const BindingTarget target = plan.rootOnly ? BindingTarget{&root} : targets.Target(clip, root, index);
        if (target.object) SampleBinding(plan, target, time, weight);
    }
}

void ClipSampler::SampleBinding(const Plan& plan, const BindingTarget& target, float time, float weight) const {
    Transform& transform = target.object->transform();
    // Stays null when no track writes a colour, so a binding of the enabled flag alone leaves the
    // tint untouched.
    Tintable* const tintable = plan.colours ? target.tintable : nullptr;
    Color tint;
    // Starts from the present tint, so that channels without a curve keep their value and the
    // others blend from it.
    if (tintable) tint = tintable->GetTint();
    for (uint32_t t = plan.firstTrack; t < plan.endTrack; ++t) {
        const Track& track = tracks_[t];
        const Segment& segment = Find(segments_.data(), track, time);
        const float* const values = segment.values;
        const float along = segment.Along(time);
        for (uint32_t curve = 0; curve < track.width; ++curve) {
            const float value = segment.linear ? values[2 * curve] + values[2 * curve + 1] * along : values[curve];
            switch (track.output) {
                case Output::Transform: Blend((transform.*track.part).*track.axes[curve], value, weight); break;
                case Output::Colour: Blend(tint.*track.colours[curve], value, weight); break;
                case Output::Enabled:
                    // A flag can't be blended: any weight above 0 sets it outright, on when the
                    // curve reads above 0.5.
                    if (target.holder && weight > 0) target.holder->enabled = value > 0.5f;
                    break;
            }
        }
    }
    // Written once after the loop, since a colour may be spread over two tracks.
    if (tintable) tintable->SetTint(tint);
}

}  // namespace engine
