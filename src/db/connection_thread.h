#pragma once

#include "db/connection.h"
#include "db/connection_options.h"
#include "db/database_error.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace palvo::db {

// Any thread; synchronises itself. One connection and the thread that owns it: the
// thread opens the sqlite3 handle, runs every job sent to it, and closes the handle
// when this object dies. A caller's job runs there while the caller waits; only one
// party at a time holds a connection, so at most one job is ever pending. A task
// posted to the thread runs there with nobody waiting; a job its holder sends from
// the thread itself is a direct call. This object never dies on its own thread.
class ConnectionThread {
public:
    using time_point = std::chrono::steady_clock::time_point;

    // `opened_at` is when the pool's clock saw it open.
    static Result<std::unique_ptr<ConnectionThread>> open(
        std::filesystem::path file, ConnectionOptions options, std::uint64_t serial, time_point opened_at);

    struct Passkey {
    private:
        friend class ConnectionThread;
        Passkey() = default;
    };
    ConnectionThread(Passkey, std::uint64_t serial, time_point opened_at);
    ~ConnectionThread();
    ConnectionThread(ConnectionThread const&) = delete;
    ConnectionThread& operator=(ConnectionThread const&) = delete;

    // Runs job(Connection&) on the connection's thread and gives its result, a Result<T>:
    // called on that thread, at once. An exception inside the job becomes a
    // DatabaseError; none crosses the thread.
    template<typename F> auto run(F&& job) -> std::invoke_result_t<F&, Connection&>
    {
        using R = std::invoke_result_t<F&, Connection&>;
        std::optional<R> result;
        auto body = [&](Connection& connection) { result.emplace(job(connection)); };
        Job erased { [](void* context, Connection& connection) {
                        (*static_cast<decltype(body)*>(context))(connection);
                    },
            &body };
        if (auto failure = submit(erased))
            return std::unexpected(std::move(*failure));
        return std::move(*result);
    }

    // Starts task() on the connection's thread and returns at once, for the one who holds
    // the connection (or hands it on to the task). An exception in it is logged. One task
    // waits at most: only the holder posts, and it holds the connection until its task is
    // done, so the next post comes after the thread has taken the last one.
    void post(std::move_only_function<void()> task);
    // Whether the caller is this connection's thread.
    bool on_own_thread() const;

    std::uint64_t serial() const { return m_serial; }
    time_point opened_at() const { return m_opened_at; }
    // Whether the last job left a transaction open (read without a trip to the thread).
    bool in_transaction() const;

private:
    struct Job {
        void (*call)(void* context, Connection&);
        void* context;
    };

    std::optional<DatabaseError> submit(Job job);
    // On the connection's thread: the job, its exception caught, then the transaction state.
    std::optional<DatabaseError> call(Job job, Connection& connection);
    void thread_body(std::filesystem::path file, ConnectionOptions options);

    std::uint64_t m_serial;
    time_point m_opened_at;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Job> m_job;
    std::optional<std::move_only_function<void()>> m_task; // the one posted task not yet taken
    std::thread::id m_thread_id; // set before the open is announced
    Connection* m_here { nullptr }; // read and written by the connection's thread only
    std::optional<DatabaseError> m_failure; // set by the thread: the open failed or a job threw
    bool m_opened { false };
    bool m_job_done { false };
    bool m_in_transaction { false };
    bool m_stopping { false };
    std::thread m_thread; // last: started once every member above exists
};

} // namespace palvo::db
