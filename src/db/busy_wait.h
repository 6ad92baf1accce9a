#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace palvo::db {

// Owned by its connection; called on the connection's thread. SQLite's wait for a lock
// another connection holds: short sleeps that grow, up to the busy timeout, given up
// at once when the flag is raised (its pool is closing).
struct BusyWait {
    std::chrono::milliseconds timeout;
    std::shared_ptr<std::atomic<bool> const> give_up;

    // The sqlite3_busy_handler callback: nonzero to try again, 0 to fail with SQLITE_BUSY.
    static int handler(void* busy_wait, int tries);
};

} // namespace palvo::db
