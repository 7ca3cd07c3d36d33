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

void Animation::Preload() {
    if (clips.SameList(preloaded_)) return;
    const bool fresh = states_.empty() && later_.empty();
    if (fresh) {
        states_.reserve(clips.size());
        // Another animation with the same list has made its states: copies of them, no lookups by
        // name. The shared list of a tick had room made for their events then, and never shrinks.
        if (const ClipNames::States* loaded = clips.LoadedStates(AnimationClip::LoadGeneration())) {
            states_.assign(loaded->begin(), loaded->end());
            preloaded_ = clips;
            return;
        }
    }
    for (const std::string& name : clips) State(name);
    // Every name gave a state of its own (none missing, none twice): the list can be shared.
    if (!fresh || states_.size() != clips.size()) return;
    preloaded_ = clips;
    clips.KeepLoadedStates(AnimationClip::LoadGeneration(), ClipNames::States(states_.begin(), states_.end()));
}

void Animation::SetUp() {
    World::Current().AddTicking(TickPhase::Animation, *this);
    Preload();
    if (playAutomatically && !clip.empty()) Play(clip);
}

AnimationState* Animation::Find(std::string_view name) {
    return FirstState(*this, [&](const AnimationState& state) { return state.name() == name; });
}

const AnimationState* Animation::Find(std::string_view name) const { return const_cast<Animation*>(this)->Find(name); }

AnimationState* Animation::State(std::string_view name) {
    if (AnimationState* found = Find(name)) return found;
    std::shared_ptr<const AnimationClip> loaded = AnimationClip::Load(name);
    if (!loaded) {
        Log::Write("Animation on ", gameObject().name(), " has no clip ", name);
        return nullptr;
    }
    return &AddState(loaded);
}

AnimationState& Animation::AddState(const std::shared_ptr<const AnimationClip>& loaded) {
    // Room in the shared list for every event of a clip (a ping-pong one passes each twice), so that a tick passing
    // them does not grow it.
    if (passed_.capacity() < 2 * loaded->events.size()) passed_.reserve(2 * loaded->events.size());
    if (states_.size() < states_.capacity()) return states_.emplace_back(loaded);
    return later_.emplace_back(loaded);
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* found = State(name)) return *found;
    return missing_;
}

bool Animation::Play() { return !clip.empty() && Play(clip); }

bool Animation::Play(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return false;
    ForEachState(*this, [&](AnimationState& other) {
        if (&other != state && other.layer == state->layer && other.enabled()) other.Rewind();
    });
    state->SetEnabled(true);
    if (const AnimationState* first = states_.data();
        !std::less<>{}(state, first) && std::less<>{}(state, first + states_.size()) && states_.size() <= kMostFlagged)
        mayPlay_ |= uint64_t{1} << (state - first);
    World::Current().Wake(*this);
    return true;
}

AnimationState* Animation::PlayQueued(std::string_view name) {
    AnimationState* state = State(name);
    if (!state) return nullptr;
    queued_.emplace_back(name);
    World::Current().Wake(*this);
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
    ForEachState(*this, [](AnimationState& state) { state.Rewind(); });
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
    return FirstState(*this, [](const AnimationState& state) { return state.enabled(); }) != nullptr;
}

void Animation::RestIfIdle() {
    if (queued_.empty() && !isPlaying()) World::Current().Rest(*this);
}

void Animation::Tick(float deltaTime) {
    // Most animations play one clip at a time: one bit set, no later state.
    if (mayPlay_ == 0 || (mayPlay_ & (mayPlay_ - 1)) != 0 || !later_.empty() || states_.size() > kMostFlagged) {
        TickEveryState(deltaTime);
        return;
    }
    AnimationState& state = states_[static_cast<size_t>(std::countr_zero(mayPlay_))];
    if (!state.enabled()) {
        mayPlay_ = 0;
        StartQueued();
        RestIfIdle();
        return;
    }
    passed_.clear();
    const bool ended = state.Advance(deltaTime, passed_);
    state.Sample(gameObject());
    if (ended) state.Rewind();  // the last pose stays
    const bool sends = !passed_.empty();
    if (sends) AnimationClip::Send(gameObject(), passed_);
    // Only this state may have been playing: with no message sent, it still plays unless it ended.
    if (sends ? !isPlaying() : ended) {
        StartQueued();
        RestIfIdle();
    }
}

void Animation::TickEveryState(float deltaTime) {
    passed_.clear();
    posed_.clear();
    ended_.clear();
    ForEachMayPlay([&](AnimationState& state, uint64_t flag) {
        if (!state.enabled()) {
            mayPlay_ &= ~flag;
            return;
        }
        posed_.push_back(&state);
        if (state.Advance(deltaTime, passed_)) ended_.push_back(&state);
    });
    if (posed_.empty()) {
        // Nothing to advance, pose or send: only a queued clip may start.
        StartQueued();
        RestIfIdle();
        return;
    }
    // Lower layers first, in clip order within a layer (a stable insertion sort: a few states, no buffer).
    for (size_t i = 1; i < posed_.size(); ++i)
        for (size_t j = i; j > 0 && posed_[j]->layer < posed_[j - 1]->layer; --j) std::swap(posed_[j], posed_[j - 1]);
    for (AnimationState* state : posed_) state->Sample(gameObject());
    for (AnimationState* state : ended_) state->Rewind();  // the last pose stays
    // Only what a message runs may play or stop a clip here: with none sent, the clips that did
    // not end still play.
    const bool sends = !passed_.empty();
    if (sends) AnimationClip::Send(gameObject(), passed_);
    if (sends ? !isPlaying() : posed_.size() == ended_.size()) {
        StartQueued();
        RestIfIdle();
    }
}

}  // namespace engine
