/*
 * Exercises the SQLite connection pool through its public calls: lending, queueing, timeouts,
 * reuse and closing, then transactions, tasks run on a lent connection, placeholders and the
 * decoding of rows. The fixture opens a new file in a temporary folder and hooks a statement
 * journal into the pool, so tests can compare the SQL that was sent. Tests about age hand the pool
 * a stepped clock and move the time themselves. A connection goes back when its handle dies, which
 * is why many tests use inner blocks: the closing brace is the give-back.
 */
#include "db/pool.h"

#include "base/locked.h"
#include "base/try.h"
#include "db/query_builder.h"
#include "db/write_transaction.h"
#include "support/case_name.h"
#include "support/database_test.h"
#include "support/poll_until.h"
#include "support/statement_journal.h"
#include "support/stepped_clock.h"
#include "support/temp_dir.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <expected>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace palvo::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class PoolTest : public ::testing::Test {
protected:
    // Takes the options by value and adds the journal's observer, so a test sets just what it
    // cares about and still gets its statements recorded.
    std::shared_ptr<db::Pool> connect(db::PoolOptions options = {})
    {
        options.connection.observer = journal.observer();
        auto pool = db::Pool::connect(folder / "palvo.sqlite3", options);
        EXPECT_TRUE(pool.has_value()) << pool.error().message;
        return pool.value_or(nullptr);
    }

    // For tests in which lending must succeed. On a failure the message is recorded first, and
    // then value() throws, which ends the calling test.
    db::PooledConnection acquire(db::Pool& pool)
    {
        auto connection = pool.acquire();
        EXPECT_TRUE(connection.has_value()) << connection.error().message;
        return std::move(connection).value();
    }

    TempDir folder;
    StatementJournal journal;
    SteppedClock clock; // before each pool, which reads it until it dies
};

TEST_F(PoolTest, TheSixthAcquirerWaitsAndWaitersAreServedInArrivalOrder)
{
    auto pool = connect();
    // Five is the default limit, so these handles use up the pool. Status lists open, idle and
    // waiting in that order: 5, 0, 0 means that all five are lent and nobody waits.
    std::vector<db::PooledConnection> held;
    for (int i = 0; i < 5; ++i)
        held.push_back(acquire(*pool));
    EXPECT_EQ(pool->status(), (db::Pool::Status { 5, 0, 0 }));

    Locked<std::vector<int>> served;
    std::vector<std::jthread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&, i] {
            auto connection = pool->acquire();
            served.with_lock([&](auto& order) { order.push_back(connection ? i : -1); });
        }); // each gives its connection back at once, to the next in line
        // The next thread starts only after this one is counted as waiting. Without that, the
        // threads could reach the pool in any order and the expected 0, 1, 2 would prove nothing.
        ASSERT_TRUE(palvo::testing::poll_until([&] {
            return pool->status().waiting == static_cast<std::size_t>(i + 1);
        })) << "the awaited state never came";
    }
    // Three waiters have not made the pool open a sixth connection.
    EXPECT_EQ(pool->status().open, 5u);

    // Gives back one connection, which then passes through the three waiters in turn.
    held.pop_back();
    // Destroying a jthread joins it, so the waiters have finished before the order is read.
    waiters.clear();

    EXPECT_EQ(served.with_lock([](auto const& order) { return order; }), (std::vector<int> { 0, 1, 2 }));
    // Four handles are still held and the one that went round is idle, hence 5 open, 1 idle and 0
    // waiting.
    EXPECT_EQ(pool->status(), (db::Pool::Status { 5, 1, 0 }));
}

TEST_F(PoolTest, AnAcquirerThatWaitsTooLongTimesOutWithThePoolsText)
{
    db::PoolOptions options;
    options.max_connections = 1;
    options.acquire_timeout = 50ms;
    auto pool = connect(options);
    // Holds the single connection for the whole test, so the next acquire can end only by its
    // timeout.
    auto held = acquire(*pool);

    auto late = pool->acquire();

    ASSERT_FALSE(late.has_value());
    EXPECT_EQ(late.error().message, "pool timed out while waiting for an open connection");
    // The waiting count is back at 0: an acquirer that gave up has left the queue.
    EXPECT_EQ(pool->status(), (db::Pool::Status { 1, 0, 0 }));
}

