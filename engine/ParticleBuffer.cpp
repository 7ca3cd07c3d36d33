/*
 * Moves, ages and removes particles stored in blocks of four. Add calls OpenBlock whenever the
 * last block is full, and Advance steps whole blocks at once. While the particles run out oldest
 * first, removal only moves begin_ forward; once that order is broken, the survivors are copied
 * out and added again.
 */
#include "engine/ParticleBuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleBuffer::OpenBlock() {
    // Whole blocks in front of the oldest particle: with begin_ at 9 there are two, and dropping
    // them leaves begin_ at 1. Both ends move by a multiple of four, so each particle keeps its
    // lane.
    const size_t left = begin_ / kLanes;
    if (left > 0 && blocks_.size() == blocks_.capacity()) {
        blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<ptrdiff_t>(left));
        begin_ -= left * kLanes;
        end_ -= left * kLanes;
    }
    blocks_.emplace_back();
}

void ParticleBuffer::Clear() {
    blocks_.clear();
    // With no particles left there is no order to break, so the quick removal from the front can
    // be used again.
    begin_ = end_ = 0;
    frontFirst_ = true;
}

void ParticleBuffer::Advance(float deltaTime, float fall) {
    // Ages stay in the order of the particles while each step adds a finite time to them all.
    if (!std::isfinite(deltaTime)) frontFirst_ = false;
    const Lanes time = {deltaTime, deltaTime, deltaTime, deltaTime};
    const Lanes drop = {fall, fall, fall, fall};
    Block* const last = blocks_.data() + blocks_.size();
    for (Block* block = blocks_.data() + begin_ / kLanes; block != last; ++block) {
        block->age += time;
        // Speed changes before position, so the step uses the new speed: upward speed 2, fall 1
        // and deltaTime 0.5 move it up by 0.5.
        block->velocityY -= drop;
        block->x += block->velocityX * time;
        block->y += block->velocityY * time;
        block->z += block->velocityZ * time;
    }
    if (frontFirst_) {
        // One that has run out is no younger and lives no longer than one after it: so has that.
        while (!empty() && Expired(0)) ++begin_;
    } else {
        RemoveExpiredAnywhere();
    }
    if (empty()) Clear();
}

bool ParticleBuffer::Expired(size_t index) const {
    const Block& block = BlockOf(index);
    const size_t lane = LaneOf(index);
    return block.age[lane] >= block.lifetime[lane];
}

void ParticleBuffer::RemoveExpiredAnywhere() {
    size_t first = 0;
    while (first < size() && !Expired(first)) ++first;
    if (first == size()) return;
    // Added again, the ones left tell afresh whether they run out oldest first.
    kept_.clear();
    for (size_t i = 0; i < size(); ++i)
        if (!Expired(i)) kept_.push_back((*this)[i]);
    // The survivors had to be copied first, since Add refills the same blocks from the start.
    Clear();
    for (const Particle& particle : kept_) Add(particle);
}

Particle ParticleBuffer::operator[](size_t index) const {
    const Block& block = BlockOf(index);
    const size_t lane = LaneOf(index);
    Particle particle;
    particle.position = {block.x[lane], block.y[lane], block.z[lane]};
    particle.velocity = {block.velocityX[lane], block.velocityY[lane], block.velocityZ[lane]};
    particle.color = {block.red[lane], block.green[lane], block.blue[lane], block.alpha[lane]};
    particle.size = block.size[lane];
    particle.age = block.age[lane];
    particle.lifetime = block.lifetime[lane];
    return particle;
}

float ParticleBuffer::FadedAlpha(size_t index, float from) const {
    const Block& block = BlockOf(index);
    const size_t lane = LaneOf(index);
    const float lifetime = block.lifetime[lane];
    // Lifetime 2, age 0.5 and from 0.8 give 0.8 * 0.75 = 0.6. Past its lifetime a particle stays
    // at 0, and one with no positive lifetime keeps its own alpha, which avoids dividing by zero.
    return lifetime > 0 ? from * std::max(0.0f, 1 - block.age[lane] / lifetime) : block.alpha[lane];
}

void ParticleBuffer::WriteFades(size_t count, float from) {
    for (size_t i = 0; i < count; ++i) BlockOf(i).alpha[LaneOf(i)] = FadedAlpha(i, from);
}

}  // namespace engine
