/*
 * Checks a condition until it holds or a steady-clock deadline passes.
 */
#include "support/poll_until.h"

#include <thread>

namespace palvo::testing {

bool poll_until(std::function<bool()> const& reached, std::function<void()> const& between,
    std::chrono::milliseconds limit)
{
    auto give_up = std::chrono::steady_clock::now() + limit;
    while (!reached()) {
        // A last look, since the state may arrive just after the loop's own check.
        if (std::chrono::steady_clock::now() >= give_up)
            return reached();
        if (between)
            between();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace palvo::testing
