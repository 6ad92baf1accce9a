// The pool's error texts, made in one place so every layer reports them alike.
#include "db/database_error.h"

#include <fmt/format.h>

namespace palvo::db {

DatabaseError DatabaseError::from_sqlite(int extended_code, char const* sqlite_message)
{
    return DatabaseError { extended_code,
        fmt::format("error returned from database: (code: {}) {}", extended_code,
            sqlite_message ? sqlite_message : "unknown error") };
}

DatabaseError DatabaseError::pool_timed_out()
{
    return DatabaseError { 0, "pool timed out while waiting for an open connection" };
}

DatabaseError DatabaseError::pool_closed()
{
    return DatabaseError { 0, "attempted to acquire a connection on a closed pool" };
}

DatabaseError DatabaseError::other(std::string message)
{
    return DatabaseError { 0, std::move(message) };
}

} // namespace palvo::db
