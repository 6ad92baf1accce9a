/*
 * Checks which tasks a filter selects, in what order, and how their project ids are read. The
 * fixture stores nine tasks, and the parameterised cases give the ids expected for a filter.
 * Further tests pin the two statements behind a list, the second of which repeats the filter as a
 * subquery, and show on connections with a lowered bind limit that a long list still loads. The
 * rest cover the lookup of one task, error mapping, and the filter text built without a database.
 */
#include "tasks/task_queries.h"

#include "db/query_builder.h"
#include "db/row.h"
#include "support/case_name.h"
#include "task_store_test.h"
#include "tasks/task_query_text.h"
#include "tasks/task_row.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <vector>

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
    // Lists sort by due instant, then creation instant, then id, with undated tasks last. Due 100
    // gives 3 (created at 5), then 1 and 7 (both at 10, so by id); due 200 gives 2 and 9; the
    // undated are 8 (at 15) and 4 (at 20). Tasks 5 and 6 are deleted.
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
        // A failed query continues as an empty list, so this check keeps a case that expects no
        // ids from passing on an error.
        EXPECT_TRUE(tasks.has_value()) << tasks.error().message;
        std::vector<tasks::TaskId> ids;
        for (auto const& task : tasks.value_or(std::vector<tasks::Task> {}))
            ids.push_back(task.id);
        return ids;
    }
};

struct FilterCase : palvo::testing::NamedCase<FilterCase> {
    TaskFilters filters;
    std::vector<tasks::TaskId> ids;
};

class TaskList : public TaskQueriesTest, public ::testing::WithParamInterface<FilterCase> { };

TEST_P(TaskList, HoldsTheMatchingTasksInListOrder)
{
    EXPECT_EQ(listed(GetParam().filters), GetParam().ids);
}

// Leaving deleted unset hides deleted tasks, so the first two cases agree. The due range includes
// its start and excludes its end: from 100 to 200 leaves out tasks 2 and 9, due at exactly 200. A
// comparison with NULL is not true, so asking for undated tasks from 0 finds none. Several
// projects mean any of them, and task 2, in both 5 and 2, is still listed once.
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
    case_name);

TEST_F(TaskQueriesTest, ReadsTheMembershipsOfTheWholeListInOneStatement)
{
    auto tasks = tasks::query_tasks(pool(), { .due_at_end = 150 });

    ASSERT_TRUE(tasks.has_value()) << tasks.error().message;
    ASSERT_EQ(tasks->size(), 3u);
    // Task 3 has no membership rows, so it must keep its place in the list with an empty vector.
    EXPECT_EQ((*tasks)[0].project_ids, (std::vector<ProjectId> {}));
    EXPECT_EQ((*tasks)[1].project_ids, (std::vector<ProjectId> { 2 }));
    EXPECT_EQ((*tasks)[2].project_ids, (std::vector<ProjectId> { 3, 5 }));
    // The second statement repeats the condition instead of binding the ids found, so the number
    // of bound values depends on the filter and not on the length of the list.
    EXPECT_THAT(journal().statements(),
        ElementsAre(
            "SELECT id, title, description, priority, due_at, completed_at,\n"
            "                deleted_at, created_at, updated_at FROM tasks WHERE deleted_at IS NULL AND "
            "due_at < ? ORDER BY due_at IS NULL, due_at ASC, created_at ASC, id ASC",
            "SELECT task_id, project_id FROM task_projects WHERE task_id IN (SELECT id FROM tasks WHERE "
            "deleted_at IS NULL AND due_at < ?) ORDER BY task_id, project_id"));
}

