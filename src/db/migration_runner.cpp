// The migration runner: checks the bookkeeping table, then applies what is pending.
#include "db/migration_runner.h"

#include "base/try.h"
#include "db/pool.h"
#include "db/write_transaction.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace palvo::db {

namespace {

// Keeps the message only; SQLite's code survives just inside that text.
Error runner_error(DatabaseError const& error)
{
    return Error { fmt::format("while executing migrations: {}", error.message) };
}

// Runs one step of the runner's own; its failure reads "while executing migrations: {}".
template<typename T> Expected<T> step(Result<T> result)
{
    if (!result)
        return std::unexpected(runner_error(result.error()));
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*result);
}

// The script and its bookkeeping row share one transaction, so neither is stored without the
// other. The script must therefore hold no BEGIN or COMMIT of its own.
Expected<void> apply(PooledConnection& connection, Migration const& migration)
{
    auto started = std::chrono::steady_clock::now();
    auto transaction = TRY(step(WriteTransaction::begin_deferred(connection)));
    // Not passed through `step`, so that the text names the version, as in "while executing
    // migration 7: ...".
    if (auto applied = connection.execute_script(migration.sql); !applied)
        return std::unexpected(Error {
            fmt::format("while executing migration {}: {}", migration.version, applied.error().message) });
    TRY(step(connection.execute(
        Query { "INSERT INTO _migrations ( version, description, success, checksum, execution_time ) "
                "VALUES ( ?1, ?2, TRUE, ?3, -1 )",
            { migration.version, std::string(migration.description),
                Blob(migration.checksum.begin(), migration.checksum.end()) } })));
    TRY(step(transaction.commit()));

    auto elapsed
        = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
    // The time includes the commit, so it can only be written afterwards. If this update is lost
    // the row keeps -1, and the migration still counts as applied, because later runs look only at
    // success and checksum.
    TRY(step(connection.execute(Query { "UPDATE _migrations SET execution_time = ?1 WHERE version = ?2",
        { static_cast<std::int64_t>(elapsed.count()), migration.version } })));
    return {};
}

} // namespace

Expected<void> run_migrations(Pool& pool, std::span<Migration const> migrations)
{
    auto connection = TRY(pool.acquire());

    TRY(step(
        connection.execute(Query { "CREATE TABLE IF NOT EXISTS _migrations ( version BIGINT PRIMARY KEY, "
                                   "description TEXT NOT NULL, installed_on TIMESTAMP NOT NULL DEFAULT "
                                   "CURRENT_TIMESTAMP, success BOOLEAN NOT NULL, checksum BLOB NOT NULL, "
                                   "execution_time BIGINT NOT NULL );" })));

    auto unfinished = TRY(step(connection.fetch_optional(
        Query { "SELECT version FROM _migrations WHERE success = false ORDER BY version LIMIT 1" })));
    if (unfinished) {
        auto version = TRY(step(unfinished->get<std::int64_t>("version")));
        return std::unexpected(Error { fmt::format(
            "migration {} is partially applied; fix and remove row from `_migrations` table", version) });
    }

    std::map<std::int64_t, Blob> applied;
    for (auto const& row : TRY(step(
             connection.fetch_all(Query { "SELECT version, checksum FROM _migrations ORDER BY version" })))) {
        auto version = TRY(step(row.get<std::int64_t>("version")));
        applied.emplace(version, TRY(step(row.get<Blob>("checksum"))));
    }

    // Pointers into the caller's span, sorted without copying the records. Versions must be
    // unique: a repeated pending one would run its script twice and fail on the primary key.
    std::vector<Migration const*> carried;
    for (auto const& migration : migrations)
        carried.push_back(&migration);
    std::ranges::sort(carried, {}, [](Migration const* m) { return m->version; });

    // Checked in full before anything is applied: with 1, 2 and 3 in the table and only 1 and 2
    // carried, the run stops at 3 and changes no schema.
    for (auto const& [version, checksum] : applied) {
        bool known = std::ranges::any_of(carried, [&](Migration const* m) { return m->version == version; });
        if (!known)
            return std::unexpected(Error { fmt::format(
                "migration {} was previously applied but is missing in the resolved migrations", version) });
    }

    // With 1 and 3 applied and 1, 2 and 3 carried, 1 is compared and skipped, 2 is applied
    // although 3 is already there, then 3 is compared. Digests are compared in this same pass, so
    // a mismatch at 3 is reported after 2 has been committed.
    for (Migration const* migration : carried) {
        if (auto found = applied.find(migration->version); found != applied.end()) {
            // Lengths count too: a stored digest that is cut short does not match.
            if (!std::ranges::equal(found->second, migration->checksum))
                return std::unexpected(Error { fmt::format(
                    "migration {} was previously applied but has been modified", migration->version) });
            continue;
        }
        TRY(apply(connection, *migration));
    }
    return {};
}

} // namespace palvo::db
