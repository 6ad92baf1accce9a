#pragma once

#include "db/connection_thread.h"
#include "db/database_error.h"
#include "db/execute_result.h"
#include "db/query.h"
#include "db/row.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace palvo::db {

class Pool;

// One thread at a time. A connection lent by the pool, given back when this dies. Each
// call runs on the connection's own thread while the caller waits.
class PooledConnection {
public:
    PooledConnection(PooledConnection&& other) noexcept;
    PooledConnection& operator=(PooledConnection&&) = delete;
    ~PooledConnection();

    Result<ExecuteResult> execute(Query const& query);
    Result<std::vector<Row>> fetch_all(Query const& query);
    // Connection::for_each_row; `visit` runs on the connection's thread.
    Result<void> for_each_row(Query const& query, Connection::RowVisitor const& visit);
    Result<std::optional<Row>> fetch_optional(Query const& query);
    Result<Row> fetch_one(Query const& query);
    // A script of program-owned statements (the migrations), run in order.
    Result<void> execute_script(std::string_view script);
    // Sends "ROLLBACK" when a transaction is open; nothing otherwise.
    Result<void> rollback_if_open();

    // Runs job(Connection&) on the connection's thread and gives its result, a Result<T>:
    // several statements for the price of one trip there. The job keeps no reference to
    // the Connection, and nothing in it waits for another connection.
    template<typename F> auto run(F&& job) -> std::invoke_result_t<F&, Connection&>
    {
        return m_connection->run(std::forward<F>(job));
    }

    // Which connection this is: a number that a newly opened connection never repeats.
    std::uint64_t serial() const;
    Result<std::size_t> cached_statement_count();

private:
    friend class Pool;
    PooledConnection(Pool& pool, std::unique_ptr<ConnectionThread> connection);

    Pool* m_pool;
    std::unique_ptr<ConnectionThread> m_connection;
};

} // namespace palvo::db
