#pragma once

#include <chrono>
#include <functional>

namespace palvo::testing {

// Waits for a state another thread (or a loop) brings about: checks `reached` until
// it holds, running `between` after each miss (by default a 1 ms sleep). False once
// `limit` has passed without it.
bool poll_until(std::function<bool()> const& reached, std::function<void()> const& between = {},
    std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace palvo::testing
