#include "engine/RecycledBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

constexpr std::uintptr_t kChunkMask = RecycledBlocks::kChunkBytes - 1;

// Chunks are mapped from the system rather than taken from the heap: aligned heap blocks leave
// gaps that small allocations fill, so that a freed chunk's room could not serve a chunk again
// and the heap grew with every big scene. An unmapped chunk is memory given back for good.
void* MapChunk() {
    const std::size_t span = 2 * RecycledBlocks::kChunkBytes;  // room to align the chunk within
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::size_t lead =
        (RecycledBlocks::kChunkBytes - (reinterpret_cast<std::uintptr_t>(start) & kChunkMask)) & kChunkMask;
    char* const chunk = start + lead;
    char* const chunkEnd = chunk + RecycledBlocks::kChunkBytes;
    if (lead > 0) munmap(start, lead);
    if (start + span > chunkEnd) munmap(chunkEnd, static_cast<std::size_t>(start + span - chunkEnd));
    return chunk;
}

}  // namespace

// The head of a chunk, at its start; the chunk is aligned to its size, so that a block finds it.
struct alignas(64) RecycledBlocks::Chunk {
    Chunk* prev = nullptr;
    Chunk* next = nullptr;
    FreeBlock* freed = nullptr;  // blocks given back, the last first
    char* uncut = nullptr;       // where the part not yet cut into blocks starts
    char* end = nullptr;         // end of the last whole block
    std::size_t shelf = 0;
    std::size_t inUse = 0;

    char* FirstBlock() { return reinterpret_cast<char*>(this) + sizeof(Chunk); }
    bool Full() const { return !freed && uncut == end; }
    static Chunk* Of(void* block) {
        char* const at = static_cast<char*>(block);
        return reinterpret_cast<Chunk*>(at - (reinterpret_cast<std::uintptr_t>(at) & kChunkMask));
    }
    void LinkTo(Chunk*& first) {
        prev = nullptr;
        next = first;
        if (first) first->prev = this;
        first = this;
    }
    void UnlinkFrom(Chunk*& first) {
        if (prev)
            prev->next = next;
        else
            first = next;
        if (next) next->prev = prev;
    }
};

RecycledBlocks::~RecycledBlocks() {
    for (Shelf& shelf : shelves_)
        for (Chunk* list : {shelf.open, shelf.full})
            while (list) {
                Chunk* next = list->next;
                FreeChunk(list);
                list = next;
            }
}

RecycledBlocks::Chunk* RecycledBlocks::NewChunk(std::size_t shelf) {
    auto* chunk = new (MapChunk()) Chunk;
    chunk->shelf = shelf;
    chunk->uncut = chunk->FirstBlock();
    chunk->end = chunk->uncut + (kChunkBytes - sizeof(Chunk)) / BlockSize(shelf) * BlockSize(shelf);
    chunk->LinkTo(shelves_[shelf].open);
    ++chunkCount_;
    return chunk;
}

void RecycledBlocks::FreeChunk(Chunk* chunk) noexcept {
    munmap(chunk, kChunkBytes);
    --chunkCount_;
}

void* RecycledBlocks::Take(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    const std::size_t shelfIndex = ShelfOf(size);
    Shelf& shelf = shelves_[shelfIndex];
    Chunk* chunk = shelf.open ? shelf.open : NewChunk(shelfIndex);
    void* block = nullptr;
    if (FreeBlock* freed = chunk->freed) {
        chunk->freed = freed->next;
        block = freed;
    } else {
        block = chunk->uncut;
        chunk->uncut += BlockSize(shelfIndex);
    }
    ++chunk->inUse;
    if (chunk->Full()) {
        chunk->UnlinkFrom(shelf.open);
        chunk->LinkTo(shelf.full);
    }
    return block;
}

void RecycledBlocks::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Chunk* chunk = Chunk::Of(block);
    Shelf& shelf = shelves_[chunk->shelf];
    if (chunk->Full()) {
        chunk->UnlinkFrom(shelf.full);
        chunk->LinkTo(shelf.open);
    }
    chunk->freed = new (block) FreeBlock{chunk->freed};
    if (--chunk->inUse > 0) return;
    if (shelf.open == chunk && !chunk->next) {
        // The last chunk of its size stays, cut afresh: the next blocks lie in order again.
        chunk->freed = nullptr;
        chunk->uncut = chunk->FirstBlock();
        return;
    }
    chunk->UnlinkFrom(shelf.open);
    FreeChunk(chunk);
}

namespace {
// Never destroyed: objects held by statics are destroyed at exit in any order, and give their
// blocks back after every static of this file is gone.
RecycledBlocks& ObjectBlocks() {
    static auto* blocks = new RecycledBlocks;
    return *blocks;
}
}  // namespace

void* RecycledBlocks::TakeBlock(std::size_t size) {
    return kRecycle ? ObjectBlocks().Take(size) : ::operator new(size);
}

void RecycledBlocks::GiveBlock(void* block, std::size_t size) noexcept {
    if (kRecycle)
        ObjectBlocks().Give(block, size);
    else
        ::operator delete(block);
}

}  // namespace engine
