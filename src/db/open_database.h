#pragma once

#include "base/error.h"
#include "db/pool_options.h"

#include <filesystem>
#include <memory>

namespace palvo::shell {
class App;
}

namespace palvo::db {

class Pool;

// Creates the file's folder, opens the pool on the file (one connection at once) and
// applies the carried migrations; on a migration failure the pool is dropped.
// The caller waits for all of it.
Expected<std::shared_ptr<Pool>> open_database(std::filesystem::path const& file, PoolOptions options = {});

// The start-up step: finds the file, opens and migrates it, and registers the pool as
// the application's shared state. Errors come back unchanged; nothing is registered then.
Expected<void> init_database(shell::App& app);

} // namespace palvo::db
