#pragma once

#include <cstdint>

namespace engine {

class Component;

// Work of the later frame phases: animation, then particles.
enum class TickPhase { Animation, Particles };

// A component advanced in one of the later phases of the frame while it is active and enabled.
// One that has nothing to do may rest (World::Rest) until something gives it work again
// (World::Wake).
class Ticking {
public:
    Ticking() = default;
    Ticking(const Ticking&) {}                            // a copy is registered afresh
    Ticking& operator=(const Ticking&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment): copies nothing
    virtual ~Ticking() = default;
    virtual void Tick(float deltaTime) = 0;
    // What `count` ticks of deltaTime would have done to one resting with its time counted
    // (World::RestCountingTime): they only count its time.
    virtual void CountMissedTicks(float deltaTime, uint64_t count) {
        static_cast<void>(deltaTime);
        static_cast<void>(count);
    }

private:
    friend class World;
    Component* tickOwner_ = nullptr;
    uint64_t tickSequence_ = 0;  // 0 until registered
    TickPhase phase_ = TickPhase::Animation;
    bool resting_ = false;
    bool countsTime_ = false;  // its rest counts the ticks it misses
    bool counting_ = false;    // counting them now: resting, active and enabled
    uint64_t countedTo_ = 0;   // the runs of its phase its missed ticks are counted up to
};

}  // namespace engine
