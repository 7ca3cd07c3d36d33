/*
 * Drives particle systems through whole frames with Step and reads back their particles, counts
 * and playing state. Particles enter by a direct Emit, by a burst when Play starts, or at the
 * emission rate while playing, and they leave when their lifetime is over. A frame lasts 1/60 s,
 * so the expected values follow from counting ticks: the helper's lifetime of 0.5 s is 30 of them.
 * Settings are plain fields that tests change before emitting or between ticks.
 */
#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Particles : public EngineFixture {
protected:
    // Gives a system on an object of its own, set to the short lifetime; the other fields keep
    // their defaults. A parent makes it a child system, for the tests where Play and Stop reach
    // down.
    ParticleSystem* System(const char* name = "sparks", GameObject* parent = nullptr) {
        auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        system->startLifetime = 0.5f;
        return system;
    }
};

TEST_F(Particles, EmittedParticlesDieAfterTheirLifetime) {
    ParticleSystem* system = System();
    system->Emit(7);
    EXPECT_EQ(system->particleCount(), 7);
    // Emit adds particles to a system that is not playing, and does not start it.
    EXPECT_FALSE(system->isPlaying());
    Step(29);
    EXPECT_EQ(system->particleCount(), 7);
    system->Emit(2);
    // The first seven are now 31 ticks old and gone, while the later two are 2 ticks old.
    Step(2);
    EXPECT_EQ(system->particleCount(), 2);
    Step(30);
    EXPECT_EQ(system->particleCount(), 0);
    system->maxParticles = 3;
    // The system is empty at this point, so of the ten asked for just three fit under the limit.
    system->Emit(10);
    EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(Particles, ParticlesLeaveAlongTheRotatedUpDirectionAndFade) {
    ParticleSystem* system = System();
    system->transform().SetPosition({1, 2, 0});
    system->transform().SetEulerAngles({0, 0, -90});  // up turned to +x
    // With no spread the direction is exact, so the position can be worked out.
    system->spreadAngle = 0;
    system->startSpeed = 6;
    system->startColor = {1, 0, 0, 1};
    system->Emit(1);
    // 15 ticks are 0.25 s: at speed 6 the particle goes 1.5 to the right, to x = 2.5. That is half
    // its lifetime, so half its alpha is left.
    Step(15);
    const Particle& particle = system->particles().front();
    EXPECT_NEAR(particle.position.x, 1 + 6 * 0.25f, 1e-4);
    EXPECT_NEAR(particle.position.y, 2, 1e-4);
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(particle.color.r, 1);
}

// A particle's alpha is the one its last tick faded it to, from the start alpha of that tick,
// however the fading is switched or its start alpha changed between ticks, and whether or not it
// was read meanwhile.
TEST_F(Particles, AParticleShowsTheFadeOfItsLastTick) {
    struct Case {
        const char* what;
        bool fadeLater;
        float alphaLater;
        bool readBetween;
        float expected;  // after 15 ticks fading from 1, then the change, then 5 more ticks
    };
    // Lifetime 1 s: 15 ticks leave 0.75 of it, 20 ticks two thirds.
    const float fifteen = 1 - 15.0f / 60, twenty = 1 - 20.0f / 60;
    // With fading on, the later alpha counts for the whole fade: 0.5 * 2/3 gives 1/3. With it off,
    // the particle holds the 0.75 of tick 15, even when the start alpha has changed since.
    const Case cases[] = {
        {"fading on", true, 1, false, twenty},
        {"fading on, read between", true, 1, true, twenty},
        {"fading switched off", false, 1, false, fifteen},
        {"fading switched off, read between", false, 1, true, fifteen},
        {"fading from another alpha", true, 0.5f, false, 0.5f * twenty},
        {"switched off with another alpha", false, 0.5f, false, fifteen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with a fresh engine, so no system from the case before is stepped
        // along.
        ResetEngine();
        ParticleSystem* system = System();
        system->startLifetime = 1;
        system->Emit(1);
        Step(15);
        if (c.readBetween) {
            // This read is part of the case: looking at the color must not alter what later ticks
            // make of it.
            EXPECT_NEAR(system->particles().front().color.a, fifteen, 1e-5);
        }
        system->fadeOut = c.fadeLater;
        system->startColor.a = c.alphaLater;
        Step(5);
        ASSERT_EQ(system->particleCount(), 1);
        EXPECT_NEAR(system->particles().front().color.a, c.expected, 1e-5);
        system->Emit(1);
        EXPECT_FLOAT_EQ(system->particles().back().color.a, c.alphaLater) << "a new particle is not faded yet";
    }
}

TEST_F(Particles, PlayEmitsAtItsRateForItsDurationThenStops) {
    ParticleSystem* system = System();
    system->loop = false;
    system->duration = 1;
    system->emissionRate = 30;
    system->burst = 5;
    // Longer than the 90 ticks of the first two checks, so the counts there show emission alone.
    system->startLifetime = 2;
    system->Play();
    EXPECT_TRUE(system->isPlaying());
    // The burst is there at once, before any tick.
    EXPECT_EQ(system->particleCount(), 5);
    Step(60);
    // The burst of 5 and 30 a second for one second make 35; the margin of one allows for a
    // particle due just at the end.
    EXPECT_NEAR(system->particleCount(), 35, 1);
    Step(30);
    EXPECT_NEAR(system->particleCount(), 35, 1);  // emission over, none died yet
    EXPECT_TRUE(system->isPlaying());
    // After 190 ticks even a particle made at the end of the first second is past its 2 s, and
    // only then does the system stop playing.
    Step(100);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(Particles, PlayAndStopReachChildSystemsAndStopLetsParticlesRunOut) {
    ParticleSystem* beam = System("beam");
    ParticleSystem* upper = System("upper", &beam->gameObject());
    upper->burst = 4;
    beam->burst = 2;
    beam->Play();
    EXPECT_TRUE(upper->isPlaying());
    EXPECT_EQ(upper->particleCount(), 4);
    EXPECT_EQ(beam->particleCount(), 2);
    beam->Stop();
    EXPECT_FALSE(upper->isPlaying());
    // Ten ticks are well within the 30 of a lifetime, so a change in the count could come only
    // from new particles.
    Step(10);
    EXPECT_EQ(upper->particleCount(), 4);  // no new ones, the old ones live on
    // Passing false starts this system alone and leaves its child stopped.
    beam->Play(false);
    EXPECT_FALSE(upper->isPlaying());
    EXPECT_TRUE(beam->isPlaying());
}

TEST_F(Particles, SameSeedSameParticles) {
    auto run = [this] {
        // Reset and seed both belong to the run, so the two runs start from the same state.
        ResetEngine();
        Random::InitState(42);
        ParticleSystem* system = System();
        system->radius = 0.5f;
        system->spreadAngle = 90;
        system->Emit(5);
        Step(3);
        std::vector<float> xs;
        for (const Particle& p : system->particles()) xs.push_back(p.position.x);
        return xs;
    };
    const std::vector<float> first = run();
    // Compared exactly, without a margin: the same seed must give the very same floats.
    EXPECT_EQ(first, run());
    // Shows that radius and spread really drew random values; if all particles were alike, equal
    // runs would prove little.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(Particles, SceneFieldsAndPlayOnAwake) {
    SceneLoader::BuildFromText(R"(<scene><object name="coins">
        <ParticleSystem playOnAwake="true" loop="false" burst="3" startSpeed="2" startColor="1 1 0 1"
                        startLifetime="0.25" emissionRate="0" sprite="coin"/></object></scene>)",
                               "test");
    auto* system = GameObject::Find("coins")->GetComponent<ParticleSystem>();
    // No Step has run since the build, so playOnAwake has started the system and its burst by the
    // time BuildFromText returns. The emission rate is 0, so the three particles are the burst.
    EXPECT_TRUE(system->isPlaying());
    EXPECT_EQ(system->particleCount(), 3);
    EXPECT_EQ(system->sprite, "coin");
    EXPECT_FLOAT_EQ(system->particles().front().color.b, 0);
}

}  // namespace
