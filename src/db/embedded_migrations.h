#pragma once

#include "db/migration.h"

#include <span>

namespace palvo::db {

// The released migrations of src/db/migrations, in ascending version order: a file
// "<version>_<description with underscores>.sql" becomes one record.
std::span<Migration const> embedded_migrations();

} // namespace palvo::db
