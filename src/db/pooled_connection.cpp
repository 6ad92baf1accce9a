// A lent connection: forwards each call to the connection's thread, and goes back home.
#include "db/pooled_connection.h"

#include "db/connection_thread.h"
#include "db/pool.h"

#include <utility>

namespace palvo::db {

// Each statement call goes as a job to the connection thread's run(), and its result is returned
// unchanged. A non-null m_connection marks this object as the current holder, and the destructor
// then hands the connection to Pool::release(). The calls dereference m_connection without
// checking it, so a moved-from object may only be destroyed.
PooledConnection::PooledConnection(Pool& pool, std::unique_ptr<ConnectionThread> connection)
    : m_pool(&pool)
    , m_connection(std::move(connection))
{ }

// Moving leaves the other pointer null, so only the new object gives the connection back.
PooledConnection::PooledConnection(PooledConnection&& other) noexcept
    : m_pool(other.m_pool)
    , m_connection(std::move(other.m_connection))
{ }

PooledConnection::~PooledConnection()
{
    // release() rolls back an open transaction on the connection's thread, so dying here can wait
    // for that.
    if (m_connection)
        m_pool->release(std::move(m_connection));
}

Result<ExecuteResult> PooledConnection::execute(Query const& query)
{
    // Capturing by reference works because the caller waits in run() until the job ends, so query
    // outlives it.
    return m_connection->run([&](Connection& connection) { return connection.execute(query); });
}

Result<std::vector<Row>> PooledConnection::fetch_all(Query const& query)
{
    return m_connection->run([&](Connection& connection) { return connection.fetch_all(query); });
}

Result<void> PooledConnection::for_each_row(Query const& query, Connection::RowVisitor const& visit)
{
    return m_connection->run([&](Connection& connection) { return connection.for_each_row(query, visit); });
}

Result<std::optional<Row>> PooledConnection::fetch_optional(Query const& query)
{
    return m_connection->run([&](Connection& connection) { return connection.fetch_optional(query); });
}

Result<Row> PooledConnection::fetch_one(Query const& query)
{
    return m_connection->run([&](Connection& connection) { return connection.fetch_one(query); });
}

Result<void> PooledConnection::execute_script(std::string_view script)
{
    return m_connection->run([&](Connection& connection) { return connection.execute_script(script); });
}

Result<void> PooledConnection::rollback_if_open()
{
    return m_connection->run([](Connection& connection) { return connection.rollback_if_open(); });
}

std::uint64_t PooledConnection::serial() const
{
    return m_connection->serial();
}

Result<std::size_t> PooledConnection::cached_statement_count()
{
    // The explicit return type wraps the plain size in the Result that run() hands back.
    return m_connection->run(
        [](Connection& connection) -> Result<std::size_t> { return connection.statement_cache().size(); });
}

} // namespace palvo::db
