#pragma once

#include "base/clock.h"
#include "db/connection_options.h"

#include <chrono>
#include <cstddef>

namespace palvo::db {

// The pool's limits; tests inject short durations and a clock they step.
struct PoolOptions {
    std::size_t max_connections { 5 };
    std::chrono::milliseconds acquire_timeout { std::chrono::seconds(30) };
    std::chrono::milliseconds idle_timeout { std::chrono::seconds(600) };
    std::chrono::milliseconds max_lifetime { std::chrono::seconds(1800) };
    ConnectionOptions connection;
    // What the acquire timeout, the idle timeout and the lifetime are measured on; it
    // outlives the pool.
    Clock* clock { &steady_clock() };
};

} // namespace palvo::db
