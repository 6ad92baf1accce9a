// Opening a configured SQLite connection and running statements on it.
#include "db/connection.h"

#include "base/unique_fd.h"
#include "db/statement.h"

#include <fmt/format.h>

#include <fcntl.h>

#include <utility>

namespace palvo::db {

namespace {

// NOMUTEX drops SQLite's own locking, so one thread at a time may use the handle; here that is the
// connection's thread.
constexpr int open_flags
    = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;

// Name and value are pasted in unquoted, so pass only fixed program text. The closing "; " lets
// results be joined into one script.
std::string pragma(std::string_view name, std::string_view value)
{
    return fmt::format("PRAGMA {} = {}; ", name, value);
}

} // namespace

// `busy_wait` must be the object already registered with `handle`, since SQLite keeps calling it
// through a raw pointer.
Connection::Connection(
    std::unique_ptr<BusyWait> busy_wait, ConnectionHandle handle, ConnectionOptions const& options)
    : m_busy_wait(std::move(busy_wait))
    , m_handle(std::move(handle))
    , m_statements(options.statement_cache_capacity)
    , m_observer(options.observer)
{ }

Result<Connection> Connection::open(std::filesystem::path const& file, ConnectionOptions const& options)
{
    // An absolute path starts with "/", so SQLite never reads it as a "file:" URI.
    if (!file.is_absolute())
        return std::unexpected(
            DatabaseError::other(fmt::format("database path is not absolute: {}", file.string())));

    // SQLite would create the file under the process umask (0644 as a rule), and
    // its -wal and -shm files take the database file's mode: a new file starts
    // 0600 here. Whatever else goes wrong is left for SQLite to report.
    UniqueFd created { ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) };

    sqlite3* raw = nullptr;
    int status = sqlite3_open_v2(file.c_str(), &raw, open_flags, nullptr);
    // Wrapped before the status is checked, because a failed open usually still yields a handle
    // that must be closed. It is null only when SQLite could not allocate one, and then just the
    // status code can supply a text.
    ConnectionHandle handle { raw };
    if (status != SQLITE_OK) {
        if (!handle)
            return std::unexpected(DatabaseError::from_sqlite(status, sqlite3_errstr(status)));
        return std::unexpected(
            DatabaseError::from_sqlite(sqlite3_extended_errcode(raw), sqlite3_errmsg(raw)));
    }
    sqlite3_extended_result_codes(raw, 1);
    auto busy_wait = std::make_unique<BusyWait>(options.busy_timeout, options.give_up_waiting);
    // SQLite keeps this raw pointer. Moving the unique_ptr, or later the whole Connection, leaves
    // the BusyWait at the same heap address, so the pointer stays valid.
    sqlite3_busy_handler(raw, BusyWait::handler, busy_wait.get());

    Connection connection { std::move(busy_wait), std::move(handle), options };
    auto settings = pragma("journal_mode", "WAL") + pragma("foreign_keys", "ON");
    if (auto applied = connection.run_script(settings); !applied)
        return std::unexpected(std::move(applied).error());
    return connection;
}

// SQLite keeps only the latest outcome per connection, so call this before any other call on the
// handle.
DatabaseError Connection::error() const
{
    return DatabaseError::from_sqlite(
        sqlite3_extended_errcode(m_handle.get()), sqlite3_errmsg(m_handle.get()));
}

void Connection::observe(std::string_view sql) const
{
    // Callers come here before running the SQL, so a statement that then fails has been shown too.
    if (m_observer)
        m_observer(sql);
}

Result<void> Connection::step_rows(
    std::string const& sql, std::span<Value const> values, RowVisitor const& visit, bool first_only)
{
    auto prepared = m_statements.get(m_handle.get(), sql);
    if (!prepared)
        return std::unexpected(std::move(prepared).error());
    Statement statement { m_handle.get(), *prepared };
    if (auto bound = statement.bind(values); !bound)
        return std::unexpected(std::move(bound).error());

    Row::Columns columns;
    std::optional<Row> row;
    while (true) {
        auto has_row = statement.step();
        if (!has_row)
            return std::unexpected(std::move(has_row).error());
        if (!*has_row)
            return {};
        // Without a visitor the statement is still stepped to its end, so its work completes and
        // any rows it returns are dropped.
        if (!visit)
            continue;
        // Names are read after the first step, since that step may recompile the statement when
        // the schema has changed. An empty result never gets here.
        if (!row) {
            columns = statement.column_names();
            row.emplace(columns, std::vector<Value> {});
        }
        // `columns` is kept outside the row and passed again each time, because the visitor may
        // have moved the row away.
        statement.read_into(*row, columns);
        if (auto visited = visit(*row); !visited || first_only)
            return visited;
    }
}

