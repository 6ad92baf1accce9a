/*
 * Runs the commands that complete, reopen, delete and restore a task against a database and checks
 * the answer, the stored row and the emitted events together. A StateCase seeds one task row,
 * names the command and says what each instant column must hold afterwards; StateCommand does the
 * seeding and the body brackets the call with two readings of the database clock. A second
 * parameterised suite runs five commands on an absent id. The plain tests at the end use the
 * statement journal to pin the SQL of the state commands and cover reading one task and listing
 * several.
 */
#include "tasks/task_commands.h"

#include "db/pool.h"
#include "support/case_name.h"
#include "task_store_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvo::testing {
namespace {

using tasks::Task;
using tasks::TaskCommandError;
using tasks::TaskCommandErrorCode;
using Command = std::function<std::expected<Task, TaskCommandError>(shell::App&, db::Pool&, tasks::TaskId)>;

// What an instant column holds after the command.
enum class After {
    Empty,
    Kept, // the instant it held before
    Clock, // the database clock of the call
};

// Cases are written positionally: name, command, the two instants before, the two expectations
// after, then the events. "CompleteDeletedStaysDeleted" reads as no completed_at and deleted_at
// 200 before, with completed_at taken from the clock and deleted_at still 200 after.
struct StateCase : palvo::testing::NamedCase<StateCase> {
    Command command;
    std::optional<tasks::Instant> completed_at; // before the call
    std::optional<tasks::Instant> deleted_at;
    After completed;
    After deleted;
    std::vector<std::string> events;
};

class StateCommand : public TaskStoreTest, public ::testing::WithParamInterface<StateCase> {
protected:
    // The base SetUp has to run first, because it inserts project 4, which the membership row
    // refers to.
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        // updated_at starts at 0, far below the current clock, so the later check against `from`
        // can pass only if the call refreshed it. The UPDATE texts pinned further down never name
        // updated_at, so that refresh has to come from the database itself.
        exec(db::Query {
            "INSERT INTO tasks (id, title, completed_at, deleted_at, updated_at) VALUES (1, 'a', ?, ?, 0)",
            { db::optional_value(GetParam().completed_at), db::optional_value(GetParam().deleted_at) } });
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES (1, 4)" });
    }

    // `before` matters only for Kept, and the two clock readings only for Clock. The bounds are
    // inclusive because unixepoch() counts whole seconds: a quick call often has equal readings,
    // say 1000 and 1000, and then 1000 is the one value accepted.
    void expect_instant(std::optional<tasks::Instant> value, After after,
        std::optional<tasks::Instant> before, tasks::Instant clock_from, tasks::Instant clock_to)
    {
        switch (after) {
        case After::Empty:
            EXPECT_EQ(value, std::nullopt);
            break;
        case After::Kept:
            EXPECT_EQ(value, before);
            break;
        case After::Clock:
            // ASSERT leaves this helper at once, so an empty optional is not dereferenced by the
            // next two checks; the calling test goes on.
            ASSERT_TRUE(value.has_value());
            EXPECT_GE(*value, clock_from);
            EXPECT_LE(*value, clock_to);
        }
    }
};

TEST_P(StateCommand, ChangesOneInstantRefreshesTheUpdateAndEmits)
{
    // Both readings come from the database clock, the same source the commands use, so a
    // difference from the process clock cannot upset the range.
    auto from = now();
    auto answer = GetParam().command(app, pool(), 1);
    auto to = now();

    ASSERT_TRUE(answer.has_value()) << answer.error();
    expect_instant(answer->completed_at, GetParam().completed, GetParam().completed_at, from, to);
    expect_instant(answer->deleted_at, GetParam().deleted, GetParam().deleted_at, from, to);
    EXPECT_GE(answer->updated_at, from);
    EXPECT_EQ(answer->project_ids, (std::vector<ProjectId> { 4 }));
    // A separate read must equal the whole answer, which shows that the command returned what is
    // stored and not a value it put together itself.
    EXPECT_EQ(task(1), *answer);
    // The read above adds nothing to this list, since get_task emits no events. Order and repeats
    // count in the comparison.
    EXPECT_EQ(emitted_names(), GetParam().events);
}

