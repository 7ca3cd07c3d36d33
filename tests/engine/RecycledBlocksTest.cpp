/*
 * Checks an allocator of small blocks from outside, by comparing the addresses it hands out and
 * the total chunk memory it reports. Blocks are taken by size and given back with a size, and both
 * calls have to land on the same rounded size for a block to be found again. The tests go from the
 * layout of fresh blocks, through reuse, to when emptied chunks are released and whether steady
 * use stops growing.
 */
#include "engine/RecycledBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using engine::RecycledBlocks;

namespace {

std::uintptr_t Address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

// Sizes as asked, the block size each is served with (0: straight from the heap).
struct SizeCase {
    std::size_t asked;
    std::size_t served;
};

// The cases sit on the edges of the 16-byte steps: 16 fits its step while 17 needs 32. 2048 is the
// largest size cut from a chunk, and 2049 already goes past it.
const SizeCase kSizes[] = {{1, 16}, {16, 16}, {17, 32}, {72, 80}, {80, 80}, {2047, 2048}, {2048, 2048}, {2049, 0}};

TEST(RecycledBlocksTest, SameSizedBlocksLieOneAfterAnotherInAChunk) {
    for (const SizeCase& size : kSizes) {
        SCOPED_TRACE(size.asked);
        RecycledBlocks blocks;
        std::vector<void*> taken;
        taken.reserve(3);
        for (int i = 0; i < 3; ++i) taken.push_back(blocks.Take(size.asked));
        for (void* block : taken) {
            EXPECT_EQ(Address(block) % 16, 0u);
            std::memset(block, 0xab, size.asked);  // the whole size is the caller's
        }
        if (size.served == 0) {
            EXPECT_EQ(blocks.ChunkBytes(), 0u);
        } else {
            EXPECT_EQ(blocks.ChunkBytes(), RecycledBlocks::kChunkBytes);
            // Nothing was given back yet, so fresh blocks come in address order; for 17 bytes
            // asked they lie 32 apart.
            EXPECT_EQ(Address(taken[1]) - Address(taken[0]), size.served);
            EXPECT_EQ(Address(taken[2]) - Address(taken[1]), size.served);
        }
        for (void* block : taken) blocks.Give(block, size.asked);
    }
}

TEST(RecycledBlocksTest, AGivenBlockServesTheNextOfItsSizeOnly) {
    RecycledBlocks blocks;
    void* kept = blocks.Take(80);  // the chunk stays in use
    void* given = blocks.Take(80);
    blocks.Give(given, 80);
    void* other = blocks.Take(96);
    void* rounded = blocks.Take(96);
    EXPECT_NE(other, given);
    EXPECT_NE(rounded, given);
    EXPECT_EQ(blocks.Take(72), given);  // 72 bytes take an 80-byte block
    // The given block is out again, so a second take has to find another one.
    EXPECT_NE(blocks.Take(80), given);
    blocks.Give(other, 96);
    EXPECT_EQ(blocks.Take(90), other);
    blocks.Give(kept, 80);
}

TEST(RecycledBlocksTest, AChunkWhoseBlocksAreAllBackReturnsButTheLastOfItsSize) {
    RecycledBlocks blocks;
    const std::size_t size = 2048;
    std::vector<void*> taken;
    while (blocks.ChunkBytes() < 3 * RecycledBlocks::kChunkBytes) taken.push_back(blocks.Take(size));
    void* other = blocks.Take(16);
    // Three chunks hold the 2048-byte blocks, and the single 16-byte block needs a fourth of its
    // own.
    EXPECT_EQ(blocks.ChunkBytes(), 4 * RecycledBlocks::kChunkBytes);

    for (void* block : taken) blocks.Give(block, size);
    // Two of the three emptied chunks go back and one is kept; with the 16-byte chunk that makes
    // two.
    EXPECT_EQ(blocks.ChunkBytes(), 2 * RecycledBlocks::kChunkBytes);
    // The chunk kept is cut again from its start.
    void* first = blocks.Take(size);
    EXPECT_EQ(Address(blocks.Take(size)) - Address(first), size);
    EXPECT_EQ(blocks.ChunkBytes(), 2 * RecycledBlocks::kChunkBytes);
    blocks.Give(other, 16);
    // This chunk is now empty as well, but it is the last of its size and stays.
    EXPECT_EQ(blocks.ChunkBytes(), 2 * RecycledBlocks::kChunkBytes);
}

TEST(RecycledBlocksTest, BlocksMadeAndGivenBackEveryFrameKeepTheMemoryAsItWas) {
    RecycledBlocks blocks;
    std::vector<void*> resting;
    resting.reserve(5000);
    for (int i = 0; i < 5000; ++i) resting.push_back(blocks.Take(48));
    std::vector<std::pair<void*, std::size_t>> pieces;
    const auto frame = [&] {
        std::vector<std::pair<void*, std::size_t>> made;
        for (std::size_t i = 0; i < 40; ++i) {
            const std::size_t size = i % 2 ? 48 : 112;
            made.emplace_back(blocks.Take(size), size);
        }
        for (auto [piece, size] : pieces) blocks.Give(piece, size);  // last frame's go after this one's came
        pieces = made;
    };
    // The first frame has nothing to give back. Only in the second are two frames' pieces out at
    // once, 40 of each size, so the peak is reached before the total is noted.
    frame();
    frame();
    const std::size_t settled = blocks.ChunkBytes();
    for (int i = 0; i < 500; ++i) frame();
    EXPECT_EQ(blocks.ChunkBytes(), settled);
    for (void* block : resting) blocks.Give(block, 48);
    // The resting blocks filled four chunks; the pieces keep one of them.
    EXPECT_EQ(blocks.ChunkBytes(), settled - 3 * RecycledBlocks::kChunkBytes);
}

}  // namespace
