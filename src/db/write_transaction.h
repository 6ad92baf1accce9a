#pragma once

#include "db/connection.h"
#include "db/database_error.h"
#include "db/pooled_connection.h"
#include "db/query.h"
#include "db/sql_text.h"

#include <expected>
#include <type_traits>
#include <utility>

namespace palvo::db {

// One thread at a time. A transaction on a lent connection, in one of two forms:
//   run()    the whole transaction in one trip to the connection's thread. What every
//            command body uses: one hand-over instead of one per statement, and the
//            rollback happens there too, before the caller sees the failure.
//   begin()  a scope object that is rolled back when it dies unless commit() succeeded,
//            each statement its own trip. Only for the migration runner (its deferred
//            form) and for tests that hold a transaction open while another connection
//            acts. The connection must outlive it: declare the transaction after the
//            connection.
class WriteTransaction {
public:
    // "BEGIN IMMEDIATE": takes the write lock at once, waiting out the busy timeout
    // behind another writer. A plain BEGIN would read first and then fail at once with
    // "database is locked" when its write meets another writer's in WAL mode.
    static Result<WriteTransaction> begin(PooledConnection& connection);
    // "BEGIN": for the migration runner, which runs alone before the pool is shared.
    static Result<WriteTransaction> begin_deferred(PooledConnection& connection);

    // The whole transaction in one trip to the connection's thread: "BEGIN IMMEDIATE",
    // job(Connection&), then "COMMIT" when the job succeeded. A failed job or commit is
    // rolled back in the same trip, and its error is the result. The job runs on the
    // connection's thread; what it does besides statements must not wait for the
    // database or the UI.
    template<typename F>
    static auto run(PooledConnection& connection, F&& job) -> std::invoke_result_t<F&, Connection&>
    {
        using R = std::invoke_result_t<F&, Connection&>;
        return connection.run([&](Connection& open) -> R {
            if (auto begun = open.execute(Query { begin_statement }); !begun)
                return std::unexpected(std::move(begun).error());
            R result = job(open);
            if (result) {
                auto committed = open.execute(Query { commit_statement });
                if (committed)
                    return result;
                result = std::unexpected(std::move(committed).error());
            }
            roll_back(open);
            return result;
        });
    }

    WriteTransaction(WriteTransaction&& other) noexcept;
    WriteTransaction& operator=(WriteTransaction&&) = delete;
    ~WriteTransaction();

    Result<void> commit();

private:
    static constexpr SqlText begin_statement = "BEGIN IMMEDIATE";
    static constexpr SqlText commit_statement = "COMMIT";

    explicit WriteTransaction(PooledConnection& connection);
    // On the connection's thread; a failed rollback is logged.
    static void roll_back(Connection& connection);

    PooledConnection* m_connection;
    bool m_open { true };
};

} // namespace palvo::db