// The reaper's times are the stepped clock's: it closes what falls due at a step, and
// SteppedClock::wait_for_sleeper shows that it has looked at the idle ones and sleeps.
TEST_F(PoolTest, AnIdleConnectionClosesAfterTheIdleTimeout)
{
    db::PoolOptions options;
    options.idle_timeout = 300ms;
    options.clock = &clock;
    auto pool = connect(options);
    auto start = clock.now();
    {
        // Both are held at the same time, which forces two connections open; one after the other
        // would reuse the first.
        auto a = acquire(*pool);
        auto b = acquire(*pool);
    }

    clock.advance(299ms);
    // Waits until the reaper sleeps towards 300 ms. The count of 2 below then means that it looked
    // at 299 ms and closed nothing, not that it hadn't run yet.
    ASSERT_TRUE(clock.wait_for_sleeper(start + 300ms));
    EXPECT_EQ(pool->status().open, 2u);

    // The total is now exactly 300 ms, and a connection idle for just the timeout is already due.
    clock.advance(1ms);
    ASSERT_TRUE(palvo::testing::poll_until([&] { return pool->status().open == 0; }))
        << "the awaited state never came";

    // The pool may shrink to nothing and still works: it opens a new connection on demand.
    auto again = acquire(*pool);
    EXPECT_EQ(pool->status(), (db::Pool::Status { 1, 0, 0 }));
}

// The reaper, asleep until the newer connection's end, is woken for an older one given
// back later whose lifetime ends first (no step comes between: only that give-back can
// wake it), and the two do not close together.
TEST_F(PoolTest, AnIdleConnectionClosesAtItsOwnLifetimeEvenWhenGivenBackLast)
{
    // The older connection is opened at 0 ms and ends at 1500; the newer is opened at 600 ms and
    // ends at 2100. The older one goes back last, so the order of return differs from the order of
    // expiry.
    db::PoolOptions options;
    options.max_lifetime = 1500ms;
    options.clock = &clock;
    auto pool = connect(options);
    auto start = clock.now();
    auto older = acquire(*pool);
    clock.advance(600ms);
    auto newer = acquire(*pool);
    // The older one is still held, so the second acquire has to open another connection.
    ASSERT_NE(newer.serial(), older.serial());

    {
        // Moving the handle into a local of this block gives the connection back at the closing
        // brace.
        auto given_back = std::move(newer);
    }
    ASSERT_TRUE(clock.wait_for_sleeper(start + 2100ms)); // asleep until the newer one's end
    {
        auto given_back = std::move(older);
    }
    ASSERT_TRUE(clock.wait_for_sleeper(start + 1500ms)); // woken, now until the older one's end
    EXPECT_EQ(pool->status().idle, 2u);

    // 600 + 900 = 1500 ms, the older one's end, with the newer one still 600 ms away from its own.
    clock.advance(900ms);
    // Polls for fewer than two, not for exactly one, so that closing both by mistake ends the wait
    // and is caught by the check below.
    ASSERT_TRUE(palvo::testing::poll_until([&] { return pool->status().open < 2; }))
        << "the awaited state never came";
    EXPECT_EQ(pool->status(), (db::Pool::Status { 1, 1, 0 }));
}

TEST_F(PoolTest, AConnectionPastItsLifetimeIsNotReused)
{
    db::PoolOptions options;
    options.max_lifetime = 100ms;
    options.clock = &clock;
    auto pool = connect(options);
    auto first = acquire(*pool);
    auto first_serial = first.serial();
    // The age now equals the limit exactly, and that already counts as too old.
    clock.advance(100ms);

    {
        auto dropped = std::move(first);
    } // given back too old: closed, not kept

    // No polling is needed: the connection is closed as it is given back, not later by the reaper.
    EXPECT_EQ(pool->status().open, 0u);
    auto second = acquire(*pool);
    EXPECT_NE(second.serial(), first_serial);
}

