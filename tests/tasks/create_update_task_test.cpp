/*
 * Checks creating and updating a task by the returned answer, the stored rows, the emitted events
 * and the SQL sent. In the two parameterised tests a case pairs an input with either the expected
 * stored task or the expected error, and a refusal must leave rows and events untouched. The
 * single tests around them pin exact statements and timestamps. The update tests first store two
 * tasks and then empty the statement journal, so what it holds afterwards came from the command.
 */
#include "tasks/task_commands.h"

#include "db/pool.h"
#include "support/case_name.h"
#include "task_store_test.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <expected>

namespace palvo::testing {
namespace {

using tasks::CreateTaskInput;
using tasks::TaskCommandError;
using tasks::TaskCommandErrorCode;
using tasks::UpdateTaskInput;
using ::testing::ElementsAre;

TaskCommandError validation(std::string message)
{
    return { TaskCommandErrorCode::Validation, std::move(message) };
}

// Comparing vectors makes the order part of the expectation: tasks first, then projects. Both are
// expected even when no project was given, as in TitleOnly.
std::vector<shell::fake::EmittedEvent> const both_events { { tasks_changed, "null" },
    { projects_changed, "null" } };

// The name initialises the base and so comes first in a case's braces. Whether the answer holds a
// value or an error decides which branch of the test runs.
struct CreateCase : palvo::testing::NamedCase<CreateCase> {
    CreateTaskInput input;
    std::expected<Stored, TaskCommandError> answer;
};

class CreateTask : public TaskStoreTest, public ::testing::WithParamInterface<CreateCase> { };

TEST_P(CreateTask, StoresTheTaskOrRefusesAndStoresNothing)
{
    auto answer = tasks::create_task(app, pool(), GetParam().input);

    if (GetParam().answer) {
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(stored(*answer), *GetParam().answer);
        // The answer has to equal the task read back by its id, so a field that was answered but
        // not stored fails here.
        EXPECT_EQ(task(answer->id), *answer);
        EXPECT_EQ(app.emitted(), both_events);
    } else {
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error(), GetParam().answer.error());
        EXPECT_EQ(count_rows("tasks"), 0);
        EXPECT_EQ(count_rows("task_projects"), 0);
        EXPECT_TRUE(app.emitted().empty());
    }
}

// Cases with several faults fix which error wins: a blank title first, then repeated or inactive
// projects, then the priority, so priority 9 with projects 1 and 6 answers the project error.
// Titles are trimmed while descriptions stay as given, and an empty one is distinct from null. A
// negative due instant is accepted, and projects given as 5, 1 come back as 1, 5.
INSTANTIATE_TEST_SUITE_P(Commands, CreateTask,
    ::testing::Values(CreateCase { "TitleOnly", { .title = "Buy milk" }, Stored { .title = "Buy milk" } },
        CreateCase { "TitleTrimmed", { .title = "  Buy milk \n" }, Stored { .title = "Buy milk" } },
        CreateCase { "EveryField",
            { .title = "a",
                .description = "d",
                .priority = 5,
                .due_at = -5,
                .completed = true,
                .project_ids = { 5, 1 } },
            Stored { "a", "d", 5, -5, true, { 1, 5 } } },
        CreateCase { "PriorityOne", { .title = "a", .priority = 1 }, Stored { .title = "a", .priority = 1 } },
        CreateCase { "DescriptionOfTwoSpacesKept", { .title = "a", .description = "  " },
            Stored { .title = "a", .description = "  " } },
        CreateCase { "EmptyDescriptionIsNotNull", { .title = "a", .description = "" },
            Stored { .title = "a", .description = "" } },
        CreateCase { "BlankTitle", { .title = " \t ", .priority = 0, .project_ids = { 3, 3 } },
            std::unexpected(validation("Task title is required.")) },
        CreateCase { "PriorityZero", { .title = "a", .priority = 0 },
            std::unexpected(validation("Task priority must be between 1 and 5.")) },
        CreateCase { "PrioritySix", { .title = "a", .priority = 6 },
            std::unexpected(validation("Task priority must be between 1 and 5.")) },
        CreateCase { "BadPriorityAndDeletedProject", { .title = "a", .priority = 9, .project_ids = { 1, 6 } },
            std::unexpected(validation("Task projects must reference active projects.")) },
        CreateCase { "BadPriorityAndRepeatedProject",
            { .title = "a", .priority = 9, .project_ids = { 2, 2 } },
            std::unexpected(validation("Task project memberships contain duplicate project IDs.")) },
        CreateCase { "MissingProject", { .title = "a", .project_ids = { 99 } },
            std::unexpected(validation("Task projects must reference active projects.")) }),
    case_name);

TEST_F(TaskStoreTest, CreateSendsItsStatementsInOrderAndTheConnectionGoesBackFirst)
{
    auto answer = tasks::create_task(app, pool(), { .title = "a", .priority = 2, .project_ids = { 2, 1 } });

    ASSERT_TRUE(answer.has_value()) << answer.error();
    // ElementsAre compares the whole journal, so an added, missing or reordered statement fails,
    // as does changed whitespace in the SQL. The project lookup has one placeholder per given
    // project and runs under the write lock of BEGIN IMMEDIATE, so no other connection can delete
    // a project between the check and the inserts.
    EXPECT_THAT(journal().statements(),
        ElementsAre("BEGIN IMMEDIATE",
            "SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id IN (?, ?)",
            "INSERT INTO tasks (title, description, priority, due_at, completed_at)\n"
            "                    VALUES (?, ?, ?, ?, CASE WHEN ? THEN unixepoch() ELSE NULL END)",
            "DELETE FROM task_projects WHERE task_id = ?",
            "INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)",
            "INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)", "COMMIT",
            "SELECT id, title, description, priority, due_at, completed_at,\n"
            "            deleted_at, created_at, updated_at\n"
            "        FROM tasks\n"
            "        WHERE id = ?",
            "SELECT task_id, project_id FROM task_projects WHERE task_id IN (?) ORDER BY task_id, "
            "project_id"));
}

TEST_F(TaskStoreTest, CreateWithoutPriorityLeavesItToTheTable)
{
    auto answer = tasks::create_task(app, pool(), { .title = "a" });

    ASSERT_TRUE(answer.has_value()) << answer.error();
    // The INSERT below has no priority column, so 3 comes from the table and not from the command.
    EXPECT_EQ(answer->priority, 3);
    EXPECT_THAT(journal().statements(),
        ::testing::Contains("INSERT INTO tasks (title, description, due_at, completed_at)\n"
                            "                VALUES (?, ?, ?, CASE WHEN ? THEN unixepoch() ELSE NULL END)"));
    // With no projects given there is nothing to look up, so the COUNT query is skipped.
    EXPECT_THAT(journal().statements(), ::testing::Not(::testing::Contains(::testing::HasSubstr("COUNT"))));
}

TEST_F(TaskStoreTest, CreateRefusedOnItsTitleSendsNoStatement)
{
    auto answer = tasks::create_task(app, pool(), { .title = "   " });

    ASSERT_FALSE(answer.has_value());
    // Three spaces trim to an empty title, and the refusal comes before BEGIN IMMEDIATE, so no
    // write lock is taken.
    EXPECT_TRUE(journal().statements().empty());
}

TEST_F(TaskStoreTest, ACompletedNewTaskIsCompletedWhenItWasCreated)
{
    auto answer = tasks::create_task(app, pool(), { .title = "a", .completed = true });

    ASSERT_TRUE(answer.has_value()) << answer.error();
    // The INSERT sets completed_at with unixepoch() and leaves the other two instants to the
    // schema. SQLite keeps the current time fixed within one sqlite3_step, so they can agree even
    // if the clock ticks over meanwhile.
    EXPECT_EQ(answer->completed_at, answer->created_at);
    EXPECT_EQ(answer->updated_at, answer->created_at);
}

// Task 1 is "old" (priority 2, due 50, completed at 40, in projects 1 and 2);
// task 2 is soft-deleted.
class UpdateTaskTest : public TaskStoreTest {
protected:
    // The base set-up comes first because the inserts need its database. updated_at starts at 0 so
    // that a later value above 0 shows the row was stamped, and 40 and 30 are instants that
    // unixepoch() would not give today.
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        exec(db::Query {
            "INSERT INTO tasks (id, title, description, priority, due_at, completed_at, updated_at) "
            "VALUES (1, 'old', 'd', 2, 50, 40, 0)" });
        exec(db::Query { "INSERT INTO tasks (id, title, deleted_at, updated_at) VALUES (2, 'gone', 30, 0)" });
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES (1, 1), (1, 2)" });
        journal().clear();
    }
};

