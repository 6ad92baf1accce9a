#include "tasks/task_queries.h"

#include "db/query_builder.h"
#include "db/row.h"
#include "task_store_test.h"
#include "tasks/task_query_text.h"
#include "tasks/task_row.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using tasks::TaskFilters;
using ::testing::ElementsAre;

std::string const membership_select_of_one
    = "SELECT task_id, project_id FROM task_projects WHERE task_id IN (?) ORDER BY task_id, project_id";

// Nine tasks that exercise the order and each filter: ties in due instant and creation
// instant, undated, completed and deleted ones, and memberships in several projects.
class TaskQueriesTest : public TaskStoreTest {
protected:
    void SetUp() override
    {
        TaskStoreTest::SetUp();
        exec(db::Query {
            "INSERT INTO tasks (id, title, priority, due_at, completed_at, deleted_at, created_at) VALUES "
            "(1, 'one', 3, 100, NULL, NULL, 10), (2, 'two', 4, 200, 50, NULL, 10), (3, 'three', 5, 100, "
            "NULL, NULL, 5), "
            "(4, 'four', 1, NULL, NULL, NULL, 20), (5, 'five', 3, NULL, NULL, 60, 20), "
            "(6, 'six', 2, 300, 70, 80, 10), (7, 'seven', 4, 100, NULL, NULL, 10), "
            "(8, 'eight', 2, NULL, NULL, NULL, 15), (9, 'nine', 5, 200, NULL, NULL, 30)" });
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id) VALUES "
                         "(1, 2), (2, 5), (2, 2), (2, 4), (4, 3), (5, 3), (7, 5), (7, 3)" });
        journal().clear();
    }

    std::vector<tasks::TaskId> listed(TaskFilters const& filters)
    {
        auto tasks = tasks::query_tasks(pool(), filters);
        EXPECT_TRUE(tasks.has_value()) << tasks.error().message;
        std::vector<tasks::TaskId> ids;
        for (auto const& task : tasks.value_or(std::vector<tasks::Task> {}))
            ids.push_back(task.id);
        return ids;
    }
};

struct FilterCase {
    std::string name;
    TaskFilters filters;
    std::vector<tasks::TaskId> ids;
    friend void PrintTo(FilterCase const& c, std::ostream* out) { *out << c.name; }
};

class TaskList : public TaskQueriesTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(TaskList, HoldsTheMatchingTasksInListOrder)
{
    EXPECT_EQ(listed(GetParam().filters), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Queries, TaskList,
    ::testing::Values(FilterCase { "NoConditions", {}, { 3, 1, 7, 2, 9, 8, 4 } },
        FilterCase { "NotDeleted", { .deleted = false }, { 3, 1, 7, 2, 9, 8, 4 } },
        FilterCase { "Deleted", { .deleted = true }, { 6, 5 } },
        FilterCase { "DeletedAndCompleted", { .completed = true, .deleted = true }, { 6 } },
        FilterCase { "Completed", { .completed = true }, { 2 } },
        FilterCase { "Open", { .completed = false }, { 3, 1, 7, 9, 8, 4 } },
        FilterCase { "WithDue", { .has_due = true }, { 3, 1, 7, 2, 9 } },
        FilterCase { "WithoutDue", { .has_due = false }, { 8, 4 } },
        FilterCase { "DueFromStartToBeforeEnd", { .due_at_start = 100, .due_at_end = 200 }, { 3, 1, 7 } },
        FilterCase { "DueFromStart", { .due_at_start = 200 }, { 2, 9 } },
        FilterCase { "DueBeforeEnd", { .due_at_end = 101 }, { 3, 1, 7 } },
        FilterCase { "StartAfterEnd", { .due_at_start = 300, .due_at_end = 100 }, {} },
        FilterCase { "WithoutDueButFromStart", { .due_at_start = 0, .has_due = false }, {} },
        FilterCase { "Priorities", { .priorities = { 4, 5 } }, { 3, 7, 2, 9 } },
        FilterCase { "PriorityNoTaskHas", { .priorities = { 9 } }, {} },
        FilterCase { "OneProject", { .project_ids = { 3 } }, { 7, 4 } },
        FilterCase { "AnyOfTwoProjects", { .project_ids = { 5, 2 } }, { 1, 7, 2 } },
        FilterCase { "ProjectNoTaskIsIn", { .project_ids = { 99 } }, {} },
        FilterCase { "EveryCondition",
            { .due_at_start = 0,
                .due_at_end = 1000,
                .has_due = true,
                .completed = false,
                .deleted = false,
                .project_ids = { 3, 5 },
                .priorities = { 4 } },
            { 7 } }),
    [](auto const& info) { return info.param.name; });

TEST_F(TaskQueriesTest, ReadsTheMembershipsOfTheWholeListInOneStatement)
{
    auto tasks = tasks::query_tasks(pool(), { .due_at_end = 150 });

    ASSERT_TRUE(tasks.has_value()) << tasks.error().message;
    ASSERT_EQ(tasks->size(), 3u);
    EXPECT_EQ((*tasks)[0].project_ids, (std::vector<tasks::ProjectId> {}));
    EXPECT_EQ((*tasks)[1].project_ids, (std::vector<tasks::ProjectId> { 2 }));
    EXPECT_EQ((*tasks)[2].project_ids, (std::vector<tasks::ProjectId> { 3, 5 }));
    EXPECT_THAT(journal().statements(),
        ElementsAre(
            "SELECT id, title, description, priority, due_at, completed_at,\n"
            "                deleted_at, created_at, updated_at FROM tasks WHERE deleted_at IS NULL AND "
            "due_at < ? ORDER BY due_at IS NULL, due_at ASC, created_at ASC, id ASC",
            "SELECT task_id, project_id FROM task_projects WHERE task_id IN (?, ?, ?) ORDER BY task_id, "
            "project_id"));
}

TEST_F(TaskQueriesTest, AnEmptyListSendsNoMembershipStatement)
{
    auto tasks = tasks::query_tasks(pool(), { .priorities = { 9 } });

    ASSERT_TRUE(tasks.has_value()) << tasks.error().message;
    EXPECT_TRUE(tasks->empty());
    EXPECT_EQ(journal().statements().size(), 1u);
}

TEST_F(TaskQueriesTest, OneTaskComesWithItsProjectsAscending)
{
    auto task = tasks::get_task_by_id(pool(), 2);

    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->title, "two");
    EXPECT_EQ(task->completed_at, 50);
    EXPECT_EQ(task->project_ids, (std::vector<tasks::ProjectId> { 2, 4, 5 }));
    EXPECT_THAT(journal().statements(),
        ElementsAre("SELECT id, title, description, priority, due_at, completed_at,\n"
                    "            deleted_at, created_at, updated_at\n"
                    "        FROM tasks\n"
                    "        WHERE id = ?",
            membership_select_of_one));
}

