#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/AnimationClipTargets.h"
#include "engine/ClipNames.h"
#include "engine/Component.h"
#include "engine/HeldPose.h"
#include "engine/WatchedValue.h"
#include "engine/World.h"

namespace engine {

class Animator;

// Brings an animator back from a rest before a setting that its ticks read changes.
struct AnimatorSettingChange {
    Animator* owner = nullptr;
    void operator()() const;
};

// What a layer of an Animator is showing.
struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // keeps counting past 1 (a looping state counts its loops)
    float length = 0;
    bool IsName(std::string_view name) const;
};

// States by name, each a clip with a speed, played one per layer. Fields:
//   states="Idle=idleClip;Show=showClip@2>Shown;Shown=shownClip?Stunned>Stun;Stun=stunClip?!Stunned>Idle"
// `@speed` scales the clip, `>Next` moves on when the clip has run once, `?param>State` (or
// `?!param>State`) moves when the bool parameter is true (false). The first state starts on layer 0.
// A Play takes effect at the animator's next tick, so the current state read right after it is
// still the old one.
class Animator final : public Component, public Ticking {
    GEMFALL_COMPONENT(Animator)
    friend struct AnimatorSettingChange;

public:
    static void Describe(TypeBuilder<Animator>& type);
    static int StringToHash(std::string_view name);
    Animator() = default;
    // A copy of a resting animator takes its layers with the time its missed ticks counted.
    Animator(const Animator& other);

    WatchedValue<ClipNames, AnimatorSettingChange> states;
    WatchedValue<float, AnimatorSettingChange> speed = 1;

    void Preload() override;
    void SetUp() override;
    void Tick(float deltaTime) override;
    void CountMissedTicks(float deltaTime, uint64_t count) override;

    // Plays the state from the normalised time given (0: its start).
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Each state's name and the clip it plays, in the order of the list (parsed on first use).
    std::vector<std::pair<std::string_view, const AnimationClip*>> StateClips();

private:
    struct Condition {
        std::string parameter;
        bool value = true;
        int target = -1;
    };
    struct StateDef {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
        int next = -1;
        std::vector<Condition> conditions;
        bool still = false;  // the clip poses nothing and sends nothing: only its time moves
        AnimationClipTargets targets;
    };
    struct Layer {
        int state = -1;
        float elapsed = 0;  // seconds of clip time since the state started
        float phase = 0;
        // The state's speed, and whether it is still and never moves on: then a tick only counts its time.
        float stateSpeed = 1;
        bool quiet = false;
        bool fresh = true;
        // The state has shown its pose and moves no further that way: at its end going forwards,
        // at its start going back (a clip that does not wrap), and its conditions were false when
        // the bools were last set. Then a tick counts the time and writes the same pose again.
        bool heldForward = false;
        bool heldBackward = false;
        int pending = -1;
        float pendingNormalized = 0;
        HeldPose pose;  // sampled through while held; last, after what every tick reads
    };

    void Prepare();
    void ParseStates();
    int FindState(std::string_view name) const;
    void Enter(Layer& layer, int state, float normalizedTime);
    [[gnu::always_inline]] inline void StepLayer(Layer& layer, float deltaTime, std::vector<AnimationEvent>& passed);
    // Hands over the ticks missed while resting, so that what the layers count is current.
    void CatchUp() const;
    // A full tick, out of line so that the held one saves no registers.
    [[gnu::noinline]] void Step(float deltaTime);
    // The tick of an animator with several layers that holds a pose, as a full one would go: the
    // layers count their time when each is quiet or holds a pose still as sampled, else a full
    // tick. Out of line, so that the held tick of one layer saves no registers.
    [[gnu::noinline]] void StepHeld(float deltaTime);
    // The rest of the held tick of one layer whose pose is settled but for its tints: compares
    // them, then counts the time, or makes a full tick. Out of line: the tints are read through calls.
    [[gnu::noinline]] void HoldTinted(float deltaTime);
    float LayerDelta(const Layer& layer, float deltaTime) const { return deltaTime * speed * layer.stateSpeed; }
    void CountQuietTime(Layer& layer, float deltaTime) const;
    static bool Holds(const Layer& layer, float delta);
    static void Hold(Layer& layer, const StateDef& def);

    std::vector<StateDef> defs_;
    ClipNames parsedFrom_;  // the list the states were parsed from: a new list is parsed again
    bool parsed_ = false;
    // Prepared since the settings were last set: a tick need not look at the list of states.
    bool prepared_ = false;
    std::vector<Layer> layers_;
    // What a full tick left for the next: every layer quiet (the animator then rests while the
    // world counts its time), the one layer held, or several layers quiet or held, none with a
    // Play pending; else a full tick. A new setting makes the next tick a full one.
    enum class Rest { None, Quiet, Held, HeldLayers };
    Rest rest_ = Rest::None;
    std::vector<std::pair<std::string, bool>> bools_;  // a few names, read every tick: a scan beats a hash
    // Scratch list of a tick, shared by every animator (ticks do not nest).
    inline static std::vector<AnimationEvent> passed_;
};

}  // namespace engine
