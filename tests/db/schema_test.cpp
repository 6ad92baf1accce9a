#include "db/embedded_migrations.h"
#include "db/migration_runner.h"
#include "db/pool.h"
#include "support/case_name.h"
#include "support/database_test.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace palvo::testing {
namespace {

class SchemaTest : public DatabaseTest {
protected:
    // Reads the time from SQLite in whole seconds, so bounds and stored instants can be compared
    // without mixing in the C++ clock.
    std::int64_t now() { return scalar(db::Query { "SELECT unixepoch()" }); }
};

TEST_F(SchemaTest, ARowWithoutDefaultsGetsPriorityThreeAndTheDatabaseClock)
{
    // The two readings bracket the inserts. Both comparisons below are inclusive because a whole
    // second is coarse: with before = 100, a row stamped 100 and after = 101 must pass.
    auto before = now();
    exec(db::Query { "INSERT INTO tasks (title) VALUES ('a')" });
    exec(db::Query { "INSERT INTO projects (name) VALUES ('p')" });
    auto after = now();

    EXPECT_EQ(scalar(db::Query { "SELECT priority FROM tasks" }), 3);
    for (auto instant : { scalar(db::Query { "SELECT created_at FROM tasks" }),
             scalar(db::Query { "SELECT updated_at FROM tasks" }),
             scalar(db::Query { "SELECT created_at FROM projects" }),
             scalar(db::Query { "SELECT updated_at FROM projects" }) }) {
        EXPECT_GE(instant, before);
        EXPECT_LE(instant, after);
    }
}

struct TriggerCase : palvo::testing::NamedCase<TriggerCase> {
    db::SqlText update; // names one column, keeping its value
};

class TriggerTest : public SchemaTest {
protected:
    // The base SetUp comes first so that the inserts have a database to work on.
    void SetUp() override
    {
        SchemaTest::SetUp();
        // An explicit 0 overrides the default and lies far below any current time, so a stamp by a
        // trigger can't be mistaken for the starting value.
        exec(db::Query { "INSERT INTO tasks (title, updated_at) VALUES ('a', 0)" });
        exec(db::Query { "INSERT INTO projects (name, updated_at) VALUES ('p', 0)" });
    }
    // Adds the instants of the single task and the single project, so one query serves cases on
    // either table. Both start at 0, so after one table is stamped the sum is exactly that stamp.
    std::int64_t updated_at()
    {
        return scalar(
            db::Query { "SELECT (SELECT updated_at FROM tasks) + (SELECT updated_at FROM projects)" });
    }
};

// TriggerTest already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class UpdatedAtTrigger : public TriggerTest, public ::testing::WithParamInterface<TriggerCase> { };

TEST_P(UpdatedAtTrigger, FiresWhenAnUpdateNamesTheColumnEvenWithTheSameValue)
{
    // Must be read before the update. If no trigger fires the sum stays 0 and falls below it; a
    // stamp within the same second equals it and passes.
    auto before = now();
    exec(db::Query { GetParam().update });
    EXPECT_GE(updated_at(), before);
}

// One statement per column, so a column the triggers do not cover fails under its own name.
// updated_at is left out because the next test expects the opposite for it.
INSTANTIATE_TEST_SUITE_P(Schema, UpdatedAtTrigger,
    ::testing::Values(TriggerCase { "TaskTitle", "UPDATE tasks SET title = title" },
        TriggerCase { "TaskDescription", "UPDATE tasks SET description = description" },
        TriggerCase { "TaskPriority", "UPDATE tasks SET priority = priority" },
        TriggerCase { "TaskDueAt", "UPDATE tasks SET due_at = due_at" },
        TriggerCase { "TaskCompletedAt", "UPDATE tasks SET completed_at = completed_at" },
        TriggerCase { "TaskDeletedAt", "UPDATE tasks SET deleted_at = deleted_at" },
        TriggerCase { "ProjectName", "UPDATE projects SET name = name" },
        TriggerCase { "ProjectColor", "UPDATE projects SET color = color" },
        TriggerCase { "ProjectIcon", "UPDATE projects SET icon = icon" },
        TriggerCase { "ProjectDeletedAt", "UPDATE projects SET deleted_at = deleted_at" }),
    case_name);

// The values differ and add up to 7 + 8 = 15. A trigger that also fired for updated_at would
// replace one of them with the current time and push the sum far past that.
TEST_F(TriggerTest, AnUpdateOfOnlyUpdatedAtKeepsTheValueWritten)
{
    exec(db::Query { "UPDATE tasks SET updated_at = 7" });
    exec(db::Query { "UPDATE projects SET updated_at = 8" });
    EXPECT_EQ(updated_at(), 15);
}

struct ConstraintCase : palvo::testing::NamedCase<ConstraintCase> {
    db::SqlText write;
    std::string error;
};

class ConstraintFailure : public SchemaTest, public ::testing::WithParamInterface<ConstraintCase> {
protected:
    // Leaves exactly one row in each table, with fixed ids the cases can refer to. The task and
    // the project go in before the membership that references them. The project's deleted_at of 5
    // does not stop the membership, since a foreign key asks only that the row exists.
    void SetUp() override
    {
        SchemaTest::SetUp();
        exec(db::Query { "INSERT INTO tasks (id, title) VALUES (1, 'a')" });
        exec(db::Query { "INSERT INTO projects (id, name, deleted_at) VALUES (1, 'p', 5)" });
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES (1, 1)" });
    }
};

TEST_P(ConstraintFailure, IsRefusedWithSqlitesErrorAndStoresNothing)
{
    // Goes to the pool directly to get the error back as a value. The assertion after it must stop
    // the test on success, because there would be no error to read.
    auto result = pool().execute(db::Query { GetParam().write });

    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, GetParam().error);
    EXPECT_EQ(count_rows("tasks"), 1);
    EXPECT_EQ(count_rows("projects"), 1);
    EXPECT_EQ(count_rows("task_projects"), 1);
}