struct UpdateCase : palvo::testing::NamedCase<UpdateCase> {
    tasks::TaskId id;
    UpdateTaskInput input;
    std::expected<Stored, TaskCommandError> answer;
};

class UpdateTask : public UpdateTaskTest, public ::testing::WithParamInterface<UpdateCase> { };

TEST_P(UpdateTask, ReplacesEveryFieldOrRefusesAndChangesNothing)
{
    // Whole tasks are kept for comparison, so a refused update that touched a timestamp, a project
    // or the other task is noticed too.
    std::vector<tasks::Task> before { task(1), task(2) };

    auto answer = tasks::update_task(app, pool(), GetParam().id, GetParam().input);

    if (GetParam().answer) {
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(stored(*answer), *GetParam().answer);
        EXPECT_EQ(task(GetParam().id), *answer);
        // The UPDATE does not set updated_at, so a value above the set-up's 0 shows that the
        // schema stamps the row on a change.
        EXPECT_GT(answer->updated_at, 0);
        EXPECT_EQ(app.emitted(), both_events);
    } else {
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error(), GetParam().answer.error());
        EXPECT_EQ((std::vector<tasks::Task> { task(1), task(2) }), before);
        EXPECT_EQ(count_rows("task_projects"), 2);
        EXPECT_TRUE(app.emitted().empty());
    }
}

