#pragma once

#include <cstdint>

namespace palvo::shell::gtk {

// The RAM the web process's script engine is told it has: the machine's own, up to 512 MiB.
// The engine sizes its heap's growth between full collections by the RAM it believes it
// has, so on a large machine the dead copies of each refetched big list pile up to several
// hundred MiB before a full collection frees them; under the cap they are collected while
// the heap is still near what is live. Never more than the real RAM: a smaller figure only
// makes collection more eager. 0 (RAM unknown) gives 0.
std::uint64_t script_heap_ram_bytes(std::uint64_t physical_bytes);

// Before any other thread starts (it changes the environment): sets the engine's RAM figure
// in the environment the web process inherits, unless the user set one or RAM is unknown.
void cap_script_heap_ram();

} // namespace palvo::shell::gtk