TEST_F(PoolTest, AnIdleConnectionIsReusedAndPingedWithoutShowingThePing)
{
    auto pool = connect();
    std::uint64_t serial = 0;
    {
        auto connection = acquire(*pool);
        serial = connection.serial();
    }
    // Drops what the first use recorded, so the empty journal below speaks for the second acquire
    // alone.
    journal.clear();

    auto again = acquire(*pool);

    // The serial identifies a connection, so an equal one proves reuse and not a new connection to
    // the same file.
    EXPECT_EQ(again.serial(), serial);
    EXPECT_TRUE(journal.statements().empty());
}

TEST_F(PoolTest, ADroppedTransactionIsRolledBack)
{
    auto pool = connect();
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    journal.clear();
    {
        // The transaction is declared after the connection and so dies first, which lets it send
        // its ROLLBACK while the connection is still held.
        auto connection = acquire(*pool);
        auto transaction = db::WriteTransaction::begin(connection);
        ASSERT_TRUE(transaction.has_value()) << transaction.error().message;
        ASSERT_TRUE(connection.execute(db::Query { "INSERT INTO t VALUES (1)" }));
    }

    // Begins with IMMEDIATE, so the write lock is taken at the start and not at the first INSERT.
    EXPECT_THAT(journal.statements(), ElementsAre("BEGIN IMMEDIATE", "INSERT INTO t VALUES (1)", "ROLLBACK"));
    auto count = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" });
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), 0);
}

TEST_F(PoolTest, ACommittedTransactionStays)
{
    auto pool = connect();
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    journal.clear();
    {
        auto connection = acquire(*pool);
        auto transaction = db::WriteTransaction::begin(connection);
        ASSERT_TRUE(connection.execute(db::Query { "INSERT INTO t VALUES (1)" }));
        // After a commit the guard has nothing left to undo, so its end adds no ROLLBACK to the
        // journal.
        ASSERT_TRUE(transaction->commit());
    }

    EXPECT_THAT(journal.statements(), ElementsAre("BEGIN IMMEDIATE", "INSERT INTO t VALUES (1)", "COMMIT"));
    auto count = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" });
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), 1);
}

// A whole transaction in one trip: `t` refers to `parent` with a deferred key, so a
// row naming no parent passes its INSERT and fails at COMMIT.
struct OneTripCase : palvo::testing::NamedCase<OneTripCase> {
    std::vector<db::SqlText> job; // run in order, up to the first failure
    bool another_writer; // holds the write lock throughout
    std::expected<std::int64_t, std::string> result; // the last inserted row id, or the error
    // The exact statements the trip should send, including its BEGIN and its COMMIT or ROLLBACK.
    std::vector<std::string> sent;
    // Counted once the trip is over and the other writer, if there is one, has let go.
    std::int64_t rows_kept;
};

class TransactionInOneTrip : public PoolTest, public ::testing::WithParamInterface<OneTripCase> { };

