#pragma once

#include "db/busy_wait.h"
#include "db/connection_options.h"
#include "db/database_error.h"
#include "db/execute_result.h"
#include "db/query.h"
#include "db/row.h"
#include "db/sqlite_handles.h"
#include "db/statement_cache.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace palvo::db {

// Owned by its connection thread. One open SQLite connection: read-write, created when
// missing, extended result codes, the busy timeout, WAL and foreign keys; and its cache
// of prepared statements.
class Connection {
public:
    // The file is used only as an absolute path, never as a URI.
    static Result<Connection> open(std::filesystem::path const& file, ConnectionOptions const& options);

    Result<ExecuteResult> execute(Query const& query);
    Result<std::vector<Row>> fetch_all(Query const& query);
    // Each row in turn, read into one row object that the next row overwrites, so a long
    // result is never held whole; `visit` may take the row. The first failure of `visit`
    // ends the fetch as its result.
    using RowVisitor = std::function<Result<void>(Row&)>;
    Result<void> for_each_row(Query const& query, RowVisitor const& visit);
    // The first row, if any; the statement is not stepped further.
    Result<std::optional<Row>> fetch_optional(Query const& query);
    // The first row; "the query returned no row" when there is none.
    Result<Row> fetch_one(Query const& query);
    // Runs a script of program-owned statements in order (the migrations), uncached.
    Result<void> execute_script(std::string_view script);

    bool in_transaction() const;
    // Sends "ROLLBACK" when a transaction is open (shown like any statement); nothing otherwise.
    Result<void> rollback_if_open();
    // The pool's checks, not shown to the observer.
    Result<void> ping();
    Result<void> rollback_open_transaction();

    StatementCache const& statement_cache() const { return m_statements; }

private:
    Connection(
        std::unique_ptr<BusyWait> busy_wait, ConnectionHandle handle, ConnectionOptions const& options);
    enum class Collect { Rows, FirstRow, Nothing };
    Result<std::vector<Row>> run(std::string const& sql, std::span<Value const> values, Collect collect);
    // Visits the rows until the statement is done, or only the first row when `first_only`.
    Result<void> step_rows(
        std::string const& sql, std::span<Value const> values, RowVisitor const& visit, bool first_only);
    Result<void> run_script(std::string_view script);
    DatabaseError error() const;
    void observe(std::string_view sql) const;

    std::unique_ptr<BusyWait> m_busy_wait; // before the handle, which calls it until closed
    ConnectionHandle m_handle;
    StatementCache m_statements; // declared after the handle, so its statements are finalized first
    StatementObserver m_observer;
};

} // namespace palvo::db
