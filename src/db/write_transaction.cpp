// A transaction scope: committed on request, rolled back on every other way out.
#include "db/write_transaction.h"

#include "base/log.h"
#include "base/try.h"
#include "db/log_target.h"
#include "db/pooled_connection.h"
#include "db/query.h"

#include <utility>

namespace palvo::db {

WriteTransaction::WriteTransaction(PooledConnection& connection)
    : m_connection(&connection)
{ }

WriteTransaction::WriteTransaction(WriteTransaction&& other) noexcept
    : m_connection(other.m_connection)
    , m_open(std::exchange(other.m_open, false))
{ }

Result<WriteTransaction> WriteTransaction::begin(PooledConnection& connection)
{
    TRY(connection.execute(Query { "BEGIN IMMEDIATE" }));
    return WriteTransaction { connection };
}

Result<WriteTransaction> WriteTransaction::begin_deferred(PooledConnection& connection)
{
    TRY(connection.execute(Query { "BEGIN" }));
    return WriteTransaction { connection };
}

WriteTransaction::~WriteTransaction()
{
    if (!m_open)
        return;
    if (auto rolled_back = m_connection->rollback_if_open(); !rolled_back)
        log::warn(log_target, "rolling back a transaction failed: {}", rolled_back.error().message);
}

Result<void> WriteTransaction::commit()
{
    TRY(m_connection->execute(Query { "COMMIT" }));
    m_open = false;
    return {};
}

} // namespace palvo::db