// Runs one job through WriteTransaction::run and checks four things: the value or error it
// returns, the statements sent, that no transaction stays open on the connection, and what the
// table holds afterwards.
TEST_P(TransactionInOneTrip, CommitsOnlyWhatSucceededWhole)
{
    db::PoolOptions options;
    // Kept short because one case has to wait it out in full.
    options.connection.busy_timeout = 100ms;
    auto pool = connect(options);
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE parent (id INTEGER PRIMARY KEY)" }));
    ASSERT_TRUE(pool->execute(db::Query { "INSERT INTO parent VALUES (1)" }));
    // The deferred key moves the check from the INSERT to the COMMIT. SQLite enforces foreign keys
    // only on connections that have it switched on, so the failing commit also shows that the pool
    // does so.
    ASSERT_TRUE(pool->execute(
        db::Query { "CREATE TABLE t (x INTEGER REFERENCES parent (id) DEFERRABLE INITIALLY DEFERRED)" }));
    std::optional<db::PooledConnection> writer;
    if (GetParam().another_writer) {
        // A separate connection takes the write lock and keeps it, as a second writer on the same
        // file would.
        writer.emplace(acquire(*pool));
        ASSERT_TRUE(writer->execute(db::Query { "BEGIN IMMEDIATE" }));
    }
    // Cleared after the setup, so the other writer's BEGIN IMMEDIATE is not counted among the
    // trip's statements.
    journal.clear();
    auto connection = acquire(*pool);

    auto result
        = db::WriteTransaction::run(connection, [&](db::Connection& open) -> db::Result<std::int64_t> {
              std::int64_t last = 0;
              // TRY returns from the job at the first failing statement, so the ones after it are
              // not sent, and run() gets the error to pass on.
              for (auto const& statement : GetParam().job)
                  last = TRY(open.execute(db::Query { statement })).last_insert_id;
              return last;
          });

    if (GetParam().result) {
        ASSERT_TRUE(result.has_value()) << result.error().message;
        EXPECT_EQ(*result, *GetParam().result);
    } else {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().message, GetParam().result.error());
    }
    EXPECT_EQ(journal.statements(), GetParam().sent);
    // Holds for success and failure alike: a connection still inside a transaction would spoil the
    // next use.
    EXPECT_FALSE(
        connection.run([](db::Connection& open) -> db::Result<bool> { return open.in_transaction(); })
            .value());
    // Gives the writer's connection back, which ends its open transaction before the rows are
    // counted.
    writer.reset();
    auto count = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" });
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), GetParam().rows_kept);
}

// A failed COMMIT leaves the transaction open in SQLite, so that case needs a ROLLBACK after it; a
// failed BEGIN opened nothing and gets none. Code 787 is SQLite's extended code for a foreign key:
// 19 for a constraint plus 3 * 256. In the first case both rows name parent 1, and the result 2 is
// the second row's id.
INSTANTIATE_TEST_SUITE_P(Pool, TransactionInOneTrip,
    ::testing::Values(
        OneTripCase { "JobSucceeds", { "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (1)" }, false, 2,
            { "BEGIN IMMEDIATE", "INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (1)", "COMMIT" }, 2 },
        OneTripCase { "JobFails", { "INSERT INTO t VALUES (1)", "INSERT INTO missing VALUES (1)" }, false,
            std::unexpected("error returned from database: (code: 1) no such table: missing"),
            { "BEGIN IMMEDIATE", "INSERT INTO t VALUES (1)", "INSERT INTO missing VALUES (1)", "ROLLBACK" },
            0 },
        OneTripCase { "CommitFails", { "INSERT INTO t VALUES (2)" }, false,
            std::unexpected("error returned from database: (code: 787) FOREIGN KEY constraint failed"),
            { "BEGIN IMMEDIATE", "INSERT INTO t VALUES (2)", "COMMIT", "ROLLBACK" }, 0 },
        OneTripCase { "BeginWaitsOutTheBusyTimeout", { "INSERT INTO t VALUES (1)" }, true,
            std::unexpected("error returned from database: (code: 5) database is locked"),
            { "BEGIN IMMEDIATE" }, 0 }),
    case_name);

TEST_F(PoolTest, AConnectionGivenBackInsideATransactionComesBackWithoutIt)
{
    db::PoolOptions options;
    // With one connection, the statements after the block must run on the very one that was given
    // back.
    options.max_connections = 1;
    auto pool = connect(options);
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    {
        auto connection = acquire(*pool);
        // Sent as plain SQL without a guard object, so nothing but the give-back itself can end
        // this transaction.
        ASSERT_TRUE(connection.execute(db::Query { "BEGIN" }));
        ASSERT_TRUE(connection.execute(db::Query { "INSERT INTO t VALUES (1)" }));
    }

    auto count = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" });
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), 0);
    EXPECT_TRUE(pool->execute(db::Query { "BEGIN" })); // would fail inside a transaction
}

