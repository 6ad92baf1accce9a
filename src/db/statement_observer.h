#pragma once

#include <functional>
#include <string_view>

namespace palvo::db {

// Sees the text of every statement a caller sends, on the connection's thread, just
// before it runs (tests assert what was sent). The pool's own housekeeping (the
// connection's pragmas, the ping, the rollback of a connection given back mid-
// transaction) is not shown. Called from several threads at once.
using StatementObserver = std::function<void(std::string_view sql)>;

} // namespace palvo::db
