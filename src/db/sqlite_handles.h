#pragma once

#include "base/c_ptr.h"

#include <sqlite3.h>

#include <memory>

namespace palvo::db {

struct CloseConnection {
    void operator()(sqlite3*) const noexcept;
};

// The owners of SQLite's two handles. A connection closes with sqlite3_close, which
// refuses while a statement is unfinalized: statements must die before their connection.
using ConnectionHandle = std::unique_ptr<sqlite3, CloseConnection>;
using StatementHandle = CPtr<sqlite3_stmt, &sqlite3_finalize>;

} // namespace palvo::db