TEST_F(PoolTest, EachConnectionKeepsAHundredPreparedStatements)
{
    auto pool = connect();
    auto connection = acquire(*pool);
    auto cached = [&] { return connection.cached_statement_count().value(); };
    auto base = cached(); // the ping's own statement
    // The same text twice adds one entry, because the second run finds the prepared statement of
    // the first.
    ASSERT_TRUE(connection.execute(db::Query { "SELECT 2" }));
    ASSERT_TRUE(connection.execute(db::Query { "SELECT 2" }));
    EXPECT_EQ(cached(), base + 1);

    db::QueryBuilder text { "SELECT 0" };
    for (int i = 0; i < 150; ++i) {
        // One more term per pass makes 150 different texts, so none can reuse the statement of
        // another.
        text.push(" + 1");
        // Builds from a copy, because building uses up the builder and the text has to keep
        // growing.
        ASSERT_TRUE(connection.fetch_one(db::Query { db::QueryBuilder(text).build() }));
    }
    // More than 150 texts have passed through by now; the cache stops at 100 and gives up older
    // statements for new ones.
    EXPECT_EQ(cached(), 100u);
}

TEST_F(PoolTest, ClosingAtExitFoldsTheWalIntoTheFile)
{
    auto pool = connect();
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    {
        // Two connections are open at once, so the WAL can go only after both have been closed.
        auto a = acquire(*pool);
        auto b = acquire(*pool);
        ASSERT_TRUE(a.execute(db::Query { "INSERT INTO t VALUES (1)" }));
    }
    ASSERT_TRUE(std::filesystem::exists(folder / "palvo.sqlite3-wal"));

    // Drops the last reference to the pool. SQLite copies the WAL into the main file and deletes
    // it when the last connection to the database closes.
    pool.reset();

    EXPECT_FALSE(std::filesystem::exists(folder / "palvo.sqlite3-wal"));
}

TEST_F(PoolTest, AClosedPoolRefusesToLend)
{
    auto pool = connect();
    // The pool object lives on after close(), and a later acquire has to fail with an error at
    // once and not wait.
    pool->close();

    auto connection = pool->acquire();

    ASSERT_FALSE(connection.has_value());
    EXPECT_EQ(connection.error().message, "attempted to acquire a connection on a closed pool");
}

// What a task started on an idle connection saw there, once it ended.
struct LentRun {
    std::thread::id task_thread;
    std::vector<std::thread::id> job_threads; // each run() the task sent
    std::vector<std::uint64_t> serials; // each connection it acquired
    std::optional<std::int64_t> counted; // rows of t, through the pool's one-statement call
};

