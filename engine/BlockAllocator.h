#pragma once

#include <cstddef>
#include <vector>

#include "engine/RecycledBlocks.h"

namespace engine {

// Storage of the small lists that come and go with objects (their components, a transform's
// children, the name index) from the engine's recycled blocks instead of the heap.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>& /*other*/) {}
    T* allocate(std::size_t count) { return static_cast<T*>(RecycledBlocks::TakeBlock(count * kItemBytes)); }
    void deallocate(T* block, std::size_t count) noexcept {
        RecycledBlocks::GiveBlock(static_cast<void*>(block), count * kItemBytes);
    }
    friend bool operator==(const BlockAllocator&, const BlockAllocator&) { return true; }

private:
    static constexpr std::size_t kItemBytes = sizeof(T);  // NOLINT(bugprone-sizeof-expression): T may be a pointer
};

template <typename T>
using BlockVector = std::vector<T, BlockAllocator<T>>;

}  // namespace engine
