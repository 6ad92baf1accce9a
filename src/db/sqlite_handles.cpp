// Closing a connection: a refusal means a statement outlived it, which is a fault here.
#include "db/sqlite_handles.h"

#include "base/log.h"
#include "db/log_target.h"

namespace palvo::db {

void CloseConnection::operator()(sqlite3* connection) const noexcept
{
    int status = sqlite3_close(connection);
    if (status != SQLITE_OK) {
        try {
            log::warn(log_target, "closing a database connection failed: {}", sqlite3_errstr(status));
        } catch (...) { }
        sqlite3_close_v2(connection); // closes once the stray statements are finalized
    }
}

} // namespace palvo::db
