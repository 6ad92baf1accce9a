/*
 * Checks what task commands answer and store when something fails at one of three points. A
 * failing statement inside the transaction leaves nothing stored, a failing read-back answers an
 * error although the change is already committed, and a failing event leaves the answer intact.
 * The failures come from a trigger that raises, a table dropped through a second connection, and a
 * fake app told to fail.
 */
#include "tasks/task_commands.h"

#include "db/open_database.h"
#include "db/pool.h"
#include "db/sqlite_handles.h"
#include "support/temp_dir.h"
#include "support/test_identity.h"
#include "task_store_test.h"

#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using tasks::TaskCommandError;
using tasks::TaskCommandErrorCode;

TEST_F(TaskStoreTest, AFailureInsideTheTransactionStoresNothingOfTheCall)
{
    exec(db::Query { "INSERT INTO tasks (id, title) VALUES (1, 'old')" });
    exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES (1, 1)" });
    // RAISE(ABORT) undoes just the failing INSERT and leaves the transaction open, so the new task
    // row, the UPDATE and the DELETE that ran before it disappear only through the command's own
    // rollback.
    exec(db::Query {
        "CREATE TRIGGER refuse_second_project BEFORE INSERT ON task_projects WHEN NEW.project_id = 2 "
        "BEGIN SELECT RAISE(ABORT, 'membership refused'); END" });
    // 1811 is SQLite's extended code for a constraint raised by a trigger, 19 + 7 * 256.
    TaskCommandError const refused { TaskCommandErrorCode::Database,
        "database error: error returned from database: (code: 1811) membership refused" };

    auto created = tasks::create_task(app, pool(), { .title = "new", .project_ids = { 1, 2 } });
    auto updated
        = tasks::update_task(app, pool(), 1, { .title = "changed", .priority = 3, .project_ids = { 3, 2 } });
    // Taken before the checks below, so that none of their own reads can be the last statement.
    auto last_statement = journal().statements().back();

    EXPECT_EQ(created.error(), refused);
    EXPECT_EQ(updated.error(), refused);
    EXPECT_EQ(count_rows("tasks"), 1);
    auto kept = task(1);
    EXPECT_EQ(kept.title, "old");
    EXPECT_EQ(kept.project_ids, (std::vector<ProjectId> { 1 })); // the DELETE was rolled back too
    EXPECT_TRUE(app.emitted().empty());
    EXPECT_EQ(last_statement, "ROLLBACK");
}

TEST_F(TaskStoreTest, AFailingEventSinkStillAnswersTheTask)
{
    app.fail("emit", "no window listens");

    auto created = tasks::create_task(app, pool(), { .title = "a" });
    auto deleted = tasks::delete_task(app, pool(), created->id);

    ASSERT_TRUE(created.has_value()) << created.error();
    ASSERT_TRUE(deleted.has_value()) << deleted.error();
    EXPECT_TRUE(app.emitted().empty()); // every emission failed, and was tried in order
    EXPECT_EQ(app.journal(),
        (std::vector<std::string> { "emit palvo/tasks-changed null", "emit palvo/projects-changed null",
            "emit palvo/tasks-changed null", "emit palvo/projects-changed null" }));
}

// A pool whose observer drops the membership table just before the read-back of a task
// runs, so the read-back fails after the change was committed.
class ReadBackFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::PoolOptions options;
        options.connection.observer = [this](std::string_view sql) {
            // The UPDATE of a task also contains "WHERE id = ?", so the SELECT prefix is needed to
            // let it pass, and the flag keeps the table in place until a test arms it.
            if (sql.find("WHERE id = ?") != std::string_view::npos && sql.starts_with("SELECT") && m_armed)
                drop_memberships();
        };
        auto opened = db::open_database(m_folder / "palvo.sqlite3", options);
        ASSERT_TRUE(opened.has_value()) << opened.error().message;
        pool = std::move(*opened);
    }

    void drop_memberships()
    {
        // Disarmed first so that the table is dropped once; the next read-back would otherwise try
        // to drop a missing table and fail the assertion.
        m_armed = false;
        sqlite3* raw = nullptr;
        sqlite3_open_v2((m_folder / "palvo.sqlite3").c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db::ConnectionHandle other { raw };
        // If another connection still holds a lock, the DROP waits up to five seconds instead of
        // failing at once.
        sqlite3_busy_timeout(raw, 5000);
        ASSERT_EQ(sqlite3_exec(raw, "DROP TABLE task_projects", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
    }

    std::int64_t task_rows()
    {
        auto row = pool->fetch_one(db::Query { "SELECT COUNT(*) FROM tasks" });
        return row->get<std::int64_t>(std::size_t { 0 }).value();
    }

    // Declared first and so destroyed last, after the pool member whose database file lies in this
    // folder.
    TempDir m_folder;
    std::atomic<bool> m_armed { false };
    std::shared_ptr<db::Pool> pool;
    shell::fake::FakeApp app { test_identity(), {} };
};

TEST_F(ReadBackFailure, AnswersTheFailureAndEmitsNothingThoughTheChangeIsStored)
{
    m_armed = true;
    auto created = tasks::create_task(app, *pool, { .title = "a" });

    ASSERT_FALSE(created.has_value());
    EXPECT_EQ(created.error(),
        (TaskCommandError { TaskCommandErrorCode::Database,
            "database error: error returned from database: (code: 1) no such table: task_projects" }));
    EXPECT_EQ(task_rows(), 1);
    EXPECT_TRUE(app.emitted().empty());

    auto completed = tasks::set_task_completed(app, *pool, 1, true); // the read-back fails on the same table
    ASSERT_FALSE(completed.has_value());
    EXPECT_EQ(completed.error().code, TaskCommandErrorCode::Database);
    auto stored = pool->fetch_one(db::Query { "SELECT completed_at IS NOT NULL FROM tasks WHERE id = 1" });
    EXPECT_EQ(stored->get<std::int64_t>(std::size_t { 0 }).value(), 1);
    EXPECT_TRUE(app.emitted().empty());
}

} // namespace
} // namespace palvo::testing
