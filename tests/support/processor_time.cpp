/*
 * Reads the process-wide CPU clock and joins its seconds and nanoseconds into one duration.
 */
#include "support/processor_time.h"

#include <ctime>

namespace palvo::testing {

std::chrono::nanoseconds processor_time()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace palvo::testing