TEST_F(TaskQueriesTest, ADeletedTaskIsFoundAndAMissingOneIsNot)
{
    auto deleted = tasks::get_task_by_id(pool(), 5);
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->deleted_at, 60);
    EXPECT_EQ(deleted->project_ids, (std::vector<tasks::ProjectId> { 3 }));

    auto missing = tasks::get_task_by_id(pool(), 42);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), tasks::TaskError::not_found(42));
    EXPECT_EQ(tasks::task_error_to_command_error(missing.error()),
        (tasks::TaskCommandError { tasks::TaskCommandErrorCode::NotFound, "task 42 was not found" }));
}

TEST_F(TaskQueriesTest, ARowWithoutEveryColumnIsADatabaseFailure)
{
    auto row = pool().fetch_one(db::Query { "SELECT id, title FROM tasks WHERE id = 1" });
    ASSERT_TRUE(row.has_value());

    auto task = tasks::task_from_row(*row);

    ASSERT_FALSE(task.has_value());
    EXPECT_EQ(tasks::task_error_to_command_error(task.error()),
        (tasks::TaskCommandError { tasks::TaskCommandErrorCode::Database,
            "database error: no column named description in the result row" }));
}

TEST(TaskFilterText, TheWorkedExampleBindsFourThenFive)
{
    db::QueryBuilder query { "SELECT id FROM tasks" };

    tasks::push_task_filters(query, { .completed = false, .priorities = { 4, 5 } });

    EXPECT_EQ(query.sql(),
        "SELECT id FROM tasks WHERE deleted_at IS NULL AND completed_at IS NULL AND priority IN (?, ?)");
    EXPECT_EQ(query.values(), (std::vector<db::Value> { std::int32_t { 4 }, std::int32_t { 5 } }));
}

TEST(TaskFilterText, EveryConditionInItsFixedOrder)
{
    db::QueryBuilder query { "SELECT id FROM tasks" };

    tasks::push_task_filters(query,
        { .due_at_start = 10,
            .due_at_end = 20,
            .has_due = false,
            .completed = true,
            .deleted = true,
            .project_ids = { 7, 7 },
            .priorities = { 0 } });

    EXPECT_EQ(query.sql(),
        "SELECT id FROM tasks WHERE deleted_at IS NOT NULL AND completed_at IS NOT NULL AND due_at IS NULL "
        "AND due_at "
        ">= ? AND due_at < ? AND priority IN (?) AND id IN (SELECT task_id FROM task_projects WHERE "
        "project_id IN (?, "
        "?))");
    EXPECT_EQ(query.values(),
        (std::vector<db::Value> { std::int64_t { 10 }, std::int64_t { 20 }, std::int32_t { 0 },
            std::int64_t { 7 }, std::int64_t { 7 } }));
}

} // namespace
} // namespace palvo::testing
