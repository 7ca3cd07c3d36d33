#pragma once

#include <bit>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AnimationState.h"
#include "engine/BlockAllocator.h"
#include "engine/ClipNames.h"
#include "engine/Component.h"
#include "engine/World.h"

namespace engine {

// Clips played by name on the object and its children, advanced in the animation phase of the
// frame. Play does not rewind a clip that is playing, or one whose time was set while stopped;
// a Once clip that ends stops, leaves its last pose and rewinds to its start. While nothing plays
// or is queued it rests out of the animation phase.
class Animation final : public Component, public Ticking {
    GEMFALL_COMPONENT(Animation)
public:
    static void Describe(TypeBuilder<Animation>& type);

    ClipNames clips;   // loaded from assets/clips
    std::string clip;  // the default clip
    bool playAutomatically = true;

    void Preload() override;
    void SetUp() override;
    void Tick(float deltaTime) override;

    // Plays the default clip.
    bool Play();
    // Plays the clip and stops the others of its layer; false when there is no such clip.
    bool Play(std::string_view name);
    // Starts the clip from its start once nothing else plays; the state, to set its speed.
    AnimationState* PlayQueued(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip, loaded on first use; nullptr (logged) when there is no such clip.
    AnimationState* State(std::string_view name);
    // The same, but a detached stand-in when there is no such clip, so that writes do no harm.
    AnimationState& operator[](std::string_view name);

private:
    // A state for a loaded clip, in the room made at SetUp while there is some.
    AnimationState& AddState(const std::shared_ptr<const AnimationClip>& loaded);
    AnimationState* Find(std::string_view name);
    const AnimationState* Find(std::string_view name) const;
    void StartQueued();
    void RestIfIdle();
    // The tick of an animation with more than one state that may play, or with later states.
    [[gnu::noinline]] void TickEveryState(float deltaTime);
    // Every state, in the order first used.
    template <typename Self, typename F>
    static void ForEachState(Self& self, F&& f) {
        for (auto& state : self.states_) f(state);
        for (auto& state : self.later_) f(state);
    }
    // Every state that may be playing, in the order first used: those of the list whose bit is set,
    // then every later one.
    template <typename F>
    void ForEachMayPlay(F&& f) {
        if (states_.size() > kMostFlagged) {
            for (AnimationState& state : states_) f(state, uint64_t{0});
        } else {
            for (uint64_t flags = mayPlay_; flags != 0; flags &= flags - 1) {
                const auto index = static_cast<size_t>(std::countr_zero(flags));
                f(states_[index], uint64_t{1} << index);
            }
        }
        for (AnimationState& state : later_) f(state, uint64_t{0});
    }
    // The first state, in the order first used, that matches; nullptr when none does.
    template <typename Self, typename Match>
    static auto FirstState(Self& self, Match&& match) -> decltype(&self.states_.front()) {
        for (auto& state : self.states_)
            if (match(state)) return &state;
        for (auto& state : self.later_)
            if (match(state)) return &state;
        return nullptr;
    }

    // States keep their addresses: those of the listed clips are built at SetUp into room made
    // once (from the recycled blocks, as pieces come and go), any clip used later goes to a list.
    BlockVector<AnimationState> states_;
    std::list<AnimationState> later_;
    std::vector<std::string> queued_;
    ClipNames preloaded_;  // the list every clip of which has a state
    // A bit for each state of the list that Play has started and no tick since has found stopped,
    // by its place in the list; a longer list is scanned in full.
    static constexpr size_t kMostFlagged = 64;
    uint64_t mayPlay_ = 0;
    // Scratch lists of a tick, shared by every animation (ticks do not nest) so that ticks,
    // a new object's first ones too, do not allocate.
    inline static std::vector<AnimationEvent> passed_;
    inline static std::vector<AnimationState*> posed_, ended_;
    AnimationState missing_{nullptr};
};

}  // namespace engine
