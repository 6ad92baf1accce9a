#pragma once

#include <chrono>

namespace palvo::testing {

// The processor time the process has spent on all its threads so far: unlike the wall
// clock, it leaves out the disk's flushes and the waits for a core on a loaded machine,
// so growth tests can compare two sizes measured in the same run.
std::chrono::nanoseconds processor_time();

} // namespace palvo::testing
