#pragma once

#include "db/database_error.h"

namespace palvo::db {

class PooledConnection;

// One thread at a time. A transaction on a lent connection, rolled back when it dies
// unless commit() succeeded. The connection must outlive it: declare the transaction
// after the connection.
class WriteTransaction {
public:
    // "BEGIN IMMEDIATE": takes the write lock at once, waiting out the busy timeout
    // behind another writer. A plain BEGIN would read first and then fail at once with
    // "database is locked" when its write meets another writer's in WAL mode.
    static Result<WriteTransaction> begin(PooledConnection& connection);
    // "BEGIN": for the migration runner, which runs alone before the pool is shared.
    static Result<WriteTransaction> begin_deferred(PooledConnection& connection);

    WriteTransaction(WriteTransaction&& other) noexcept;
    WriteTransaction& operator=(WriteTransaction&&) = delete;
    ~WriteTransaction();

    Result<void> commit();

private:
    explicit WriteTransaction(PooledConnection& connection);

    PooledConnection* m_connection;
    bool m_open { true };
};

} // namespace palvo::db
