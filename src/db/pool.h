#pragma once

#include "db/database_error.h"
#include "db/execute_result.h"
#include "db/pool_options.h"
#include "db/pooled_connection.h"
#include "db/query.h"
#include "db/row.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace palvo::db {

class ConnectionThread;

// Any thread; synchronises itself. The shared pool of SQLite connections on one file,
// registered as shared state at start-up. Connections open on demand up to the limit
// and none is kept at minimum; waiting acquirers are served in arrival order; an idle
// connection is pinged before it is lent; idle ones close after the idle timeout, and
// one past its lifetime is closed instead of being reused. All of these times are read
// on the options' clock.
//
// Every connection goes back before the pool dies. Closing (or dying) closes the idle
// connections one after the other, so the last one checkpoints the WAL into the file.
class Pool {
public:
    using time_point = Clock::time_point;

    // Opens one connection at once (so a bad file fails here) and keeps it idle.
    static Result<std::shared_ptr<Pool>> connect(std::filesystem::path file, PoolOptions options = {});

    struct Passkey {
    private:
        friend class Pool;
        Passkey() = default;
    };
    Pool(Passkey, std::filesystem::path file, PoolOptions options);
    ~Pool();
    Pool(Pool const&) = delete;
    Pool& operator=(Pool const&) = delete;

    // Waits up to the acquire timeout: "pool timed out while waiting for an open connection".
    // Inside a task started by start_on_idle(), on its thread, it gives the task's own
    // connection while the task does not hold it already.
    Result<PooledConnection> acquire();

    // Starts `task` on the thread of a connection idle now and lends that connection to
    // the task for the task's whole run, so that the statements the task sends through
    // this pool on that thread are direct calls with no trip between threads. The
    // connection is pinged there before its first use, as acquire() does (a failed ping
    // opens another, and a failure to open is what the task's acquire() gives), and goes
    // back when the task ends. Gives false, and leaves `task` as it was, when the pool is
    // closed, someone is waiting for a connection, or no connection is idle. The task must
    // not wait for the UI thread.
    bool start_on_idle(std::move_only_function<void()>& task);

    // One statement on any free connection, outside any transaction.
    Result<ExecuteResult> execute(Query const& query);
    Result<std::vector<Row>> fetch_all(Query const& query);
    Result<std::optional<Row>> fetch_optional(Query const& query);
    Result<Row> fetch_one(Query const& query);

    struct Status {
        std::size_t open { 0 }; // connections that exist or are being opened
        std::size_t idle { 0 };
        std::size_t waiting { 0 };
        bool operator==(Status const&) const = default;
    };
    Status status() const;

    // Refuses new acquisitions and closes the idle connections in turn; a connection
    // still lent is closed when it comes back, and its wait for a lock, if any, fails
    // at once ("database is locked"). Any thread.
    void close();

private:
    friend class PooledConnection;

    struct Idle {
        std::unique_ptr<ConnectionThread> connection;
        time_point since;
    };
    // What a waiter is handed: a connection, or (when empty) the right to open one.
    struct Waiter {
        std::condition_variable granted_changed;
        bool granted { false };
        std::unique_ptr<ConnectionThread> connection;
    };

    bool take_locked(std::unique_ptr<ConnectionThread>& connection);
    void grant_next_locked();
    bool expired(ConnectionThread const& connection, time_point now) const;
    // When an idle connection is to close: idle too long or past its lifetime.
    time_point closing_due(Idle const& idle) const;
    Result<PooledConnection> ready(std::unique_ptr<ConnectionThread> connection);
    void release(std::unique_ptr<ConnectionThread> connection);
    // Gives the connection back to the pool for good, holding no slot: it dies here, or
    // by the reaper (or the pool's end) when this is its own thread.
    void retire(std::unique_ptr<ConnectionThread> connection);
    void run_lent(std::unique_ptr<ConnectionThread> connection, std::move_only_function<void()>& task);
    void reaper_body();

    std::filesystem::path m_file;
    PoolOptions m_options;
    Clock& m_clock;

    // A plain mutex rather than Locked<T>: the waiters and the reaper wait on it.
    mutable std::mutex m_mutex;
    std::vector<Idle> m_idle; // most recently given back last
    std::list<Waiter*> m_waiters; // in arrival order
    // Retired on their own threads; destroyed by the reaper, or at the pool's end.
    std::vector<std::unique_ptr<ConnectionThread>> m_retiring;
    std::size_t m_open { 0 };
    std::uint64_t m_next_serial { 0 };
    bool m_closed { false };
    // Raised by close(); every connection's busy wait reads it.
    std::shared_ptr<std::atomic<bool>> m_giving_up { std::make_shared<std::atomic<bool>>(false) };
    // Until when the reaper sleeps (max: until woken); a connection given back is
    // worth waking it only when it falls due before that.
    time_point m_reaper_until { time_point::max() };
    std::condition_variable m_reaper_wake;
    std::thread m_reaper; // last: started once every member above exists
};

} // namespace palvo::db