// An update replaces the task: a description or due instant left out is cleared, so in
// EveryFieldReplaced task 1 loses 'd' and 50 as well as projects 1 and 2. The checks run in
// another order than on creation: after the title, the priority comes before repeated projects,
// and a missing task is reported after both. The ideographic space U+3000 counts as blank.
INSTANTIATE_TEST_SUITE_P(Commands, UpdateTask,
    ::testing::Values(UpdateCase { "EveryFieldReplaced", 1,
                          { .title = " new ", .priority = 4, .completed = false, .project_ids = { 3 } },
                          Stored { .title = "new", .priority = 4, .project_ids = { 3 } } },
        UpdateCase { "EveryFieldSet", 1,
            { .title = "new",
                .description = "",
                .priority = 5,
                .due_at = 7,
                .completed = true,
                .project_ids = { 5, 2 } },
            Stored { "new", "", 5, 7, true, { 2, 5 } } },
        UpdateCase { "NoProjectsLeft", 1, { .title = "old", .priority = 2, .project_ids = {} },
            Stored { .title = "old", .priority = 2 } },
        UpdateCase { "SoftDeletedTask", 2, { .title = "back", .priority = 1 },
            Stored { .title = "back", .priority = 1 } },
        UpdateCase { "BlankTitle", 999, { .title = "\u3000", .priority = 0, .project_ids = { 3, 3 } },
            std::unexpected(validation("Task title is required.")) },
        UpdateCase { "BadPriorityAndRepeatedProject", 1,
            { .title = "a", .priority = 0, .project_ids = { 3, 3 } },
            std::unexpected(validation("Task priority must be between 1 and 5.")) },
        UpdateCase { "BadPriorityAndNoSuchTask", 999, { .title = "a", .priority = 6 },
            std::unexpected(validation("Task priority must be between 1 and 5.")) },
        UpdateCase { "RepeatedProjectAndNoSuchTask", 999,
            { .title = "a", .priority = 3, .project_ids = { 3, 3 } },
            std::unexpected(validation("Task project memberships contain duplicate project IDs.")) },
        UpdateCase { "DeletedProject", 1, { .title = "a", .priority = 3, .project_ids = { 6 } },
            std::unexpected(validation("Task projects must reference active projects.")) },
        UpdateCase { "NoSuchTask", 999, { .title = "a", .priority = 3 },
            std::unexpected(TaskCommandError { TaskCommandErrorCode::NotFound, "task 999 was not found" }) }),
    case_name);

