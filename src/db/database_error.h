#pragma once

#include "base/error.h"

#include <string>
#include <utility>

namespace palvo::db {

// A failure of the pool, a connection or a statement, with the text callers wrap in
// their own messages. `code` is SQLite's extended result code, or 0 for the pool's own
// failures (a time-out, a closed pool, a value that does not decode).
struct DatabaseError {
    int code { 0 };
    std::string message;

    // "error returned from database: (code: {}) {}" around SQLite's code and message.
    static DatabaseError from_sqlite(int extended_code, char const* sqlite_message);
    static DatabaseError pool_timed_out();
    static DatabaseError pool_closed();
    // The pool's own failures that SQLite did not report (decoding, internal faults).
    static DatabaseError other(std::string message);

    operator Error() const { return Error { message }; } // lets TRY pass it to Expected<T>
    bool operator==(DatabaseError const&) const = default;
};

template<typename T> using Result = Expected<T, DatabaseError>;

} // namespace palvo::db
