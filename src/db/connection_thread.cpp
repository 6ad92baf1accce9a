// The thread of one connection: open, run the jobs and tasks handed over one at a time,
// close.
//
//   opening --open ok--> waiting <--job or task done-- running
//      |                    |  `--submit(), post()-->---'
//   open failed          ~ConnectionThread(): stop once nothing is pending, then the
//   (thread ends)        Connection (its statements first, then its handle) dies here
//
// A job sent from the thread itself (by a posted task that holds the connection) runs
// at once, inside the task: waiting for the thread there would wait for itself.
#include "db/connection_thread.h"

#include "base/run_guarded.h"
#include "db/log_target.h"
#include "wire/messages.h"

namespace palvo::db {

ConnectionThread::ConnectionThread(Passkey, std::uint64_t serial, time_point opened_at)
    : m_serial(serial)
    , m_opened_at(opened_at)
{ }

Result<std::unique_ptr<ConnectionThread>> ConnectionThread::open(
    std::filesystem::path file, ConnectionOptions options, std::uint64_t serial, time_point opened_at)
{
    auto worker = std::make_unique<ConnectionThread>(Passkey {}, serial, opened_at);
    try {
        worker->m_thread = std::thread(
            [self = worker.get(), file = std::move(file), options = std::move(options)]() mutable {
                self->thread_body(std::move(file), std::move(options));
            });
    } catch (...) {
        return std::unexpected(DatabaseError::other(wire::internal_error(current_exception_text())));
    }
    std::unique_lock lock { worker->m_mutex };
    worker->m_changed.wait(lock, [&] { return worker->m_opened || worker->m_failure; });
    if (worker->m_failure) {
        auto failure = std::move(*worker->m_failure);
        lock.unlock();
        return std::unexpected(std::move(failure)); // the thread has ended; the destructor joins it
    }
    return worker;
}

ConnectionThread::~ConnectionThread()
{
    {
        std::lock_guard lock { m_mutex };
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool ConnectionThread::in_transaction() const
{
    std::lock_guard lock { m_mutex };
    return m_in_transaction;
}

bool ConnectionThread::on_own_thread() const
{
    return std::this_thread::get_id() == m_thread_id;
}

void ConnectionThread::post(std::move_only_function<void()> task)
{
    {
        std::lock_guard lock { m_mutex };
        m_task.emplace(std::move(task));
    }
    m_changed.notify_all();
}

std::optional<DatabaseError> ConnectionThread::call(Job job, Connection& connection)
{
    std::optional<DatabaseError> thrown;
    try {
        job.call(job.context, connection);
    } catch (...) {
        try {
            thrown = DatabaseError::other(wire::internal_error(current_exception_text()));
        } catch (...) {
            thrown = DatabaseError {};
        }
    }
    bool in_transaction = connection.in_transaction();
    std::lock_guard lock { m_mutex };
    m_in_transaction = in_transaction;
    return thrown;
}

std::optional<DatabaseError> ConnectionThread::submit(Job job)
{
    if (on_own_thread())
        return call(job, *m_here);
    std::unique_lock lock { m_mutex };
    if (!m_opened || m_stopping)
        return DatabaseError::other("the database connection is closed");
    m_job = job;
    m_job_done = false;
    // Woken after the unlock, the thread finds the mutex free rather than blocking on it.
    lock.unlock();
    m_changed.notify_all();
    lock.lock();
    m_changed.wait(lock, [&] { return m_job_done; });
    if (m_failure) {
        auto failure = std::move(*m_failure);
        m_failure.reset();
        return failure;
    }
    return std::nullopt;
}

void ConnectionThread::thread_body(std::filesystem::path file, ConnectionOptions options)
{
    std::optional<Connection> connection;
    run_guarded(log_target, [&] {
        auto opened = Connection::open(file, options);
        std::lock_guard lock { m_mutex };
        if (opened) {
            connection.emplace(std::move(*opened));
            m_here = &*connection;
            m_thread_id = std::this_thread::get_id();
            m_opened = true;
        } else {
            m_failure = std::move(opened).error();
        }
    });
    {
        std::lock_guard lock { m_mutex };
        if (!m_opened && !m_failure)
            m_failure = DatabaseError::other(wire::internal_error("opening the database connection failed"));
    }
    m_changed.notify_all();
    if (!connection)
        return;

    std::unique_lock lock { m_mutex };
    while (true) {
        m_changed.wait(lock, [&] { return m_job.has_value() || m_task.has_value() || m_stopping; });
        if (m_task) {
            auto task = std::move(*m_task);
            m_task.reset();
            lock.unlock();
            run_guarded(log_target, task);
            lock.lock();
            continue;
        }
        if (m_job) {
            Job job = *m_job;
            m_job.reset();
            lock.unlock();
            auto thrown = call(job, *connection);
            lock.lock();
            m_failure = std::move(thrown);
            m_job_done = true;
            lock.unlock();
            m_changed.notify_all();
            lock.lock();
            continue;
        }
        break; // stopping, with nothing pending
    }
    lock.unlock();
    connection.reset(); // closed here, on the thread that owns it
}

} // namespace palvo::db