TEST_F(UpdateTaskTest, CompletingAgainKeepsTheFirstInstantAndReopeningClearsIt)
{
    auto kept = tasks::update_task(app, pool(), 1, { .title = "old", .priority = 2, .completed = true });
    ASSERT_TRUE(kept.has_value()) << kept.error();
    // COALESCE in the UPDATE keeps a completed_at that is already set, so completing again leaves
    // 40 in place.
    EXPECT_EQ(kept->completed_at, 40);
    EXPECT_GT(kept->updated_at, 0);

    // Without this reset the last check would pass on the stamp left by the first update.
    exec(db::Query { "UPDATE tasks SET updated_at = 0" });
    auto reopened = tasks::update_task(app, pool(), 1, { .title = "old", .priority = 2, .completed = false });
    ASSERT_TRUE(reopened.has_value()) << reopened.error();
    EXPECT_EQ(reopened->completed_at, std::nullopt);
    EXPECT_GT(reopened->updated_at, 0);
}

TEST_F(UpdateTaskTest, ASoftDeletedTaskStaysDeleted)
{
    auto answer = tasks::update_task(app, pool(), 2, { .title = "x", .priority = 3 });

    ASSERT_TRUE(answer.has_value()) << answer.error();
    // The UPDATE matches on the id alone and does not name deleted_at, so a soft-deleted task can
    // be edited without being restored.
    EXPECT_EQ(answer->deleted_at, 30);
}

TEST_F(UpdateTaskTest, UpdateSendsItsStatementsInOrder)
{
    auto answer = tasks::update_task(app, pool(), 1, { .title = "a", .priority = 3, .project_ids = { 4 } });

    ASSERT_TRUE(answer.has_value()) << answer.error();
    // Memberships are deleted and inserted anew rather than compared with the old ones, and the
    // project check precedes the first change.
    EXPECT_THAT(journal().statements(),
        ElementsAre("BEGIN IMMEDIATE", "SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id IN (?)",
            "UPDATE tasks\n"
            "            SET title = ?, description = ?, priority = ?, due_at = ?,\n"
            "                completed_at = CASE\n"
            "                    WHEN ? THEN COALESCE(completed_at, unixepoch())\n"
            "                    ELSE NULL\n"
            "                END\n"
            "            WHERE id = ?",
            "DELETE FROM task_projects WHERE task_id = ?",
            "INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)", "COMMIT",
            "SELECT id, title, description, priority, due_at, completed_at,\n"
            "            deleted_at, created_at, updated_at\n"
            "        FROM tasks\n"
            "        WHERE id = ?",
            "SELECT task_id, project_id FROM task_projects WHERE task_id IN (?) ORDER BY task_id, "
            "project_id"));
}

TEST_F(UpdateTaskTest, UpdateRefusedOnItsPrioritySendsNoStatement)
{
    auto answer = tasks::update_task(app, pool(), 1, { .title = "a", .priority = 0 });

    ASSERT_FALSE(answer.has_value());
    EXPECT_TRUE(journal().statements().empty());
}

} // namespace
} // namespace palvo::testing
