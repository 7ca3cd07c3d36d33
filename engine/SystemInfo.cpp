/*
 * Computes the memory size during static initialisation from sysconf's page count and page size; 0
 * stands for a failed query.
 */
#include "engine/SystemInfo.h"

#include <unistd.h>

namespace engine {

namespace {
int PhysicalMemoryMb() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}
}  // namespace

int SystemInfo::systemMemorySize = PhysicalMemoryMb();

}  // namespace engine