TEST_F(PoolTest, ATaskStartedOnAnIdleConnectionHasItForItsWholeRunWithNoTripBetweenThreads)
{
    auto pool = connect();
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    // The temporary handle dies at the end of this statement, so the connection is idle again and
    // its serial is known.
    std::uint64_t idle_serial = acquire(*pool).serial();
    journal.clear();

    std::promise<LentRun> ran;
    std::move_only_function<void()> task = [&] {
        LentRun run { std::this_thread::get_id(), {}, {}, {} };
        // Records which thread a job runs on. If it equals the task's own, the job was a direct
        // call; another one means the job was handed over.
        auto note_thread = [&](db::Connection&) -> db::Result<void> {
            run.job_threads.push_back(std::this_thread::get_id());
            return {};
        };
        {
            auto first = acquire(*pool);
            run.serials.push_back(first.serial());
            EXPECT_TRUE(first.run(note_thread));
            // The transaction runs on the lent connection too, so its three statements appear in
            // the journal without an acquire in between.
            EXPECT_TRUE(db::WriteTransaction::run(first, [](db::Connection& open) -> db::Result<void> {
                TRY(open.execute(db::Query { "INSERT INTO t VALUES (1)" }));
                return {};
            }));
        } // given back to the task, not to the pool
        // The task is lent the same connection a second time, as the equal serial below shows.
        auto again = acquire(*pool);
        run.serials.push_back(again.serial());
        EXPECT_TRUE(again.run(note_thread));
        {
            auto other = acquire(*pool); // the task holds its own: another is lent as usual
            run.serials.push_back(other.serial());
            EXPECT_TRUE(other.run(note_thread));
        }
        // The task still holds its own connection in again, so this one-statement call has to use
        // another one, and it must see the committed row.
        run.counted = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" })
                          ->get<std::int64_t>(std::size_t { 0 })
                          .value();
        ran.set_value(run);
    };

    // True means that the task was taken and started. Its locals are captured by reference, so the
    // test must wait for it before going on.
    ASSERT_TRUE(pool->start_on_idle(task));
    auto run = ran.get_future().get();

    ASSERT_EQ(run.serials.size(), 3u);
    // The first two acquires get the connection the task was started on; the third, made while
    // that one is held, gets a different one.
    EXPECT_EQ(run.serials[0], idle_serial);
    EXPECT_EQ(run.serials[1], idle_serial);
    EXPECT_NE(run.serials[2], idle_serial);
    ASSERT_EQ(run.job_threads.size(), 3u);
    EXPECT_EQ(run.job_threads[0], run.task_thread) << "a direct call on the connection's own thread";
    EXPECT_EQ(run.job_threads[1], run.task_thread);
    EXPECT_NE(run.job_threads[2], run.task_thread) << "another connection runs on its own thread";
    // The task doesn't run on the caller's thread: start_on_idle hands it over and returns.
    EXPECT_NE(run.task_thread, std::this_thread::get_id());
    EXPECT_EQ(run.counted, 1);
    EXPECT_THAT(journal.statements(),
        ElementsAre("BEGIN IMMEDIATE", "INSERT INTO t VALUES (1)", "COMMIT", "SELECT COUNT(*) FROM t"));
    // Polled because the promise is fulfilled inside the task, before its last handle has gone
    // back.
    EXPECT_TRUE(poll_until([&] {
        return pool->status() == db::Pool::Status { 2, 2, 0 };
    })) << "both go back idle once the task ends";
}

TEST_F(PoolTest, ATaskLentAConnectionGivesBackAnOpenTransactionRolledBackWhenItEnds)
{
    db::PoolOptions options;
    // With a single connection the count below can't run elsewhere: it has to wait until the task
    // has ended and its connection is back in the pool.
    options.max_connections = 1;
    auto pool = connect(options);
    ASSERT_TRUE(pool->execute(db::Query { "CREATE TABLE t (x INTEGER)" }));
    std::promise<void> ran;
    std::move_only_function<void()> task = [&] {
        auto connection = acquire(*pool);
        EXPECT_TRUE(connection.execute(db::Query { "BEGIN" }));
        EXPECT_TRUE(connection.execute(db::Query { "INSERT INTO t VALUES (1)" }));
        // Fulfilled while the connection is still held with its transaction open, so the rollback
        // is left to the end of the task.
        ran.set_value();
    };
    ASSERT_TRUE(pool->start_on_idle(task));
    ran.get_future().get();

    auto count = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM t" }); // waits for the one connection
    ASSERT_TRUE(count.has_value()) << count.error().message;
    EXPECT_EQ(count->get<std::int64_t>(std::size_t { 0 }).value(), 0);
}

// Three reasons for a refusal in turn: the connection is lent, the idle one has reached its
// lifetime, and the pool is closed. Each refusal must leave the task with the caller.
TEST_F(PoolTest, NoTaskIsStartedWithoutAnIdleConnection)
{
    db::PoolOptions options;
    options.max_connections = 1;
    options.max_lifetime = 100ms;
    options.clock = &clock;
    auto pool = connect(options);
    bool ran = false;
    std::move_only_function<void()> task = [&] { ran = true; };
    {
        auto held = acquire(*pool);
        EXPECT_FALSE(pool->start_on_idle(task)) << "every connection lent";
    }
    clock.advance(100ms);
    EXPECT_FALSE(pool->start_on_idle(task)) << "the idle one is too old: acquire() replaces it";
    pool->close();
    EXPECT_FALSE(pool->start_on_idle(task)) << "closed";

    // The callable can't be copied, so a refused start that had moved it away would lose the work;
    // the caller can still run it on its own.
    ASSERT_TRUE(task) << "left as it was";
    task();
    EXPECT_TRUE(ran);
}