TEST_F(TaskQueriesTest, TheMembershipsOfAFilteredListFollowItsFilter)
{
    auto tasks = tasks::query_tasks(pool(), { .completed = false, .project_ids = { 3 } });

    ASSERT_TRUE(tasks.has_value()) << tasks.error().message;
    ASSERT_EQ(tasks->size(), 2u);
    EXPECT_EQ((*tasks)[0].id, 7);
    // The filter picks tasks without trimming their projects: task 7 matches through project 3 and
    // still shows 5.
    EXPECT_EQ((*tasks)[0].project_ids, (std::vector<ProjectId> { 3, 5 }));
    EXPECT_EQ((*tasks)[1].id, 4);
    EXPECT_EQ((*tasks)[1].project_ids, (std::vector<ProjectId> { 3 }));
    ASSERT_EQ(journal().statements().size(), 2u);
    EXPECT_EQ(journal().statements()[1],
        "SELECT task_id, project_id FROM task_projects WHERE task_id IN (SELECT id FROM tasks WHERE "
        "deleted_at IS NULL AND completed_at IS NULL AND id IN (SELECT task_id FROM task_projects WHERE "
        "project_id IN (?))) ORDER BY task_id, project_id");
}

// Every connection opened from here on accepts at most 100 bound values in one statement.
int limit_bound_values(sqlite3* connection, char const**, sqlite3_api_routines const*)
{
    // The limit belongs to a single connection, so it is set as each one opens. Returning another
    // code than SQLITE_OK would make the opening fail.
    sqlite3_limit(connection, SQLITE_LIMIT_VARIABLE_NUMBER, 100);
    return SQLITE_OK;
}

class BoundValueLimit : public TaskQueriesTest {
protected:
    void SetUp() override
    {
        TaskQueriesTest::SetUp();
        // Auto extensions run when a connection opens, so the hook is registered before the second
        // pool connects; connections already open keep their own limit. SQLite declares the
        // parameter as a function without arguments but calls it with three, hence the cast.
        ASSERT_EQ(sqlite3_auto_extension(reinterpret_cast<void (*)()>(&limit_bound_values)), SQLITE_OK);
        auto limited = db::Pool::connect(file());
        ASSERT_TRUE(limited.has_value()) << limited.error().message;
        m_limited = std::move(*limited);
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, so the pool may be null.
    // The registration is process-wide, and without the reset it would lower the limit for
    // connections of later tests.
    void TearDown() override
    {
        if (m_limited)
            m_limited->close();
        m_limited.reset();
        sqlite3_reset_auto_extension();
        TaskQueriesTest::TearDown();
    }

    db::Pool& limited() { return *m_limited; }

private:
    std::shared_ptr<db::Pool> m_limited;
};

TEST_F(BoundValueLimit, AListLongerThanTheLimitReadsWithEveryTasksProjects)
{
    // 1,000 more tasks, due after the nine, each in the project of its id's last digit (none for 0).
    exec(db::Query {
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO tasks (id, title, due_at, created_at) SELECT 1000 + i, 'bulk ' || i, 1000 + i, 1 "
        "FROM n" });
    // Digits 1 to 5 give one membership here, and digit 5 gains project 1 below: 1003 has {3},
    // 1005 has {1, 5}, and 1007 and 1010 have none.
    exec(db::Query { "INSERT INTO task_projects (task_id, project_id) SELECT id, id % 10 FROM tasks "
                     "WHERE id > 1000 AND id % 10 BETWEEN 1 AND 5" });
    exec(db::Query { "INSERT INTO task_projects (task_id, project_id) SELECT id, 1 FROM tasks "
                     "WHERE id > 1000 AND id % 10 = 5" });

    // The limit bites: one bound value per task is refused on these connections.
    std::vector<tasks::TaskId> ids;
    for (tasks::TaskId id = 1001; id <= 2000; ++id)
        ids.push_back(id);
    // One value is bound per id, 1000 against a limit of 100. Without this refusal, the success of
    // the list below would prove nothing.
    auto bound_one_each = tasks::load_task_project_ids(limited(), ids);
    ASSERT_FALSE(bound_one_each.has_value());
    EXPECT_THAT(bound_one_each.error().message, ::testing::HasSubstr("too many SQL variables"));

    // The bound 1001 leaves out the nine tasks of the set-up, whose latest due instant is 300.
    auto listed = tasks::query_tasks(limited(), { .due_at_start = 1001 });

    ASSERT_TRUE(listed.has_value()) << listed.error().message;
    ASSERT_EQ(listed->size(), 1000u);
    for (std::size_t index = 0; index < listed->size(); ++index) {
        auto const& task = (*listed)[index];
        // Ids and due instants rise together in the bulk tasks, so list order is id order and a
        // lost or swapped task stops the loop.
        ASSERT_EQ(task.id, static_cast<tasks::TaskId>(1001 + index));
        auto digit = task.id % 10;
        std::vector<ProjectId> expected;
        if (digit == 5)
            expected = { 1, 5 };
        else if (digit >= 1 && digit <= 5)
            expected = { digit };
        EXPECT_EQ(task.project_ids, expected) << "task " << task.id;
    }
}

TEST_F(TaskQueriesTest, AnEmptyListSendsNoMembershipStatement)
{
    auto tasks = tasks::query_tasks(pool(), { .priorities = { 9 } });

    ASSERT_TRUE(tasks.has_value()) << tasks.error().message;
    EXPECT_TRUE(tasks->empty());
    // No task has priority 9, so the one statement is the list itself and the membership query is
    // skipped.
    EXPECT_EQ(journal().statements().size(), 1u);
}

TEST_F(TaskQueriesTest, OneTaskComesWithItsProjectsAscending)
{
    auto task = tasks::get_task_by_id(pool(), 2);

    ASSERT_TRUE(task.has_value());
    EXPECT_EQ(task->title, "two");
    EXPECT_EQ(task->completed_at, 50);
    // The set-up inserted 5, 2, 4; the ascending order comes from the ORDER BY of the membership
    // query.
    EXPECT_EQ(task->project_ids, (std::vector<ProjectId> { 2, 4, 5 }));
    EXPECT_THAT(journal().statements(),
        ElementsAre("SELECT id, title, description, priority, due_at, completed_at,\n"
                    "            deleted_at, created_at, updated_at\n"
                    "        FROM tasks\n"
                    "        WHERE id = ?",
            membership_select_of_one));
}

TEST_F(TaskQueriesTest, ADeletedTaskIsFoundAndAMissingOneIsNot)
{
    // A lookup by id does not filter on deleted_at, unlike a list with deleted unset.
    auto deleted = tasks::get_task_by_id(pool(), 5);
    ASSERT_TRUE(deleted.has_value());
    EXPECT_EQ(deleted->deleted_at, 60);
    EXPECT_EQ(deleted->project_ids, (std::vector<ProjectId> { 3 }));

    auto missing = tasks::get_task_by_id(pool(), 42);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), tasks::TaskError::not_found(42));
    EXPECT_EQ(tasks::task_error_to_command_error(missing.error()),
        (tasks::TaskCommandError { tasks::TaskCommandErrorCode::NotFound, "task 42 was not found" }));
}

