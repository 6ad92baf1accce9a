/*
 * Caps the machine's RAM figure at 512 MiB and leaves the result in the environment for processes
 * started later.
 */
#include "shell/gtk/script_heap.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace palvo::shell::gtk {

namespace {

constexpr std::uint64_t ram_cap_bytes = std::uint64_t { 512 } << 20;

}

std::uint64_t script_heap_ram_bytes(std::uint64_t physical_bytes)
{
    return std::min(physical_bytes, ram_cap_bytes);
}

void cap_script_heap_ram()
{
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0)
        return;
    // With 4194304 pages of 4096 bytes, 16 GiB, the cap wins and the variable reads 536870912.
    auto const bytes
        = script_heap_ram_bytes(static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size));
    g_setenv("JSC_forceRAMSize", std::to_string(bytes).c_str(), FALSE);
}

} // namespace palvo::shell::gtk