TEST_F(PoolTest, PositionalAndNumberedPlaceholdersBindInOrder)
{
    auto pool = connect();

    // SQLite gives a bare ? the number after the largest used so far. After ?2 and ?1 that is 3,
    // so c gets the third value, 2.5.
    auto row
        = pool->fetch_one(db::Query { "SELECT ?2 AS b, ?1 AS a, ? AS c", { std::int64_t { 10 }, "x", 2.5 } });

    ASSERT_TRUE(row.has_value()) << row.error().message;
    EXPECT_EQ(row->get<std::string>("b").value(), "x");
    EXPECT_EQ(row->get<std::int64_t>("a").value(), 10);
    EXPECT_EQ(row->get<double>("c").value(), 2.5);
}

// A streamed result: each row in turn with its own values (also after the visitor took the
// one before, and when a later row is NULL where an earlier one held text), the statement
// shown once, and the first failure of the visitor ending the fetch as its result.
TEST_F(PoolTest, ForEachRowHandsOverEachRowInTurnUntilTheVisitorFails)
{
    auto pool = connect();
    auto connection = acquire(*pool);
    db::Query const rows {
        "SELECT 1 AS n, 'one' AS word UNION ALL SELECT 2, NULL UNION ALL SELECT 3, 'three'"
    };
    journal.clear();

    std::vector<db::Row> taken;
    std::vector<std::string> seen;
    // The visitor gets a row it may change, and moving it out at n = 1 takes it from the fetch.
    // The two rows after it must still arrive complete.
    auto all = connection.for_each_row(rows, [&](db::Row& row) -> db::Result<void> {
        auto n = TRY(row.get<std::int64_t>("n"));
        auto word = TRY(row.get<std::optional<std::string>>("word"));
        seen.push_back(fmt::format("{} {}", n, word.value_or("null")));
        if (n == 1)
            taken.push_back(std::move(row));
        return {};
    });
    ASSERT_TRUE(all.has_value()) << all.error().message;
    EXPECT_THAT(seen, ElementsAre("1 one", "2 null", "3 three"));
    ASSERT_EQ(taken.size(), 1u);
    // Read after the fetch has ended: a row that was taken away keeps its own text and doesn't
    // follow the statement to later rows.
    EXPECT_EQ(taken[0].get<std::string>("word").value(), "one");
    EXPECT_THAT(journal.statements(), ElementsAre(rows.sql()));

    int visits = 0;
    auto stopped = connection.for_each_row(rows, [&](db::Row& row) -> db::Result<void> {
        ++visits;
        // Read as a plain string, the NULL of the second row is an error. TRY returns it, which
        // ends the fetch there, so visits stops at 2 and the third row is not handed over.
        TRY(row.get<std::string>("word"));
        return {};
    });
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().message, "column word holds NULL, which does not decode as a text");
    EXPECT_EQ(visits, 2);
    // The statement was reset: the connection runs it again from the start.
    auto again = connection.fetch_all(rows);
    ASSERT_TRUE(again.has_value()) << again.error().message;
    EXPECT_EQ(again->size(), 3u);
}

TEST_F(PoolTest, AStatementWithTooFewValuesIsRefused)
{
    auto pool = connect();

    // SQLite by itself would read an unbound placeholder as NULL and run the statement; here the
    // counts are compared and the call is refused.
    auto row = pool->fetch_one(db::Query { "SELECT ?, ?", { std::int64_t { 1 } } });

    ASSERT_FALSE(row.has_value());
    EXPECT_EQ(row.error().message, "statement has 2 placeholders but 1 values were bound");
}

