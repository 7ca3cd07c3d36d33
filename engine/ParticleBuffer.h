#pragma once

#include <cstddef>
#include <vector>

#include "engine/Particle.h"

namespace engine {

// A system's live particles, oldest first, held four to a block field by field, so that a step
// moves four particles with each vector instruction. As long as the particles that come later
// are no older and live no shorter, they run out from the front, and a step needs to look only
// at the oldest.
class ParticleBuffer {
public:
    size_t size() const { return end_ - begin_; }
    bool empty() const { return end_ == begin_; }
    // Room for count particles, wherever the oldest sits in its block, without growing.
    void Reserve(size_t count) { blocks_.reserve((count + kLanes - 1) / kLanes + 1); }
    inline void Add(const Particle& particle);
    void Clear();
    // Ages each particle by deltaTime, takes `fall` off its upward speed, moves it at its speed,
    // then drops those that have reached their lifetime.
    void Advance(float deltaTime, float fall);

    Particle operator[](size_t index) const;
    // The particle's alpha faded from `from` by the share of its lifetime it has lived.
    float FadedAlpha(size_t index, float from) const;
    // Keeps the faded alpha of the first count particles as their own.
    void WriteFades(size_t count, float from);

private:
    static constexpr size_t kLanes = 4;
    // Four floats that the compiler adds and multiplies as one, lane by lane.
    using Lanes = float __attribute__((vector_size(kLanes * sizeof(float))));
    // Four particles; a lane outside the live ones is moved along with them but never read.
    struct Block {
        Lanes x, y, z;
        Lanes velocityX, velocityY, velocityZ;
        Lanes age, lifetime;
        Lanes red, green, blue, alpha, size;
    };

    // Where the particle of an index lives.
    Block& BlockOf(size_t index) { return blocks_[(begin_ + index) / kLanes]; }
    const Block& BlockOf(size_t index) const { return blocks_[(begin_ + index) / kLanes]; }
    size_t LaneOf(size_t index) const { return (begin_ + index) % kLanes; }
    bool Expired(size_t index) const;
    // Starts a block for the particle to come, first dropping the blocks the oldest have left
    // when there is no room for one more.
    void OpenBlock();
    // Drops every particle that has reached its lifetime, wherever it is, keeping the order.
    void RemoveExpiredAnywhere();

    // The particles fill the lanes [begin_, end_) counted across the blocks.
    std::vector<Block> blocks_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool frontFirst_ = true;      // the particles run out oldest first
    std::vector<Particle> kept_;  // scratch of RemoveExpiredAnywhere, kept so that it allocates once
};

void ParticleBuffer::Add(const Particle& particle) {
    if (!empty()) {
        const Block& back = BlockOf(size() - 1);
        const size_t lane = LaneOf(size() - 1);
        if (!(particle.age <= back.age[lane] && particle.lifetime >= back.lifetime[lane])) frontFirst_ = false;
    }
    if (end_ % kLanes == 0) OpenBlock();
    Block& block = blocks_[end_ / kLanes];
    const size_t lane = end_ % kLanes;
    block.x[lane] = particle.position.x;
    block.y[lane] = particle.position.y;
    block.z[lane] = particle.position.z;
    block.velocityX[lane] = particle.velocity.x;
    block.velocityY[lane] = particle.velocity.y;
    block.velocityZ[lane] = particle.velocity.z;
    block.age[lane] = particle.age;
    block.lifetime[lane] = particle.lifetime;
    block.red[lane] = particle.color.r;
    block.green[lane] = particle.color.g;
    block.blue[lane] = particle.color.b;
    block.alpha[lane] = particle.color.a;
    block.size[lane] = particle.size;
    ++end_;
}

}  // namespace engine
