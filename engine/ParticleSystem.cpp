/*
 * Emits particles in bursts and at a steady rate, and ages them on each tick. Play and Emit wake
 * the system in the world; Tick moves the living particles, adds the ones due and puts the system
 * to rest once it neither emits nor holds any. Fading is put off: Tick notes how many particles
 * from the front are to be faded and from which alpha, and particles() works out the values when
 * read.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace engine {

GEMFALL_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("fadeOut", &ParticleSystem::fadeOut)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burst", &ParticleSystem::burst)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("sortingOrder", &ParticleSystem::sortingOrder);
}

void ParticleSystem::SetUp() {
    World::Current().AddTicking(TickPhase::Particles, *this);
    ReserveForAPlay();
    if (playOnAwake) Play(false);
}

void ParticleSystem::ReserveForAPlay() {
    // What a play keeps alive at once: its burst and a lifetime of emission, and at least one
    // particle for a system that only emits when told.
    const float emitted = emissionRate * std::min(startLifetime, loop ? startLifetime : duration);
    // A looping system with burst 10, rate 20 and lifetime 0.5 reserves 10 + 10 + 1 = 21. The sum
    // is made in 64 bits so that a large burst cannot overflow it before the clamp to
    // maxParticles.
    const auto alive = static_cast<int64_t>(burst) + static_cast<int64_t>(std::ceil(std::max(emitted, 0.0f))) + 1;
    particles_.Reserve(static_cast<size_t>(std::clamp<int64_t>(alive, 0, std::max(maxParticles, 0))));
}

template <typename Visit>
void ParticleSystem::ForEachWithChildren(bool withChildren, Visit&& visit) {
    if (withChildren)
        gameObject().ForEachInChildren<ParticleSystem>(false, visit);
    else
        visit(*this);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachWithChildren(withChildren, [](ParticleSystem& system) {
        // A system still emitting is left as it is, with no second burst. One that has stopped
        // starts again, even if old particles are still alive.
        if (system.emitting_) return;
        system.playing_ = system.emitting_ = true;
        // Emit wakes the system only when it adds particles, so without this one with no burst
        // could stay at rest and never reach its steady emission.
        World::Current().Wake(system);
        system.playTime_ = 0;
        system.emitDebt_ = 0;
        system.Emit(system.burst);
    });
}

void ParticleSystem::Stop(bool withChildren) {
    // Particles already out are kept and live on to their end.
    ForEachWithChildren(withChildren, [](ParticleSystem& system) { system.playing_ = system.emitting_ = false; });
}

void ParticleSystem::Clear() {
    particles_.Clear();
    // The count refers to the front of the buffer, so left over it would fade particles added
    // later.
    unfaded_ = 0;
}

const std::vector<Particle>& ParticleSystem::particles() const {
    // The same vector is refilled by each call, so a reference kept from an earlier call shows the
    // new contents.
    read_.clear();
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle particle = particles_[i];
        // Particles from unfaded_ onward were added after the last fade was noted and still show
        // their own alpha.
        if (i < unfaded_) particle.color.a = particles_.FadedAlpha(i, fadedFrom_);
        read_.push_back(particle);
    }
    return read_;
}

void ParticleSystem::Emit(int count) {
    // With maxParticles 50 and 45 alive, a request for 10 adds 5; the rest are dropped, not owed.
    count = std::min(count, maxParticles - particleCount());
    if (count <= 0) return;
    World::Current().Wake(*this);
    const Vector3 origin = transform().position();
    const float facing = transform().eulerAngles().z;
    for (int i = 0; i < count; ++i) {
        // The spread is the full angle: 60 means up to 30 degrees to either side of the facing.
        const float angle = (facing + Random::EffectRange(-spreadAngle, spreadAngle) * 0.5f) * Mathf::Deg2Rad;
        // Angle 0 points up and 90 degrees points left, matching a counterclockwise turn about z.
        const Vector3 direction(-std::sin(angle), std::cos(angle));
        Vector3 offset;
        if (radius > 0) {
            const float around = Random::EffectRange(0.0f, 360.0f) * Mathf::Deg2Rad;
            // The square root spreads particles evenly over the disc, whose area grows with the
            // square of the radius; without it they would crowd the middle. A value of 0.25 lands
            // at half the radius.
            offset = Vector3(std::cos(around), std::sin(around)) * (radius * std::sqrt(Random::EffectValue()));
        }
        particles_.Add({origin + offset, direction * startSpeed, startColor, startSize, 0, startLifetime});
    }
}

void ParticleSystem::Tick(float deltaTime) {
    // This tick fades every particle again, unless it does not fade or fades from another alpha.
    if (unfaded_ > 0 && !(fadeOut && std::bit_cast<uint32_t>(startColor.a) == std::bit_cast<uint32_t>(fadedFrom_))) {
        // Has to come before Advance, which changes the ages and may remove particles from the
        // front.
        particles_.WriteFades(unfaded_, fadedFrom_);
        unfaded_ = 0;
    }
    particles_.Advance(deltaTime, gravity * deltaTime);
    if (fadeOut) {
        // Noted before this tick's emission, so new particles keep their full alpha until the next
        // tick.
        unfaded_ = particles_.size();
        fadedFrom_ = startColor.a;
    }
    if (emitting_) {
        const float before = playTime_;
        playTime_ += deltaTime;
        float emitting = deltaTime;
        if (!loop && playTime_ >= duration) {
            // Only the part of the tick within the duration emits: with duration 1, 0.9 already
            // played and a tick of 0.25, that is 0.1.
            emitting = std::max(0.0f, duration - before);
            emitting_ = false;
        }
        // The fraction is carried over: rate 10 and ticks of 0.25 owe 2.5, so 2 are emitted, then
        // 3 on the next tick.
        emitDebt_ += emissionRate * emitting;
        const int due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        if (due > 0) Emit(due);
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        World::Current().Rest(*this);  // until played or emitting again
    }
}

}  // namespace engine
