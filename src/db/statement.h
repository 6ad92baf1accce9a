#pragma once

#include "db/database_error.h"
#include "db/row.h"
#include "db/value.h"

#include <sqlite3.h>

#include <span>

namespace palvo::db {

// Owned by its connection thread. One run of a prepared statement that the cache
// owns: binds the values, steps, reads rows, and resets the statement when it ends.
class Statement {
public:
    Statement(sqlite3* connection, sqlite3_stmt* statement);
    ~Statement();
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    // Binds value i to parameter i + 1: plain "?" and numbered "?N" placeholders alike.
    Result<void> bind(std::span<Value const> values);
    // True when a row is ready, false when the statement is done.
    Result<bool> step();
    Row::Columns column_names() const;
    // The current row into `row`, in place of what it held (its storage reused).
    void read_into(Row& row, Row::Columns const& columns) const;

private:
    DatabaseError error() const;

    sqlite3* m_connection;
    sqlite3_stmt* m_statement;
};

} // namespace palvo::db
