#pragma once

#include "db/statement_observer.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

namespace palvo::db {

// The settings every connection of the pool is opened with.
struct ConnectionOptions {
    std::chrono::milliseconds busy_timeout { 5000 };
    // When it reads true, a wait for another connection's lock fails at once (the pool sets it).
    std::shared_ptr<std::atomic<bool> const> give_up_waiting;
    std::size_t statement_cache_capacity { 100 };
    StatementObserver observer;
};

} // namespace palvo::db
