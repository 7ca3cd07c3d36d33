#pragma once

#include <cstddef>

namespace engine {

// Memory of destroyed objects and components, kept by size for the next ones made: a piece that
// replaces a cleared one reuses its blocks instead of asking the heap each time. Only the memory
// is reused; every object is constructed afresh and takes a new identity. A sanitizer build uses
// the heap directly, so that a stale pointer is still caught.
class RecycledBlocks {
public:
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

}  // namespace engine
