// A transaction scope: committed on request, rolled back on every other way out.
#include "db/write_transaction.h"

#include "base/log.h"
#include "base/try.h"
#include "db/log_target.h"

namespace palvo::db {

namespace {

void log_if_failed(Result<void> const& rolled_back)
{
    if (!rolled_back)
        log::warn(log_target, "rolling back a transaction failed: {}", rolled_back.error().message);
}

} // namespace

WriteTransaction::WriteTransaction(PooledConnection& connection)
    : m_connection(&connection)
{ }

// Marks the source as closed, so just one of the two destructors rolls back.
WriteTransaction::WriteTransaction(WriteTransaction&& other) noexcept
    : m_connection(other.m_connection)
    , m_open(std::exchange(other.m_open, false))
{ }

Result<WriteTransaction> WriteTransaction::begin(PooledConnection& connection)
{
    // A failed BEGIN returns here, so an object exists only once its transaction is open.
    TRY(connection.execute(Query { begin_statement }));
    return WriteTransaction { connection };
}

Result<WriteTransaction> WriteTransaction::begin_deferred(PooledConnection& connection)
{
    TRY(connection.execute(Query { "BEGIN" }));
    return WriteTransaction { connection };
}

WriteTransaction::~WriteTransaction()
{
    if (m_open)
        log_if_failed(m_connection->rollback_if_open());
}

Result<void> WriteTransaction::commit()
{
    // A failed COMMIT returns with m_open still true, and the destructor then rolls back. Clearing
    // the flag first would leave the transaction open on the connection.
    TRY(m_connection->execute(Query { commit_statement }));
    m_open = false;
    return {};
}

void WriteTransaction::roll_back(Connection& connection)
{
    // The rollback's own failure goes to the log alone, so run() still returns the error of the
    // job or commit that caused it.
    log_if_failed(connection.rollback_if_open());
}

} // namespace palvo::db