Result<std::vector<Row>> Connection::run(
    std::string const& sql, std::span<Value const> values, Collect collect)
{
    std::vector<Row> rows;
    // Left empty for Collect::Nothing, which `step_rows` takes as "no visitor".
    RowVisitor keep;
    if (collect != Collect::Nothing)
        keep = [&](Row& row) -> Result<void> {
            rows.push_back(std::move(row));
            return {};
        };
    if (auto stepped = step_rows(sql, values, keep, collect == Collect::FirstRow); !stepped)
        return std::unexpected(std::move(stepped).error());
    return rows;
}

Result<void> Connection::for_each_row(Query const& query, RowVisitor const& visit)
{
    observe(query.sql());
    return step_rows(query.sql(), query.values(), visit, false);
}

Result<ExecuteResult> Connection::execute(Query const& query)
{
    observe(query.sql());
    auto ran = run(query.sql(), query.values(), Collect::Nothing);
    if (!ran)
        return std::unexpected(std::move(ran).error());
    // Both counters belong to the connection, so they must be read before another statement runs
    // on it. After an UPDATE the rowid is still that of the latest earlier insert.
    return ExecuteResult { sqlite3_changes64(m_handle.get()), sqlite3_last_insert_rowid(m_handle.get()) };
}

Result<std::vector<Row>> Connection::fetch_all(Query const& query)
{
    observe(query.sql());
    return run(query.sql(), query.values(), Collect::Rows);
}

Result<std::optional<Row>> Connection::fetch_optional(Query const& query)
{
    observe(query.sql());
    // Holds one row at most: asked for the first of 500 rows, `step_rows` returns after a single
    // visit.
    auto rows = run(query.sql(), query.values(), Collect::FirstRow);
    if (!rows)
        return std::unexpected(std::move(rows).error());
    if (rows->empty())
        return std::nullopt;
    return std::move(rows->front());
}

Result<Row> Connection::fetch_one(Query const& query)
{
    // No `observe` here: `fetch_optional` already does it, and a second call would show the
    // statement twice.
    auto row = fetch_optional(query);
    if (!row)
        return std::unexpected(std::move(row).error());
    if (!*row)
        return std::unexpected(DatabaseError::other("the query returned no row"));
    return std::move(**row);
}

Result<void> Connection::execute_script(std::string_view script)
{
    observe(script);
    return run_script(script);
}

// Statements that ran before a failing one keep their effect unless the caller has opened a
// transaction around the script.
Result<void> Connection::run_script(std::string_view script)
{
    char const* next = script.data();
    char const* end = script.data() + script.size();
    while (next < end) {
        sqlite3_stmt* raw = nullptr;
        char const* tail = nullptr;
        // Compiles one statement and leaves `tail` just past it. For "CREATE TABLE a(x); -- end"
        // the first pass runs the CREATE and the second finds only the comment. Each statement is
        // compiled after the previous one ran, so it can use tables made just before.
        int status = sqlite3_prepare_v2(m_handle.get(), next, static_cast<int>(end - next), &raw, &tail);
        StatementHandle statement { raw };
        if (status != SQLITE_OK)
            return std::unexpected(error());
        next = tail;
        if (!statement) // only white space or comments were left
            continue;
        while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) { }
        if (status != SQLITE_DONE)
            return std::unexpected(error());
    }
    return {};
}

bool Connection::in_transaction() const
{
    // Autocommit is off between BEGIN and its COMMIT or ROLLBACK. SQLite turns it back on when an
    // error makes it roll back by itself, and a ROLLBACK sent after that would fail; hence the
    // check in both rollback methods.
    return sqlite3_get_autocommit(m_handle.get()) == 0;
}

Result<void> Connection::rollback_if_open()
{
    if (!in_transaction())
        return {};
    auto rolled_back = execute(Query { "ROLLBACK" });
    if (!rolled_back)
        return std::unexpected(std::move(rolled_back).error());
    return {};
}

Result<void> Connection::ping()
{
    // Calls `run` directly to bypass the observer; the statement still goes through the cache.
    auto ran = run("SELECT 1", {}, Collect::Nothing);
    if (!ran)
        return std::unexpected(std::move(ran).error());
    return {};
}

Result<void> Connection::rollback_open_transaction()
{
    if (!in_transaction())
        return {};
    // Uses `run_script` rather than `execute`, so the observer does not see it.
    return run_script("ROLLBACK");
}

} // namespace palvo::db
