/*
 * Parses a list of text states and plays them on layers, each with its own state and time. Play
 * only marks a state as pending; the next Step enters it, moves the other layers, tests
 * conditions, samples poses and then sends the events passed. Step ends by choosing a rest: quiet
 * layers only count time, held ones keep a pose that has stopped moving, and Tick takes a shorter
 * way for held ones until something changes. The short ways must add to elapsed just what a full
 * step would, since callers read it back.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextParse.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(Animator);

namespace {

std::optional<float> ParseSpeed(std::string_view text) {
    float value = 0;
    if (!FieldValue::Parse(text, FieldContext{}, value)) return std::nullopt;
    return value;
}

}  // namespace

void AnimatorSettingChange::operator()() const {
    if (!owner) return;
    // The next tick is a full one: it parses a new list of states and reads the new speed.
    owner->rest_ = Animator::Rest::None;
    // Step calls Prepare while this is false, and Prepare parses again only if the list differs,
    // so a change of speed alone keeps states and layers.
    owner->prepared_ = false;
    World::Current().Wake(*owner);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return nameHash == Animator::StringToHash(name); }

void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Field("states", &Animator::states).Field("speed", &Animator::speed);
}

int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) {
        // Through unsigned char a byte above 127 is not sign-extended, so the hash is the same
        // whether char is signed or not.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

Animator::Animator(const Animator& other) : Component(other), Ticking(other), states(other.states), speed(other.speed) {
    // Brings the other's elapsed times up to date before its layers are copied; the copy would
    // otherwise start without the ticks missed at rest.
    other.CatchUp();
    defs_ = other.defs_;
    parsedFrom_ = other.parsedFrom_;
    parsed_ = other.parsed_;
    layers_ = other.layers_;
    rest_ = other.rest_;
    bools_ = other.bools_;
}

void Animator::Preload() { Prepare(); }

void Animator::SetUp() {
    World::Current().AddTicking(TickPhase::Animation, *this);
    states.Bind({this});
    speed.Bind({this});
    Prepare();
}

void Animator::Prepare() {
    // Layers hold indices into defs_, so a new list drops them all, along with a Play still
    // pending. With the list unchanged they stay as they are, so Play can call this each time.
    if (!parsed_ || !states.get().SameList(parsedFrom_)) {
        ParseStates();
        layers_.clear();
        rest_ = Rest::None;
    }
    if (layers_.empty()) layers_.emplace_back();
    Layer& base = layers_.front();
    // The base layer starts in the first state of the list, unless it has a state or Play has
    // already asked for one.
    if (base.state < 0 && base.pending < 0 && !defs_.empty()) Enter(base, 0, 0);
    prepared_ = true;
}

std::vector<std::pair<std::string_view, const AnimationClip*>> Animator::StateClips() {
    if (!parsed_ || !states.get().SameList(parsedFrom_)) Prepare();
    std::vector<std::pair<std::string_view, const AnimationClip*>> clips;
    clips.reserve(defs_.size());
    // The names and clip pointers refer into defs_ and hold only until the list is parsed again.
    for (const StateDef& def : defs_) clips.emplace_back(def.name, def.clip.get());
    return clips;
}

void Animator::ParseStates() {
    parsed_ = true;
    parsedFrom_ = states;
    defs_.clear();
    // Targets are names until every state is known.
    std::vector<std::vector<std::string>> targets;
    for (const std::string& entry : states.get()) {
        const std::string_view text = entry;
        const size_t equals = text.find('=');
        // A bad entry is skipped before either vector grows, so defs_ and targets stay in step by
        // index.
        if (equals == std::string_view::npos || Trim(text.substr(0, equals)).empty()) {
            Log::Write("Animator on ", gameObject().name(), ": bad state \"", entry, "\"");
            continue;
        }
        StateDef def;
        def.name = std::string(Trim(text.substr(0, equals)));
        def.nameHash = StringToHash(def.name);
        // clip[@speed][>Next] then ?[!]param>State conditions
        std::vector<std::string_view> parts;
        const std::string_view rest = text.substr(equals + 1);
        for (size_t from = 0;;) {
            const size_t question = rest.find('?', from);
            parts.push_back(rest.substr(from, question == std::string_view::npos ? question : question - from));
            if (question == std::string_view::npos) break;
            from = question + 1;
        }
        std::string_view main = parts.front();
        std::vector<std::string> names;
        const size_t arrow = main.find('>');
        names.emplace_back(arrow == std::string_view::npos ? "" : Trim(main.substr(arrow + 1)));
        main = main.substr(0, arrow);
        // The last @ counts: "a@b@2" is clip a@b at speed 2. Text that does not parse as a speed
        // is cut off all the same, and the state keeps its default speed.
        if (const size_t at = main.rfind('@'); at != std::string_view::npos) {
            if (auto value = ParseSpeed(main.substr(at + 1))) {
                def.speed = *value;
            } else {
                Log::Write("Animator on ", gameObject().name(), ": bad speed in \"", entry, "\"");
            }
            main = main.substr(0, at);
        }
        def.clip = AnimationClip::Load(Trim(main));
        if (!def.clip) def.clip = AnimationClip::Empty();
        def.still = def.clip->bindings.empty() && def.clip->events.empty();
        for (size_t i = 1; i < parts.size(); ++i) {
            std::string_view condition = Trim(parts[i]);
            Condition parsed;
            if (!condition.empty() && condition.front() == '!') {
                parsed.value = false;
                condition.remove_prefix(1);
            }
            const size_t to = condition.find('>');
            if (to == std::string_view::npos || Trim(condition.substr(0, to)).empty()) {
                Log::Write("Animator on ", gameObject().name(), ": bad condition in \"", entry, "\"");
                // No name is added either, so names[c + 1] still belongs to condition c.
                continue;
            }
            parsed.parameter = std::string(Trim(condition.substr(0, to)));
            def.conditions.push_back(std::move(parsed));
            names.emplace_back(Trim(condition.substr(to + 1)));
        }
        defs_.push_back(std::move(def));
        targets.push_back(std::move(names));
    }
    auto resolve = [&](const StateDef& def, const std::string& name) {
        const int found = FindState(name);
        if (found < 0)
            Log::Write("Animator on ", gameObject().name(), ": state ", def.name, " leads to unknown state ", name);
        return found;
    };
    for (size_t i = 0; i < defs_.size(); ++i) {
        if (!targets[i][0].empty()) defs_[i].next = resolve(defs_[i], targets[i][0]);
        for (size_t c = 0; c < defs_[i].conditions.size(); ++c)
            defs_[i].conditions[c].target = resolve(defs_[i], targets[i][c + 1]);
        // Done once all targets are set, as dropping a condition shifts the rest against their
        // names. One that leads nowhere must go: StepLayer stops at the first match, so it would
        // hide the conditions after it.
        std::erase_if(defs_[i].conditions, [](const Condition& c) { return c.target < 0; });
        // A state first entered long after the set-up finds its targets without allocating.
        defs_[i].targets.Reserve(*defs_[i].clip);
    }
}

// With duplicate names the first in the list wins; an unknown name gives -1.
int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(Layer& layer, int state, float normalizedTime) {
    const StateDef& def = defs_[static_cast<size_t>(state)];
    const AnimationClip& clip = *def.clip;
    layer.state = state;
    layer.stateSpeed = def.speed;
    // With nothing to pose or send and no way out, only Play or a new list can end this state, so
    // its steps need only count time.
    layer.quiet = def.still && def.next < 0 && def.conditions.empty();
    // A normalized time of 1.5 on a clip of 2 seconds gives 3 seconds elapsed; PhaseAt turns that
    // into a play position. Negative times start at zero.
    layer.elapsed = std::max(normalizedTime, 0.0f) * clip.length;
    layer.phase = clip.PhaseAt(layer.elapsed);
    layer.fresh = true;
    layer.heldForward = layer.heldBackward = false;
    layer.pose.Forget();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Prepare();
    const int found = FindState(state);
    if (found < 0 || layer < 0) {
        Log::Write("Animator on ", gameObject().name(), " has no state ", state, " on layer ", layer);
        return;
    }
    World::Current().Wake(*this);
    rest_ = Rest::None;
    if (static_cast<size_t>(layer) >= layers_.size()) layers_.resize(static_cast<size_t>(layer) + 1);
    // The layer keeps its present state until the next step, and a second Play before then
    // replaces this one.
    layers_[static_cast<size_t>(layer)].pending = found;
    layers_[static_cast<size_t>(layer)].pendingNormalized = normalizedTime;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    CatchUp();
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return {};
    const Layer& current = layers_[static_cast<size_t>(layer)];
    if (current.state < 0) return {};
    const StateDef& def = defs_[static_cast<size_t>(current.state)];
    const float length = def.clip->length;
    // Elapsed time is not wrapped: 3 seconds into a looping clip of 2 seconds reads as 1.5.
    return {def.nameHash, length > 0 ? current.elapsed / length : 1.0f, length};
}

void Animator::SetBool(std::string_view name, bool value) {
    // Held layers skip their conditions, so the flags are dropped to make the next tick a full
    // step that tests them. Quiet layers have no conditions and can rest on.
    for (Layer& layer : layers_) layer.heldForward = layer.heldBackward = false;
    for (auto& [known, set] : bools_)
        if (known == name) {
            set = value;
            return;
        }
    bools_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [known, set] : bools_)
        if (known == name) return set;
    // A parameter never set reads as false, so a condition with '!' on it matches from the start.
    return false;
}

void Animator::StepLayer(Layer& layer, float deltaTime, std::vector<AnimationEvent>& passed) {
    if (layer.pending >= 0) {
        // The time of this step is not added: the new state is first shown where it was entered
        // and moves from the next step on.
        Enter(layer, layer.pending, layer.pendingNormalized);
        layer.pending = -1;
    } else if (layer.quiet) {
        CountQuietTime(layer, deltaTime);
        return;
    } else if (const float delta = LayerDelta(layer, deltaTime); Holds(layer, delta)) {
        // What a full step would do here: the play position, the events and the state stay.
        layer.elapsed = std::max(layer.elapsed + delta, 0.0f);
        // If something else has changed the pose, the sampling at the end writes it again.
        if (layer.pose.Settled(gameObject())) return;
    } else if (layer.state >= 0) {
        StateDef& def = defs_[static_cast<size_t>(layer.state)];
        // A still clip's play position shows nowhere: only the time counts.
        if (!def.still) {
            // The short way does not look at an event standing exactly at the start, so a fresh
            // layer goes through Move, as does a step that passes an event or wraps.
            const std::optional<float> moved =
                layer.fresh ? std::nullopt : def.clip->MovedPastNoEvent(layer.phase, delta);
            layer.phase = moved ? *moved : def.clip->Move(layer.phase, delta, layer.fresh, passed).phase;
        }
        layer.fresh = false;
        layer.elapsed = std::max(layer.elapsed + delta, 0.0f);
        int to = -1;
        // Conditions are tested on each full step, without waiting for the clip to end; the first
        // match in list order wins, and also goes before next.
        for (const Condition& condition : def.conditions)
            if (GetBool(condition.parameter) == condition.value) {
                to = condition.target;
                break;
            }
        // Compares elapsed time, not the play position, so a looping clip moves on after one
        // length too. With length 1, elapsed 0.95 and a delta of 0.1 the sum is 1.05: the next
        // state starts at 0 and the extra 0.05 is dropped.
        if (to < 0 && def.next >= 0 && layer.elapsed >= def.clip->length) to = def.next;
        if (to >= 0) {
            // The state being left writes its last pose first, so whatever the new clip does not
            // drive stays there. The new state's pose then goes on top below.
            if (!def.still) def.clip->Sample(gameObject(), def.clip->PoseTime(layer.phase), 1, def.targets);
            Enter(layer, to, 0);
        } else {
            Hold(layer, def);
        }
    } else {
        return;
    }
    StateDef& shown = defs_[static_cast<size_t>(layer.state)];
    if (shown.still) return;
    const float time = shown.clip->PoseTime(layer.phase);
    // A held pose is sampled through layer.pose, which later steps ask whether it is still
    // settled.
    if (layer.heldForward || layer.heldBackward)
        layer.pose.Sample(*shown.clip, gameObject(), time, shown.targets);
    else
        shown.clip->Sample(gameObject(), time, 1, shown.targets);
}

// A pose at the end is held only against forward steps and one at the start only against backward
// ones; a step of zero is held by either. A delta that is NaN is never held.
bool Animator::Holds(const Layer& layer, float delta) {
    if (delta > 0) return layer.heldForward;
    if (delta < 0) return layer.heldBackward;
    return delta == 0 && (layer.heldForward || layer.heldBackward);
}

// Conditions do not prevent holding, as SetBool drops the flags. A next state does, because
// elapsed must be compared on each step.
void Animator::Hold(Layer& layer, const StateDef& def) {
    const AnimationClip& clip = *def.clip;
    layer.heldForward = layer.heldBackward = false;
    // A state that moves on by itself, or whose clip poses nothing (its time alone counts), is not held.
    if (def.next >= 0 || def.still) return;
    if (clip.length <= 0) {
        layer.heldForward = layer.heldBackward = layer.phase == 0;
    } else if (clip.wrapMode == WrapMode::Once || clip.wrapMode == WrapMode::ClampForever) {
        // A Once clip of 2 seconds at position 2 is held forwards but not backwards, so a speed
        // turned negative sets it moving again. Loop and PingPong are not held while they have a
        // length, as their position keeps changing.
        layer.heldForward = layer.phase >= clip.length;
        layer.heldBackward = layer.phase <= 0;
    }
}

void Animator::Tick(float deltaTime) {
    // Many animators hold the last pose of a clip that has ended on their one layer: only their
    // time counts while the pose stays as sampled. Every other tick is a tail call.
    if (rest_ == Rest::Held) {
        Layer& layer = layers_.front();
        const float delta = LayerDelta(layer, deltaTime);
        // If either test fails, control falls through to the full Step below, with elapsed not yet
        // touched.
        if (Holds(layer, delta) && layer.pose.SettledButTints(gameObject())) {
            if (layer.pose.ComparesTints()) {
                HoldTinted(deltaTime);
                return;
            }
            layer.elapsed = std::max(layer.elapsed + delta, 0.0f);
            return;
        }
    } else if (rest_ == Rest::HeldLayers) {
        StepHeld(deltaTime);
        return;
    }
    Step(deltaTime);
}

void Animator::CountMissedTicks(float deltaTime, uint64_t count) {
    if (count == 0) return;
    // The missed ticks had one frame time and one speed (a change of either hands them over
    // first): each layer counts the same step again and again.
    for (Layer& layer : layers_) {
        layer.fresh = false;
        const float delta = LayerDelta(layer, deltaTime);
        float elapsed = layer.elapsed;
        // The steps are added one by one because count * delta would round differently from the
        // ticks it stands for.
        if (delta >= 0 && elapsed >= 0) {
            // A sum of steps that are not negative never falls below zero: only the sums count.
            for (uint64_t tick = 0; tick < count; ++tick) elapsed += delta;
        } else {
            // Running backwards, the floor applies at each step, as in CountQuietTime.
            for (uint64_t tick = 0; tick < count; ++tick) elapsed = std::max(elapsed + delta, 0.0f);
        }
        layer.elapsed = elapsed;
    }
}

void Animator::CatchUp() const {
    // Counting what the missed ticks counted changes nothing that this animator shows.
    World::Current().CatchUp(const_cast<Animator&>(*this));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

void Animator::Step(float deltaTime) {
    if (!prepared_) Prepare();
    passed_.clear();
    bool quiet = true;
    bool held = true;
    for (Layer& layer : layers_) {
        StepLayer(layer, deltaTime, passed_);
        quiet &= layer.quiet;
        held &= layer.quiet || layer.heldForward || layer.heldBackward;
    }
    // Sent only after the loop: a method called here may Play on a new layer, and resizing layers_
    // would leave the loop's references dangling.
    if (!passed_.empty()) {
        AnimationClip::Send(gameObject(), passed_);
        // An event may have played a state: its layer is pending (a step leaves none).
        if (std::any_of(layers_.begin(), layers_.end(), [](const Layer& layer) { return layer.pending >= 0; }))
            quiet = held = false;
    }
    // Tested before held, since a set of layers that are all quiet also counts as held.
    if (quiet) {
        // Most animators wait in a still state (a hidden screen, an idle face).
        rest_ = Rest::Quiet;
        World::Current().RestCountingTime(*this);
    } else if (held) {
        // A single layer that is not quiet is held.
        rest_ = layers_.size() == 1 ? Rest::Held : Rest::HeldLayers;
    } else {
        rest_ = Rest::None;
    }
}

void Animator::HoldTinted(float deltaTime) {
    Layer& layer = layers_.front();
    // Tick has already found the rest of the pose settled. If a tint has changed, Step does the
    // whole work, including the time, so nothing may be added to elapsed before it.
    if (!layer.pose.TintsAsNoted()) {
        Step(deltaTime);
        return;
    }
    layer.elapsed = std::max(layer.elapsed + LayerDelta(layer, deltaTime), 0.0f);
}

void Animator::StepHeld(float deltaTime) {
    // All layers are checked before one is changed; otherwise falling back to Step would count the
    // time twice for those already moved.
    for (const Layer& layer : layers_)
        if (!layer.quiet && !(Holds(layer, LayerDelta(layer, deltaTime)) && layer.pose.Settled(gameObject()))) {
            Step(deltaTime);
            return;
        }
    for (Layer& layer : layers_) {
        if (layer.quiet)
            CountQuietTime(layer, deltaTime);
        else
            layer.elapsed = std::max(layer.elapsed + LayerDelta(layer, deltaTime), 0.0f);
    }
}

void Animator::CountQuietTime(Layer& layer, float deltaTime) const {
    // Read from the layer alone: the state's own entry stays out of the cache.
    layer.fresh = false;
    // This time is still reported by GetCurrentAnimatorStateInfo, so it must count though the
    // layer shows nothing.
    layer.elapsed = std::max(layer.elapsed + LayerDelta(layer, deltaTime), 0.0f);
}

}  // namespace engine