TEST_F(TaskQueriesTest, ARowWithoutEveryColumnIsADatabaseFailure)
{
    // Columns are looked up by name. With id and title present, description is the missing one
    // that the message names.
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

    // The condition on deleted_at appears although the filter leaves deleted unset.
    EXPECT_EQ(query.sql(),
        "SELECT id FROM tasks WHERE deleted_at IS NULL AND completed_at IS NULL AND priority IN (?, ?)");
    EXPECT_EQ(query.values(), (std::vector<db::Value> { std::int32_t { 4 }, std::int32_t { 5 } }));
}

TEST(TaskFilterText, EveryConditionInItsFixedOrder)
{
    db::QueryBuilder query { "SELECT id FROM tasks" };

    // Contradictory or repeated input passes through unchanged: has_due false stands beside both
    // due bounds, project 7 is bound twice and priority 0 is not refused.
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
    // Values have to follow the order of the placeholders. Priorities are written before projects,
    // so 0 comes between 20 and the two 7s. Priorities bind as 32-bit integers, the others as
    // 64-bit.
    EXPECT_EQ(query.values(),
        (std::vector<db::Value> { std::int64_t { 10 }, std::int64_t { 20 }, std::int32_t { 0 },
            std::int64_t { 7 }, std::int64_t { 7 } }));
}

} // namespace
} // namespace palvo::testing
