#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// Memory of objects, components and routine frames, by size. Blocks of one size are cut one
// after another from chunks of their own, so that the frame's walk over many components of a kind
// reads memory in order instead of jumping between objects, transforms and routines; a destroyed
// object's block serves the next one of its size, as a piece that replaces a cleared one. Only the
// memory is reused: every object is constructed afresh and takes a new identity. A chunk whose
// blocks are all back goes back to the system, but for the last one of its size, which starts
// over from its first block. Used from one thread, as the objects are.
class RecycledBlocks {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 2048;  // larger blocks come from the heap
    static constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

    RecycledBlocks() = default;
    RecycledBlocks(const RecycledBlocks&) = delete;
    RecycledBlocks& operator=(const RecycledBlocks&) = delete;
    ~RecycledBlocks();  // frees every chunk, blocks still out too

    void* Take(std::size_t size);
    void Give(void* block, std::size_t size) noexcept;
    // Memory held in chunks, handed out or not.
    std::size_t ChunkBytes() const { return chunkCount_ * kChunkBytes; }

    // The blocks of engine objects and routine frames. A sanitizer build takes each from the heap
    // directly, so that a stale pointer is still caught.
    static void* TakeBlock(std::size_t size);
    static void GiveBlock(void* block, std::size_t size) noexcept;

private:
    struct Chunk;
    // The chunks of a size: those with a block to spare, and those without.
    struct Shelf {
        Chunk* open = nullptr;
        Chunk* full = nullptr;
    };
    static std::size_t ShelfOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    static std::size_t BlockSize(std::size_t shelf) { return (shelf + 1) * kGrain; }
    Chunk* NewChunk(std::size_t shelf);
    void FreeChunk(Chunk* chunk) noexcept;

    std::array<Shelf, kLargest / kGrain> shelves_{};
    std::size_t chunkCount_ = 0;
};

}  // namespace engine
