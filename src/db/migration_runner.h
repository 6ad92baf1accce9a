#pragma once

#include "base/error.h"
#include "db/migration.h"

#include <span>

namespace palvo::db {

class Pool;

// Brings the file's schema up to date on one connection of the pool, keeping one row
// per applied migration in `_migrations`. Runs alone, before the pool is shared.
// Refuses a file with an unfinished migration, with an applied version the program
// does not carry, or with an applied text that differs from the carried one. Each
// pending migration runs in its own transaction, so a failure leaves no trace of it.
Expected<void> run_migrations(Pool& pool, std::span<Migration const> migrations);

} // namespace palvo::db
