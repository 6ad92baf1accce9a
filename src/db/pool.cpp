// The connection pool: lending, waiting in arrival order, and retiring connections.
//
// Each connection is in one place at a time: idle in m_idle, lent inside a
// PooledConnection, or in hand (being pinged, opened, handed to a waiter, closed).
// m_open counts all of them, plus the rights to open that were granted; it never
// exceeds the limit. A right to open is granted to the first waiter whenever a
// connection closes, so a slot freed by a failed ping or an expiry is not lost.
//
//   acquire(): idle --take--> ping --ok--> lent;  ping failed or too old --> open new
//              none idle, room  --> open new --> lent
//              no room          --> wait in line until handed one (or a right to open)
//   release(): open transaction rolled back; too old --> closed;
//              else first waiter gets it, or it goes idle until the reaper closes it
//   start_on_idle(): idle --take--> its own thread: ping --ok--> lent to the task there
//              until the task ends (its acquire() and release() hand it to and fro),
//              then released as above
//
// A connection never dies on its own thread (it would wait for itself to end): one
// retired there is left to the reaper, or to the pool's end once the reaper is gone.
#include "db/pool.h"

#include "base/log.h"
#include "base/run_guarded.h"
#include "base/try.h"
#include "db/connection_thread.h"
#include "db/log_target.h"
#include "wire/messages.h"

#include <algorithm>
#include <utility>

