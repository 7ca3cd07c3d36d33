#include "engine/Animation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(Animation);

void Animation::Describe(TypeBuilder<Animation>& type) {
    type.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically);
}

void Animation::SetUp() {
    World::Current().AddTicking(TickPhase::Animation, *this);
    for (const std::string& name : clips) State(name);
    if (playAutomatically && !clip.empty()) Play(clip);
}

AnimationState* Animation::Find(std::string_view name) {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name() == name; });
    return it == states_.end() ? nullptr : &*it;
}

const AnimationState* Animation::Find(std::string_view name) const { return const_cast<Animation*>(this)->Find(name); }

AnimationState* Animation::State(std::string_view name) {
    if (AnimationState* found = Find(name)) return found;
    std::shared_ptr<const AnimationClip> loaded = AnimationClip::Load(name);
    if (!loaded) {
        Log::Write("Animation on ", gameObject().name(), " has no clip ", name);
        return nullptr;
    }
    return &states_.emplace_back(std::string(name), std::move(loaded));
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* found = State(name)) return *found;
    return missing_;
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return false;
    for (AnimationState& other : states_)
        if (&other != state && other.layer == state->layer && other.enabled()) other.Rewind();
    state->SetEnabled(true);
    return true;
}

AnimationState* Animation::PlayQueued(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return nullptr;
    queued_.emplace_back(name);
    if (!isPlaying()) StartQueued();
    return state;
}

void Animation::StartQueued() {
    if (queued_.empty()) return;
    AnimationState* state = Find(queued_.front());
    queued_.erase(queued_.begin());
    state->RewindToStart();
    Play(state->name());
}

void Animation::Stop() {
    queued_.clear();
    for (AnimationState& state : states_) state.Rewind();
}

void Animation::Stop(std::string_view name) {
    queued_.erase(std::remove(queued_.begin(), queued_.end(), name), queued_.end());
    if (AnimationState* state = Find(name)) state->Rewind();
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = Find(name);
    return state && state->enabled();
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled(); });
}

void Animation::Tick(float deltaTime) {
    if (!isPlaying()) {
        // Nothing to advance, pose or send: only a queued clip may start.
        StartQueued();
        return;
    }
    std::vector<AnimationEvent> passed;
    std::vector<AnimationState*> posed, ended;
    for (AnimationState& state : states_) {
        if (!state.enabled()) continue;
        posed.push_back(&state);
        if (state.Advance(deltaTime, passed)) ended.push_back(&state);
    }
    std::stable_sort(posed.begin(), posed.end(),
                     [](const AnimationState* a, const AnimationState* b) { return a->layer < b->layer; });
    for (const AnimationState* state : posed) state->Sample(gameObject());
    for (AnimationState* state : ended) state->Rewind();  // the last pose stays
    AnimationClip::Send(gameObject(), passed);
    if (!isPlaying()) StartQueued();
}

}  // namespace engine
