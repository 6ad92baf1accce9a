// How much freed memory the process keeps: glibc's arenas and thresholds.
#include "base/retained_memory.h"

#include <malloc.h>

#include <cstdlib>
#include <string_view>

namespace palvo {

bool allocator_tuned_by_environment()
{
    for (char const* name :
        { "MALLOC_ARENA_MAX", "MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_", "MALLOC_TOP_PAD_" }) {
        // Presence alone counts, whatever the value.
        if (std::getenv(name))
            return true;
    }
    char const* tunables = std::getenv("GLIBC_TUNABLES");
    // Tunables outside the glibc.malloc. namespace leave the limits in force.
    return tunables && std::string_view(tunables).find("glibc.malloc.") != std::string_view::npos;
}

void limit_retained_memory()
{
    if (allocator_tuned_by_environment())
        return;
    mallopt(M_ARENA_MAX, 2);
    // Setting a threshold through mallopt also stops glibc from adjusting it as blocks are freed,
    // which keeps these values fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
}

void release_freed_memory()
{
    malloc_trim(0);
}

} // namespace palvo