// The codes are SQLite's extended ones, whose low byte 19 is the general constraint error: 275 =
// 256 + 19 and 787 = 3 * 256 + 19. The TEXT refusal, 3091, arises in STRICT tables; an ordinary
// INTEGER column would store 'soon'. Id 99 exists in neither parent table.
INSTANTIATE_TEST_SUITE_P(Schema, ConstraintFailure,
    ::testing::Values(
        ConstraintCase { "PriorityAboveFive", "INSERT INTO tasks (title, priority) VALUES ('b', 6)",
            "error returned from database: (code: 275) CHECK constraint failed: priority BETWEEN 1 AND 5" },
        ConstraintCase { "PriorityBelowOne", "UPDATE tasks SET priority = 0",
            "error returned from database: (code: 275) CHECK constraint failed: priority BETWEEN 1 AND 5" },
        ConstraintCase { "NullTitle", "INSERT INTO tasks (title) VALUES (NULL)",
            "error returned from database: (code: 1299) NOT NULL constraint failed: tasks.title" },
        ConstraintCase { "NullProjectName", "INSERT INTO projects (name) VALUES (NULL)",
            "error returned from database: (code: 1299) NOT NULL constraint failed: projects.name" },
        ConstraintCase { "TextInDueAt", "INSERT INTO tasks (title, due_at) VALUES ('b', 'soon')",
            "error returned from database: (code: 3091) cannot store TEXT value in INTEGER column "
            "tasks.due_at" },
        ConstraintCase { "MembershipOfMissingProject",
            "INSERT INTO task_projects (task_id, project_id) VALUES (1, 99)",
            "error returned from database: (code: 787) FOREIGN KEY constraint failed" },
        ConstraintCase { "MembershipOfMissingTask",
            "INSERT INTO task_projects (task_id, project_id) VALUES (99, 1)",
            "error returned from database: (code: 787) FOREIGN KEY constraint failed" },
        ConstraintCase { "SameMembershipTwice",
            "INSERT INTO task_projects (task_id, project_id) VALUES (1, 1)",
            "error returned from database: (code: 1555) UNIQUE constraint failed: task_projects.task_id, "
            "task_projects.project_id" }),
    case_name);

TEST_F(SchemaTest, EveryConnectionHasWalAndForeignKeys)
{
    // Holds every acquired connection until the end, so the pool can't hand the same one out
    // twice. This matters for foreign_keys, which SQLite keeps per connection, while WAL mode is
    // recorded in the database file.
    std::vector<db::PooledConnection> connections;
    for (int i = 0; i < 5; ++i) {
        auto connection = pool().acquire();
        ASSERT_TRUE(connection.has_value()) << connection.error().message;
        connections.push_back(std::move(*connection));
    }
    for (auto& connection : connections) {
        auto mode = connection.fetch_one(db::Query { "PRAGMA journal_mode" });
        EXPECT_EQ(mode->get<std::string>(std::size_t { 0 }).value(), "wal");
        auto keys = connection.fetch_one(db::Query { "PRAGMA foreign_keys" });
        EXPECT_EQ(keys->get<std::int64_t>(std::size_t { 0 }).value(), 1);
    }
}

TEST(SchemaMigration, TheSecondMigrationMovesCompletionAndKeepsUpdateInstants)
{
    // Declared before the pool so that it is destroyed after it, once the database file is no
    // longer in use.
    TempDir folder;
    auto pool = db::Pool::connect(folder / "palvo.sqlite3");
    ASSERT_TRUE(pool.has_value()) << pool.error().message;
    auto& database = **pool;
    // Stops after the first migration, while tasks still has the status column that the insert
    // below fills.
    ASSERT_TRUE(db::run_migrations(database, db::embedded_migrations().first(1)).has_value());
    ASSERT_TRUE(
        database.execute(db::Query { "INSERT INTO tasks (id, title, status, completed_at, updated_at) VALUES "
                                     "(1, 'completed without instant', 'completed', NULL, 1000), "
                                     "(2, 'completed with instant', 'completed', 500, 1000), "
                                     "(3, 'active', 'active', NULL, 1000), "
                                     "(4, 'active with instant', 'active', 700, 1000)" }));

    auto migrated = db::run_migrations(database, db::embedded_migrations());

    ASSERT_TRUE(migrated.has_value()) << migrated.error().message;
    auto rows
        = database.fetch_all(db::Query { "SELECT id, completed_at, updated_at FROM tasks ORDER BY id" });
    ASSERT_TRUE(rows.has_value()) << rows.error().message;
    std::vector<std::optional<std::int64_t>> completed;
    for (auto const& row : *rows) {
        completed.push_back(*row.get<std::optional<std::int64_t>>("completed_at"));
        // The migrated schema stamps updated_at when completed_at is updated, so this shows that
        // filling in row 1 left no new instant behind.
        EXPECT_EQ(*row.get<std::int64_t>("updated_at"), 1000);
    }
    // Row 1 was completed without an instant and takes its updated_at, 1000. Row 2 keeps 500, row
    // 3 stays null, and row 4 keeps 700 although its status was active.
    EXPECT_EQ(completed, (std::vector<std::optional<std::int64_t>> { 1000, 500, std::nullopt, 700 }));
    auto status = database.fetch_all(
        db::Query { "SELECT name FROM pragma_table_info('tasks') WHERE name = 'status'" });
    EXPECT_TRUE(status->empty());
}

} // namespace
} // namespace palvo::testing
