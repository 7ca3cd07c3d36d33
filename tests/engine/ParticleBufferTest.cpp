/*
 * Runs ParticleBuffer beside a plain vector of particles that is stepped one at a time, and
 * compares the two after every frame. Both get the same particles and the same steps, so the
 * vector serves as the model for which particles are left, in what order and with which values.
 * The cases mix lifetimes, starting ages and step lengths so that particles also run out in
 * another order than they were added.
 */
#include "engine/ParticleBuffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

using engine::Particle;
using engine::ParticleBuffer;

namespace {

// A stretch of frames: each adds `add` particles of that lifetime and age, then steps them.
struct Stretch {
    int frames;
    int add;
    float lifetime;
    // The age a particle starts with; 0.4 of a 0.5 s lifetime leaves it about six frames.
    float age;
    float deltaTime;
};

struct BufferCase {
    const char* what;
    std::vector<Stretch> stretches;
};

constexpr float kFrame = 1.0f / 60;
// Taken off the upward velocity once per step, whatever the step's length.
constexpr float kFall = 0.05f;
// A comparison with NaN is false, so age >= lifetime does not come true and the particle stays.
const float kNever = std::numeric_limits<float>::quiet_NaN();
// As a step length it makes every age infinite, which ends all particles with a finite lifetime at
// once.
const float kEndless = std::numeric_limits<float>::infinity();

// The particles as moved one at a time, the plain way.
void StepOneByOne(std::vector<Particle>& particles, float deltaTime) {
    for (Particle& particle : particles) {
        particle.age += deltaTime;
        // The velocity changes before the position uses it; the other order would give different
        // positions from the first step on.
        particle.velocity.y -= kFall;
        particle.position += particle.velocity * deltaTime;
    }
    // The age is tested after the step, and erase_if keeps the order of those left, which the
    // comparison needs.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

// Compares bits because == would call a NaN lifetime unequal to itself and would take 0 and -0 as
// the same.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

void ExpectSameParticles(const ParticleBuffer& buffer, const std::vector<Particle>& expected) {
    // Comes first, since the loop below indexes the buffer up to the expected size.
    ASSERT_EQ(buffer.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Particle got = buffer[i];
        const Particle& want = expected[i];
        const float gotFields[] = {got.position.x, got.position.y, got.position.z, got.velocity.x, got.velocity.y,
                                   got.velocity.z, got.color.r,    got.color.g,    got.color.b,    got.color.a,
                                   got.size,       got.age,        got.lifetime};
        const float wantFields[] = {want.position.x, want.position.y, want.position.z, want.velocity.x, want.velocity.y,
                                    want.velocity.z, want.color.r,    want.color.g,    want.color.b,    want.color.a,
                                    want.size,       want.age,        want.lifetime};
        for (size_t field = 0; field < std::size(wantFields); ++field)
            ASSERT_TRUE(SameBits(gotFields[field], wantFields[field])) << "particle " << i << " field " << field;
    }
}

// Whatever order particles run out in, the buffer holds exactly what moving them one by one
// leaves, bit for bit and in the same order.
TEST(ParticleBufferTest, StepsAndDropsParticlesAsMovingThemOneByOne) {
    const BufferCase cases[] = {
        {"a steady stream", {{120, 1, 0.25f, 0, kFrame}}},
        {"bursts",
         {{12, 7, 0.3f, 0, kFrame}, {30, 0, 0.3f, 0, kFrame}, {3, 9, 0.1f, 0, kFrame}, {20, 0, 1, 0, kFrame}}},
        {"later ones live shorter", {{5, 3, 1, 0, kFrame}, {5, 2, 0.05f, 0, kFrame}, {70, 1, 0.5f, 0, kFrame}}},
        {"a later one is older", {{4, 2, 0.5f, 0, kFrame}, {1, 1, 0.5f, 0.4f, kFrame}, {40, 1, 0.5f, 0, kFrame}}},
        {"one ahead never runs out", {{1, 1, kNever, 0, kFrame}, {60, 1, 0.2f, 0, kFrame}}},
        {"an endless step, then more", {{6, 3, 0.5f, 0, kFrame}, {1, 0, 0.5f, 0, kEndless}, {40, 2, 0.3f, 0, kFrame}}},
    };
    for (const BufferCase& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleBuffer buffer;
        std::vector<Particle> expected;
        // Runs on through all stretches of a case, so each particle gets its own values and a
        // swapped pair shows.
        int made = 0;
        for (const Stretch& stretch : c.stretches) {
            for (int frame = 0; frame < stretch.frames; ++frame) {
                for (int i = 0; i < stretch.add; ++i, ++made) {
                    const float n = static_cast<float>(made);
                    const Particle particle{{n, -n, 0.5f}, {0.25f * n, 1 - n, 0}, {n, 0.5f, 0.25f, 1 - 0.01f * n},
                                            1 + n,         stretch.age,           stretch.lifetime};
                    buffer.Add(particle);
                    expected.push_back(particle);
                }
                // Both sides step by the same amounts before they are compared; the buffer may not
                // drop or move anything by another rule.
                buffer.Advance(stretch.deltaTime, kFall);
                StepOneByOne(expected, stretch.deltaTime);
                ExpectSameParticles(buffer, expected);
                // A failed ASSERT leaves only the helper, so without this return every later frame
                // would report again.
                if (HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