// set_task_completed takes a flag as well, so two wrappers fix it to fit the Command signature.
// delete_task and restore_task already have that shape and are passed directly.
Command const complete = [](shell::App& app, db::Pool& pool, tasks::TaskId id) {
    return tasks::set_task_completed(app, pool, id, true);
};
Command const reopen = [](shell::App& app, db::Pool& pool, tasks::TaskId id) {
    return tasks::set_task_completed(app, pool, id, false);
};
// Completing or reopening announces tasks alone, while deleting or restoring announces projects
// too. The names copied here are inline variables defined earlier through the header, so they are
// initialised before these vectors.
std::vector<std::string> const only_tasks { tasks_changed };
std::vector<std::string> const tasks_and_projects { tasks_changed, projects_changed };

// Completing twice keeps the first instant: COALESCE(100, unixepoch()) gives 100. Reopening an
// open task changes neither instant, yet the update and the event are still expected. Neither
// command touches deleted_at.
INSTANTIATE_TEST_SUITE_P(SetTaskCompleted, StateCommand,
    ::testing::Values(StateCase { "CompleteOpen", complete, {}, {}, After::Clock, After::Empty, only_tasks },
        StateCase { "CompleteCompletedKeepsTheFirstInstant", complete, 100, {}, After::Kept, After::Empty,
            only_tasks },
        StateCase { "ReopenCompleted", reopen, 100, {}, After::Empty, After::Empty, only_tasks },
        StateCase { "ReopenOpen", reopen, {}, {}, After::Empty, After::Empty, only_tasks },
        StateCase { "CompleteDeletedStaysDeleted", complete, {}, 200, After::Clock, After::Kept, only_tasks },
        StateCase { "ReopenDeletedStaysDeleted", reopen, 100, 200, After::Empty, After::Kept, only_tasks }),
    case_name);

// A second delete keeps deleted_at at 200 and still emits both events. completed_at passes through
// unchanged, so a completed task is still completed when it is restored later.
INSTANTIATE_TEST_SUITE_P(DeleteTask, StateCommand,
    ::testing::Values(StateCase { "DeleteActive", tasks::delete_task, {}, {}, After::Empty, After::Clock,
                          tasks_and_projects },
        StateCase { "DeleteDeletedKeepsTheFirstInstant", tasks::delete_task, {}, 200, After::Empty,
            After::Kept, tasks_and_projects },
        StateCase { "DeleteCompletedStaysCompleted", tasks::delete_task, 100, {}, After::Kept, After::Clock,
            tasks_and_projects }),
    case_name);

// Restoring clears deleted_at whether or not it was set, and a task completed at 100 comes back
// with that same instant.
INSTANTIATE_TEST_SUITE_P(RestoreTask, StateCommand,
    ::testing::Values(StateCase { "RestoreDeleted", tasks::restore_task, {}, 200, After::Empty, After::Empty,
                          tasks_and_projects },
        StateCase {
            "RestoreActive", tasks::restore_task, {}, {}, After::Empty, After::Empty, tasks_and_projects },
        StateCase { "RestoreCompletedStaysCompleted", tasks::restore_task, 100, 200, After::Kept,
            After::Empty, tasks_and_projects }),
    case_name);

struct MissingCase : palvo::testing::NamedCase<MissingCase> {
    Command command;
};

class MissingTask : public TaskStoreTest, public ::testing::WithParamInterface<MissingCase> { };

