#include "engine/RecycledBlocks.h"

#include <array>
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

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 2048;   // larger blocks go straight to the heap
constexpr std::size_t kMostKept = 4096;  // blocks kept a size, so that a big scene's end gives memory back

struct FreeBlock {
    FreeBlock* next;
};

struct Shelf {
    FreeBlock* first = nullptr;
    std::size_t count = 0;
};

// A list per size and thread: a block freed on another thread joins that thread's list.
thread_local std::array<Shelf, kLargest / kGrain> shelves;

std::size_t ShelfOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* RecycledBlocks::Take(std::size_t size) {
    if (!kRecycle || size == 0 || size > kLargest) return ::operator new(size);
    Shelf& shelf = shelves[ShelfOf(size)];
    if (FreeBlock* block = shelf.first) {
        shelf.first = block->next;
        --shelf.count;
        return block;
    }
    return ::operator new((ShelfOf(size) + 1) * kGrain);
}

void RecycledBlocks::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kRecycle || size == 0 || size > kLargest) {
        ::operator delete(block);
        return;
    }
    Shelf& shelf = shelves[ShelfOf(size)];
    if (shelf.count >= kMostKept) {
        ::operator delete(block);
        return;
    }
    shelf.first = new (block) FreeBlock{shelf.first};
    ++shelf.count;
}

}  // namespace engine