// One wrong way to read a column: read does it and passes on just the failure, and error is the
// full message expected.
struct DecodeCase : palvo::testing::NamedCase<DecodeCase> {
    std::function<db::Result<void>(db::Row const&)> read;
    std::string error;
};

class RowDecoding : public PoolTest, public ::testing::WithParamInterface<DecodeCase> { };

TEST_P(RowDecoding, RefusesWhatDoesNotDecode)
{
    auto pool = connect();
    // One row serves all the cases: 3000000000 is above 2147483647, the largest 32-bit integer,
    // and 2 is neither 0 nor 1, so it is no boolean.
    auto row = pool->fetch_one(
        db::Query { "SELECT 'text' AS t, 3000000000 AS big, NULL AS empty_value, 2 AS two" });
    ASSERT_TRUE(row.has_value()) << row.error().message;

    auto result = GetParam().read(*row);

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, GetParam().error);
}

// Makes a reader for type T that drops the value and keeps the error. Hiding T this way lets cases
// for different types share one parameter type.
template<typename T> std::function<db::Result<void>(db::Row const&)> reading(std::string column)
{
    return [column](db::Row const& row) -> db::Result<void> {
        auto value = row.get<T>(column);
        if (!value)
            return std::unexpected(value.error());
        return {};
    };
}

INSTANTIATE_TEST_SUITE_P(Pool, RowDecoding,
    ::testing::Values(DecodeCase { "MissingColumn", reading<std::int64_t>("absent"),
                          "no column named absent in the result row" },
        DecodeCase { "TextAsInteger", reading<std::int64_t>("t"),
            "column t holds TEXT, which does not decode as a 64-bit integer" },
        DecodeCase { "NullAsText", reading<std::string>("empty_value"),
            "column empty_value holds NULL, which does not decode as a text" },
        DecodeCase { "BeyondThirtyTwoBits", reading<std::int32_t>("big"),
            "column big holds 3000000000, outside the range of a 32-bit integer" },
        DecodeCase { "TwoAsBoolean", reading<bool>("two"),
            "column two holds INTEGER, which does not decode as a boolean" }),
    case_name);

TEST(PoolOpen, RefusesARelativePath)
{
    // What a relative path means depends on the working directory of the process, so the pool
    // doesn't accept one.
    auto pool = db::Pool::connect("palvo.sqlite3");

    ASSERT_FALSE(pool.has_value());
    EXPECT_EQ(pool.error().message, "database path is not absolute: palvo.sqlite3");
}

TEST(PoolOpen, AFileThatCannotBeOpenedGivesSqlitesError)
{
    TempDir folder;

    // The folder is not created here; open_database does that before it connects. SQLite therefore
    // fails with code 14.
    auto pool = db::Pool::connect(folder / "missing" / "palvo.sqlite3");

    ASSERT_FALSE(pool.has_value());
    EXPECT_EQ(pool.error().message, "error returned from database: (code: 14) unable to open database file");
}

TEST(QueryBuilder, WritesOnePlaceholderWhereEachValueIsBound)
{
    // A value never becomes part of the text: push adds SQL as it stands, while push_bind writes a
    // ? and stores the value, so both stay in the same order.
    db::QueryBuilder builder { "SELECT id FROM tasks WHERE" };
    builder.push(" due_at >= ")
        .push_bind(std::int64_t { 7 })
        .push(" AND priority = ")
        .push_bind(std::int32_t { 4 });

    auto query = std::move(builder).build();

    EXPECT_EQ(query.sql(), "SELECT id FROM tasks WHERE due_at >= ? AND priority = ?");
    // The values keep the type they were given, so 7 stays a 64-bit and 4 a 32-bit integer.
    EXPECT_EQ(query.values(), (std::vector<db::Value> { std::int64_t { 7 }, std::int32_t { 4 } }));
}

} // namespace
} // namespace palvo::testing