// The fixture inserts projects but no tasks, so id 42 cannot exist. All five commands must give
// the same code and text, and a failed command must not announce a change.
TEST_P(MissingTask, IsNotFoundAndEmitsNothing)
{
    auto answer = GetParam().command(app, pool(), 42);

    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), (TaskCommandError { TaskCommandErrorCode::NotFound, "task 42 was not found" }));
    EXPECT_TRUE(app.emitted().empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, MissingTask,
    ::testing::Values(MissingCase { "SetTaskCompleted", complete },
        MissingCase { "DeleteTask", tasks::delete_task }, MissingCase { "RestoreTask", tasks::restore_task },
        MissingCase { "UpdateTask",
            [](shell::App& app, db::Pool& pool, tasks::TaskId id) {
                // The title and the priority are both valid, so validation cannot refuse the call
                // first and the absent row is what decides the error.
                return tasks::update_task(app, pool, id, { .title = "a", .priority = 3 });
            } },
        MissingCase { "GetTask",
            [](shell::App&, db::Pool& pool, tasks::TaskId id) { return tasks::get_task(pool, id); } }),
    case_name);

TEST_F(TaskStoreTest, EachStateCommandSendsOneUpdateOutsideATransactionThenTheReadBack)
{
    exec(db::Query { "INSERT INTO tasks (id, title) VALUES (1, 'a')" });
    struct Sent {
        Command command;
        std::string update;
    };
    // The texts are compared in full, including line breaks and indentation, so reformatting the
    // SQL in the commands means changing them here too.
    std::vector<Sent> const sent {
        { complete,
            "UPDATE tasks\n                SET completed_at = COALESCE(completed_at, unixepoch())\n          "
            "      WHERE id = ?" },
        { reopen, "UPDATE tasks\n                SET completed_at = NULL\n                WHERE id = ?" },
        { tasks::delete_task,
            "UPDATE tasks\n            SET deleted_at = COALESCE(deleted_at, unixepoch())\n            WHERE "
            "id = ?" },
        { tasks::restore_task, "UPDATE tasks\n            SET deleted_at = NULL\n            WHERE id = ?" },
    };
    for (auto const& [command, update] : sent) {
        // Clearing on each turn drops the seeding insert and the statements of the previous
        // command, so index 0 is the update of the current one.
        journal().clear();
        ASSERT_TRUE(command(app, pool(), 1).has_value());
        auto statements = journal().statements();
        // Exactly three entries leave no room for a BEGIN or COMMIT, and the ASSERT also protects
        // the indexing below.
        ASSERT_EQ(statements.size(), 3u);
        EXPECT_EQ(statements[0], update);
        EXPECT_TRUE(statements[1].starts_with("SELECT id, title")) << statements[1];
        EXPECT_TRUE(statements[2].starts_with("SELECT task_id, project_id")) << statements[2];
    }
}

TEST_F(TaskStoreTest, GetTaskReadsADeletedTaskAndEmitsNothing)
{
    exec(db::Query { "INSERT INTO tasks (id, title, deleted_at) VALUES (7, 'gone', 5)" });

    auto answer = tasks::get_task(pool(), 7);

    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->deleted_at, 5);
    EXPECT_TRUE(app.emitted().empty());
}

TEST_F(TaskStoreTest, ListTasksAnswersTheFilteredListAndEmitsNothing)
{
    exec(db::Query { "INSERT INTO tasks (id, title, deleted_at) VALUES (1, 'kept', NULL), (2, 'gone', 5)" });

    // Row 2 has a deleted_at and row 1 does not, so the first filter must give just "gone". The
    // inserts name no priority, so the second filter finds nothing as long as the column default
    // is not 5.
    auto listed = tasks::list_tasks(pool(), { .deleted = true });
    auto none = tasks::list_tasks(pool(), { .priorities = { 5 } });

    ASSERT_TRUE(listed.has_value()) << listed.error();
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ((*listed)[0].title, "gone");
    ASSERT_TRUE(none.has_value()) << none.error();
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(app.emitted().empty());
}

} // namespace
} // namespace palvo::testing
