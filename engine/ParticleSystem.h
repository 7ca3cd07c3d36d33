#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/InstanceList.h"
#include "engine/Math.h"
#include "engine/Particle.h"
#include "engine/ParticleBuffer.h"
#include "engine/World.h"

namespace engine {

// Emits particles from the object's position along its up direction (turned by its rotation
// about z, spread by `spreadAngle`), advanced in the particle phase of the frame. Random draws
// come from the effects' generator of engine::Random: a seeded run repeats exactly, and emitting
// never changes the game's own draws. Every live system is listed; the backend draws `particles()`.
class ParticleSystem final : public Component, public Ticking, public InstanceList<ParticleSystem> {
    GEMFALL_COMPONENT(ParticleSystem)
public:
    static void Describe(TypeBuilder<ParticleSystem>& type);

    float startSpeed = 5;     // world units per second
    float startLifetime = 1;  // seconds
    float startSize = 1;
    Color startColor = Color::white();
    bool fadeOut = true;      // alpha falls to 0 over the lifetime
    float emissionRate = 10;  // particles per second while playing
    int burst = 0;            // particles emitted when Play starts
    float duration = 5;       // seconds of emission per play
    bool loop = true;
    bool playOnAwake = false;
    float spreadAngle = 25;  // degrees, centred on the up direction
    float radius = 0;        // particles start within this distance of the object
    float gravity = 0;       // world units per second², downwards
    int maxParticles = 1000;
    std::string sprite;  // shape the backend draws; empty: a round dot
    int sortingOrder = 0;

    void SetUp() override;
    void Tick(float deltaTime) override;

    // Starts emitting (a system already playing carries on); child systems too unless told not to.
    void Play(bool withChildren = true);
    // Stops emitting; live particles run out their lifetime.
    void Stop(bool withChildren = true);
    // Emits count particles now, playing or not.
    void Emit(int count);
    void Clear();
    // Emitting, or a finished play whose particles are still alive.
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // The live particles, their fading worked out as the last tick left them; written afresh at
    // each call.
    const std::vector<Particle>& particles() const;

private:
    // Room for the particles a play keeps alive, so that emitting at a steady pace does not grow it.
    void ReserveForAPlay();
    template <typename Visit>
    void ForEachWithChildren(bool withChildren, Visit&& visit);

    // Fading is worked out only when the particles are read: the first `unfaded_` of them were
    // aged by the last tick, which faded them from the alpha `fadedFrom_`.
    ParticleBuffer particles_;
    size_t unfaded_ = 0;
    float fadedFrom_ = 1;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    mutable std::vector<Particle> read_;  // what particles() last returned
};

}  // namespace engine
