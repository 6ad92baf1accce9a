#pragma once

namespace palvo {

// Whether the environment already tunes the allocator (GLIBC_TUNABLES naming a malloc
// setting, or one of malloc's own variables); such a choice is the user's and is kept.
bool allocator_tuned_by_environment();

// Process start, before any other thread exists. Unless the environment tunes the allocator:
// at most two arenas for all threads, and fixed thresholds, so that a block larger than
// 128 KiB is given back when it is freed and a thread's heap shrinks once more than 1 MiB
// at its end is free. (The allocator otherwise raises both thresholds after the first large
// block is freed, and each of a dozen threads' arenas keeps what its largest reply used.)
void limit_retained_memory();

// Any thread. Gives the free pages of every arena back to the system; for after a large
// piece of work, since it walks every free block.
void release_freed_memory();

} // namespace palvo
