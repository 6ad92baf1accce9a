// Opening the database at start: folder, pool, migrations, registration.
#include "db/open_database.h"

#include "base/fatal.h"
#include "base/try.h"
#include "db/database_location.h"
#include "db/embedded_migrations.h"
#include "db/migration_runner.h"
#include "db/pool.h"
#include "shell/app.h"

namespace palvo::db {

// Each step runs only if the one before it succeeded, because TRY returns the first error to the
// caller. A pool therefore reaches the application's shared state only with its migrations
// applied.
Expected<std::shared_ptr<Pool>> open_database(std::filesystem::path const& file, PoolOptions options)
{
    // A bare name such as data.db has an empty parent path, which would leave no folder to create
    // below.
    if (!file.has_parent_path() || !file.has_filename())
        fatal_exit("database path should include a parent directory");
    TRY(create_private_folder(file.parent_path()));
    auto pool = TRY(Pool::connect(file, std::move(options)));
    TRY(run_migrations(*pool, embedded_migrations()));
    return pool;
}

Expected<void> init_database(shell::App& app)
{
    auto file = TRY(database_path(app));
    auto pool = TRY(open_database(file));
    app.manage(std::move(pool));
    return {};
}

} // namespace palvo::db
