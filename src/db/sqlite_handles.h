#pragma once

#include <sqlite3.h>

#include <memory>

namespace palvo::db {

struct CloseConnection {
    void operator()(sqlite3*) const noexcept;
};

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};

// The owners of SQLite's two handles. A connection closes with sqlite3_close, which
// refuses while a statement is unfinalized: statements must die before their connection.
using ConnectionHandle = std::unique_ptr<sqlite3, CloseConnection>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

} // namespace palvo::db
