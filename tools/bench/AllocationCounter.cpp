#include "tools/bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations so that a benchmark can show how many a frame makes.
namespace {
std::atomic<long> g_allocations{0};
}

long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
