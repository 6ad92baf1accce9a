#pragma once

#include "db/statement_observer.h"

#include <chrono>
#include <cstddef>

namespace palvo::db {

// The settings every connection of the pool is opened with.
struct ConnectionOptions {
    std::chrono::milliseconds busy_timeout { 5000 };
    std::size_t statement_cache_capacity { 100 };
    StatementObserver observer;
};

} // namespace palvo::db