namespace palvo::db {

namespace {

// The connection lent to the task this thread runs (start_on_idle), while the task does
// not hold it.
struct LentToTask {
    Pool const* pool;
    std::optional<Result<PooledConnection>> held;
};
thread_local LentToTask* t_lent = nullptr;

// For the length of one task: the thread's lend, ended however the task ends.
class LendScope {
public:
    explicit LendScope(LentToTask& lent) { t_lent = &lent; }
    ~LendScope() { t_lent = nullptr; }
    LendScope(LendScope const&) = delete;
    LendScope& operator=(LendScope const&) = delete;
};

bool lent_here(Pool const& pool)
{
    return t_lent && t_lent->pool == &pool;
}

} // namespace

Result<std::shared_ptr<Pool>> Pool::connect(std::filesystem::path file, PoolOptions options)
{
    std::shared_ptr<Pool> pool;
    try {
        pool = std::make_shared<Pool>(Passkey {}, std::move(file), std::move(options));
    } catch (...) {
        return std::unexpected(DatabaseError::other(wire::internal_error(current_exception_text())));
    }
    auto first = pool->acquire();
    if (!first)
        return std::unexpected(std::move(first).error());
    return pool; // the first connection went idle when `first` died
}

Pool::Pool(Passkey, std::filesystem::path file, PoolOptions options)
    : m_file(std::move(file))
    , m_options(std::move(options))
    , m_clock(m_options.clock ? *m_options.clock : steady_clock())
{
    m_options.max_connections = std::max<std::size_t>(m_options.max_connections, 1);
    m_options.connection.give_up_waiting = m_giving_up;
    m_idle.reserve(m_options.max_connections); // release() never allocates
    m_retiring.reserve(m_options.max_connections);
    m_reaper = std::thread([this] { run_guarded(log_target, [this] { reaper_body(); }); });
}

Pool::~Pool()
{
    close();
    std::vector<std::unique_ptr<ConnectionThread>> retired;
    {
        std::lock_guard lock { m_mutex };
        if (m_open != 0)
            log::warn(log_target, "the database pool died with {} connections still lent", m_open);
        retired = std::move(m_retiring); // given back on their threads after the reaper ended
    }
}

bool Pool::start_on_idle(std::move_only_function<void()>& task)
{
    std::unique_ptr<ConnectionThread> connection;
    {
        std::lock_guard lock { m_mutex };
        if (m_closed || !m_waiters.empty() || m_idle.empty()
            || expired(*m_idle.back().connection, m_clock.now()))
            return false; // acquire() deals with what is too old
        connection = std::move(m_idle.back().connection);
        m_idle.pop_back();
    }
    ConnectionThread& thread = *connection;
    thread.post([this, connection = std::move(connection), task = std::move(task)]() mutable {
        run_lent(std::move(connection), task);
    });
    return true;
}

void Pool::run_lent(std::unique_ptr<ConnectionThread> connection, std::move_only_function<void()>& task)
{
    LentToTask lent { this, ready(std::move(connection)) };
    {
        LendScope scope { lent };
        task();
    }
    // `lent` dies here: a connection the task gave back, or never took, is released.
}

Result<PooledConnection> Pool::acquire()
{
    if (lent_here(*this) && t_lent->held) {
        auto held = std::move(*t_lent->held);
        t_lent->held.reset();
        return held;
    }
    auto deadline = m_clock.now() + m_options.acquire_timeout;
    std::unique_ptr<ConnectionThread> connection;
    {
        std::unique_lock lock { m_mutex };
        if (m_closed)
            return std::unexpected(DatabaseError::pool_closed());
        if (!m_waiters.empty() || !take_locked(connection)) {
            Waiter waiter;
            m_waiters.push_back(&waiter);
            while (!waiter.granted && !m_closed && m_clock.now() < deadline)
                m_clock.wait_until(lock, waiter.granted_changed, deadline);
            if (!waiter.granted) {
                m_waiters.remove(&waiter);
                return std::unexpected(
                    m_closed ? DatabaseError::pool_closed() : DatabaseError::pool_timed_out());
            }
            connection = std::move(waiter.connection);
        }
    }
    return ready(std::move(connection));
}

bool Pool::take_locked(std::unique_ptr<ConnectionThread>& connection)
{
    if (!m_idle.empty()) {
        connection = std::move(m_idle.back().connection);
        m_idle.pop_back();
        return true;
    }
    if (m_open < m_options.max_connections) {
        ++m_open;
        connection.reset(); // a right to open one
        return true;
    }
    return false;
}

void Pool::grant_next_locked()
{
    if (m_waiters.empty())
        return;
    std::unique_ptr<ConnectionThread> connection;
    if (!take_locked(connection))
        return;
    Waiter* first = m_waiters.front();
    m_waiters.pop_front();
    first->connection = std::move(connection);
    first->granted = true;
    first->granted_changed.notify_one();
}

bool Pool::expired(ConnectionThread const& connection, time_point now) const
{
    return now - connection.opened_at() >= m_options.max_lifetime;
}

Pool::time_point Pool::closing_due(Idle const& idle) const
{
    return std::min(
        idle.since + m_options.idle_timeout, idle.connection->opened_at() + m_options.max_lifetime);
}

Result<PooledConnection> Pool::ready(std::unique_ptr<ConnectionThread> connection)
{
    if (connection && expired(*connection, m_clock.now()))
        retire(std::move(connection)); // its slot is ours: a new one is opened in its place
    if (connection) {
        auto pinged = connection->run([](Connection& open) { return open.ping(); });
        if (pinged)
            return PooledConnection { *this, std::move(connection) };
        log::warn(
            log_target, "closing a database connection that failed its ping: {}", pinged.error().message);
        retire(std::move(connection));
    }

    std::uint64_t serial = 0;
    {
        std::lock_guard lock { m_mutex };
        serial = ++m_next_serial;
    }
    auto opened = ConnectionThread::open(m_file, m_options.connection, serial, m_clock.now());
    if (!opened) {
        std::lock_guard lock { m_mutex };
        --m_open;
        grant_next_locked();
        return std::unexpected(std::move(opened).error());
    }
    return PooledConnection { *this, std::move(*opened) };
}

void Pool::release(std::unique_ptr<ConnectionThread> connection)
{
    bool reusable = true;
    if (connection->in_transaction()) {
        auto rolled_back = connection->run([](Connection& open) { return open.rollback_open_transaction(); });
        if (!rolled_back || connection->in_transaction()) {
            log::warn(log_target, "closing a database connection left inside a transaction");
            reusable = false;
        }
    }
    if (reusable && lent_here(*this) && !t_lent->held && connection->on_own_thread()) {
        t_lent->held.emplace(PooledConnection { *this, std::move(connection) });
        return; // still the task's, until the task ends
    }
    auto now = m_clock.now();
    if (expired(*connection, now))
        reusable = false;

    std::unique_ptr<ConnectionThread> closing;
    {
        std::lock_guard lock { m_mutex };
        if (m_closed || !reusable) {
            closing = std::move(connection);
            --m_open;
            if (!m_closed)
                grant_next_locked();
        } else if (!m_waiters.empty()) {
            Waiter* first = m_waiters.front();
            m_waiters.pop_front();
            first->connection = std::move(connection);
            first->granted = true;
            first->granted_changed.notify_one();
        } else {
            m_idle.push_back(Idle { std::move(connection), now });
            if (closing_due(m_idle.back()) < m_reaper_until)
                m_reaper_wake.notify_one();
        }
    }
    retire(std::move(closing)); // outside the lock: its thread closes the handle and ends
}

void Pool::retire(std::unique_ptr<ConnectionThread> connection)
{
    if (!connection || !connection->on_own_thread())
        return; // it dies here
    std::lock_guard lock { m_mutex };
    m_retiring.push_back(std::move(connection));
    m_reaper_wake.notify_one();
}

void Pool::reaper_body()
{
    std::unique_lock lock { m_mutex };
    while (!m_closed) {
        if (!m_retiring.empty()) {
            auto retired = std::move(m_retiring.back());
            m_retiring.pop_back();
            lock.unlock();
            retired.reset();
            lock.lock();
            continue;
        }
        auto now = m_clock.now();
        std::vector<std::unique_ptr<ConnectionThread>> closing;
        std::optional<time_point> next;
        for (auto idle = m_idle.begin(); idle != m_idle.end();) {
            auto due = closing_due(*idle);
            if (due <= now) {
                closing.push_back(std::move(idle->connection));
                idle = m_idle.erase(idle);
                --m_open;
            } else {
                next = next ? std::min(*next, due) : due;
                ++idle;
            }
        }
        if (!closing.empty()) {
            grant_next_locked();
            lock.unlock();
            closing.clear();
            lock.lock();
            continue;
        }
        m_reaper_until = next.value_or(time_point::max());
        if (next)
            m_clock.wait_until(lock, m_reaper_wake, *next);
        else
            m_reaper_wake.wait(lock);
        m_reaper_until = time_point::min(); // awake: it looks at every idle one anew
    }
}

Pool::Status Pool::status() const
{
    std::lock_guard lock { m_mutex };
    return Status { m_open, m_idle.size(), m_waiters.size() };
}

void Pool::close()
{
    m_giving_up->store(true);
    std::vector<Idle> closing;
    {
        std::lock_guard lock { m_mutex };
        if (m_closed)
            return;
        m_closed = true;
        closing = std::move(m_idle);
        m_idle.clear();
        m_open -= closing.size();
        for (Waiter* waiter : m_waiters)
            waiter->granted_changed.notify_one();
        m_reaper_wake.notify_all();
    }
    for (auto& idle : closing)
        idle.connection.reset(); // one after the other; the last one checkpoints the WAL
    if (m_reaper.joinable())
        m_reaper.join();
    std::vector<std::unique_ptr<ConnectionThread>> retired;
    {
        std::lock_guard lock { m_mutex };
        retired = std::move(m_retiring);
        m_retiring.clear();
    }
}

Result<ExecuteResult> Pool::execute(Query const& query)
{
    auto connection = TRY(acquire());
    return connection.execute(query);
}

Result<std::vector<Row>> Pool::fetch_all(Query const& query)
{
    auto connection = TRY(acquire());
    return connection.fetch_all(query);
}

Result<std::optional<Row>> Pool::fetch_optional(Query const& query)
{
    auto connection = TRY(acquire());
    return connection.fetch_optional(query);
}

Result<Row> Pool::fetch_one(Query const& query)
{
    auto connection = TRY(acquire());
    return connection.fetch_one(query);
}

} // namespace palvo::db
