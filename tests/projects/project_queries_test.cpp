/*
 * Checks how projects are read from the database: the active and deleted lists, the look-up of one
 * project, and the task count each row carries. Rows are seeded through the fixture, read back
 * through the pool, and compared with hand-worked values or with a simpler count. Two tests pin
 * the SQL itself, one by its exact text and one by the plan SQLite chooses for it. The last suite
 * needs no database and checks how a list is rearranged by a stored order that may be stale.
 */
#include "projects/project_queries.h"

#include "db/pool.h"
#include "db/sqlite_handles.h"
#include "db/write_transaction.h"
#include "project_store_test.h"
#include "projects/project_error.h"
#include "support/case_name.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using projects::Deleted;
using projects::Project;
using ::testing::ElementsAre;

std::vector<ProjectId> ids_of(std::vector<Project> const& projects)
{
    std::vector<ProjectId> ids;
    for (auto const& project : projects)
        ids.push_back(project.id);
    return ids;
}

// A function that returns a value cannot use ASSERT, so a failed query is recorded and an empty
// list returned. Callers that index into the result therefore assert its ids first.
std::vector<Project> listed(db::Pool& pool, Deleted deleted)
{
    auto projects = projects::query_projects(pool, deleted);
    EXPECT_TRUE(projects.has_value()) << projects.error().message;
    return projects.value_or(std::vector<Project> {});
}

// Busy has three member tasks, one of them deleted, which leaves 2; the completed one still
// counts. Gone also has three, one deleted, and gives 2 although the project itself is deleted.
TEST_F(ProjectStoreTest, TaskCountsHoldMemberTasksThatAreNotDeleted)
{
    auto busy = seed_project("busy", 10);
    auto idle = seed_project("idle", 11);
    auto gone = seed_project("gone", 12, 20);
    seed_task({ busy, gone });
    seed_task({ busy }, /*completed=*/true);
    seed_task({ busy, gone }, /*completed=*/false, /*deleted=*/true);
    seed_task({ gone }, /*completed=*/true);

    auto active = listed(pool(), Deleted::No);
    ASSERT_EQ(ids_of(active), (std::vector<ProjectId> { busy, idle }));
    EXPECT_EQ(active[0].task_count, 2);
    EXPECT_EQ(active[1].task_count, 0);
    // The deleted list counts whatever memberships a deleted project still has.
    auto deleted = listed(pool(), Deleted::Yes);
    ASSERT_EQ(ids_of(deleted), (std::vector<ProjectId> { gone }));
    EXPECT_EQ(deleted[0].task_count, 2);
    EXPECT_EQ(deleted[0].deleted_at, 20);
}

// Against the count read the plain way, member by member: many projects, tasks in none,
// one or several of them, some deleted, some completed, in both lists and one by one.
TEST_F(ProjectStoreTest, TaskCountsMatchAMemberByMemberCountOverMixedRows)
{
    std::vector<ProjectId> projects;
    // Every fourth project is deleted, that is p3, p7 and p11, so both lists have rows to compare.
    for (int i = 0; i < 12; ++i)
        projects.push_back(seed_project(
            fmt::format("p{}", i), 10 + i, i % 4 == 3 ? std::optional<std::int64_t> { 50 } : std::nullopt));
    for (int i = 0; i < 120; ++i) {
        std::vector<ProjectId> members;
        // The limit i % 4 varies how many projects a task joins. For i = 0 nothing is below 0, so
        // it joins none; for i = 1 only j = 5 fits, as 7 + 15 = 22 leaves 0; for i = 3 the
        // projects are j = 1, 4 and 8.
        for (std::size_t j = 0; j < projects.size(); ++j)
            if ((i * 7 + static_cast<int>(j) * 3) % 11 < i % 4)
                members.push_back(projects[j]);
        seed_task(members, /*completed=*/i % 3 == 0, /*deleted=*/i % 5 == 0);
    }
    // The reference joins each membership to its task and filters there, whereas the tested
    // statement subtracts the deleted members from the total. Agreement thus comes from two
    // different ways of counting.
    auto plain_count = [&](ProjectId id) {
        auto row = pool().fetch_one(db::Query { "SELECT COUNT(*) FROM task_projects tp JOIN tasks t "
                                                "ON t.id = tp.task_id WHERE t.deleted_at IS NULL "
                                                "AND tp.project_id = ?",
            { id } });
        return row->get<std::int64_t>(std::size_t { 0 }).value();
    };

    std::size_t listed_count = 0;
    for (auto deleted : { Deleted::No, Deleted::Yes }) {
        for (auto const& project : listed(pool(), deleted)) {
            SCOPED_TRACE(project.name);
            EXPECT_EQ(project.task_count, plain_count(project.id));
            EXPECT_EQ(projects::get_project_by_id(pool(), project.id)->task_count, project.task_count);
            ++listed_count;
        }
    }
    // Guards against an empty pass: the two lists together must hold all 12 projects, and at least
    // one count must be above zero. Task 11 ensures the latter, since 77 % 11 is 0, below 11 % 4 =
    // 3, and it is not deleted.
    EXPECT_EQ(listed_count, projects.size());
    EXPECT_GT(plain_count(projects[0]), 0);
}

// The project with the later time is seeded first, so sorting by id alone would put it in front.
// The two created at 100 tie, and only the id decides between them.
TEST_F(ProjectStoreTest, ProjectsOfTheSameSecondAreListedByIdInBothLists)
{
    auto later = seed_project("later", 200);
    auto first = seed_project("first", 100);
    auto second = seed_project("second", 100);
    auto later_gone = seed_project("later gone", 200, 1);
    auto first_gone = seed_project("first gone", 100, 1);
    auto second_gone = seed_project("second gone", 100, 1);

    EXPECT_EQ(ids_of(listed(pool(), Deleted::No)), (std::vector<ProjectId> { first, second, later }));
    EXPECT_EQ(ids_of(listed(pool(), Deleted::Yes)),
        (std::vector<ProjectId> { first_gone, second_gone, later_gone }));
}

TEST_F(ProjectStoreTest, TheStatementsAreSentAsKept)
{
    seed_project("a", 1);
    // Seeding goes before this point so that the journal holds just the three reads compared
    // below.
    journal().clear();
    listed(pool(), Deleted::No);
    listed(pool(), Deleted::Yes);
    ASSERT_TRUE(projects::get_project_by_id(pool(), 1).has_value());

    // The comparison includes line breaks and indentation, so reformatting the query also fails
    // here. The COALESCE matters for a project without deleted members: it has no row in the
    // joined subquery, and subtracting NULL would make its count NULL.
    std::string const head
        = "\n            SELECT\n                p.id,\n                p.name,\n"
          "                p.color,\n                p.icon,\n                p.deleted_at,\n"
          "                p.created_at,\n                p.updated_at,\n"
          "                (SELECT COUNT(*) FROM task_projects tp WHERE tp.project_id = p.id)\n"
          "                    - COALESCE(gone.count, 0) AS task_count\n"
          "            FROM projects p\n"
          "            LEFT JOIN (\n"
          "                SELECT tp.project_id, COUNT(*) AS count\n"
          "                FROM tasks t CROSS JOIN task_projects tp ON tp.task_id = t.id\n"
          "                WHERE t.deleted_at IS NOT NULL\n"
          "                GROUP BY tp.project_id\n"
          "            ) gone ON gone.project_id = p.id\n"
          "            WHERE p.";
    EXPECT_THAT(journal().statements(),
        ElementsAre(head + "deleted_at IS NULL\n            ORDER BY p.created_at, p.id",
            head + "deleted_at IS NOT NULL\n            ORDER BY p.created_at, p.id", head + "id = ?"));
}

// The counts read no task row: the members are counted on the membership index and the
// deleted ones found on the index of deleted tasks, so a write's re-read of the list
// costs no look-up per member task, whatever the number of tasks.
TEST_F(ProjectStoreTest, TheCountsReadTasksOnlyThroughTheIndexOfDeletedTasks)
{
    for (auto deleted : { Deleted::No, Deleted::Yes }) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        db::ConnectionHandle connection { raw };
        auto sql = "EXPLAIN QUERY PLAN " + std::string(projects::project_list_statement(deleted));
        sqlite3_stmt* explained = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &explained, nullptr), SQLITE_OK)
            << sqlite3_errmsg(raw);
        // Declared after the connection handle, so it is destroyed first and the statement goes
        // before the connection it was prepared on.
        db::StatementHandle plan { explained };
        std::vector<std::string> reads_of_tasks;
        while (sqlite3_step(explained) == SQLITE_ROW) {
            // Column 3 of EXPLAIN QUERY PLAN is the readable detail text; the columns before it
            // are numeric.
            std::string detail = reinterpret_cast<char const*>(sqlite3_column_text(explained, 3));
            // The space after t keeps out the alias tp, which would otherwise match as a prefix. A
            // plain full scan has nothing after the alias, hence the separate equality.
            if (detail.starts_with("SCAN t ") || detail.starts_with("SEARCH t ") || detail == "SCAN t")
                reads_of_tasks.push_back(detail);
        }
        // Exactly one read of tasks is allowed. The deleted_at>? term is how SQLite shows IS NOT
        // NULL as an index range, and a covering index means the table rows themselves are not
        // visited.
        EXPECT_THAT(
            reads_of_tasks, ElementsAre("SEARCH t USING COVERING INDEX tasks_deleted_at_idx (deleted_at>?)"));
    }
}

TEST_F(ProjectStoreTest, OneProjectIsFoundDeletedOrNotAndAnUnknownIdIsNotFound)
{
    auto gone = seed_project("gone", 5, 9);
    auto found = projects::get_project_by_id(pool(), gone);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, (Project { gone, "gone", std::nullopt, std::nullopt, 9, 5, 5, 0 }));

    auto missing = projects::get_project_by_id(pool(), 99);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(projects::project_error_to_command_error(missing.error()),
        (projects::ProjectCommandError {
            projects::ProjectCommandErrorCode::NotFound, "project 99 was not found" }));
}

// The look-up runs once on the connection that holds the open transaction and once through the
// pool, while that connection is still checked out. The transaction is not committed in between,
// so the second look-up must answer NotFound.
TEST_F(ProjectStoreTest, InsideATransactionItsConnectionSeesTheUncommittedRowAndNoOtherDoes)
{
    auto writer = pool().acquire();
    ASSERT_TRUE(writer.has_value());
    auto transaction = db::WriteTransaction::begin(*writer);
    ASSERT_TRUE(transaction.has_value());
    auto inserted = writer->execute(db::Query { "INSERT INTO projects (name) VALUES ('new')" });
    ASSERT_TRUE(inserted.has_value());
    auto id = inserted->last_insert_id;

    auto own = writer->run(
        [id](db::Connection& connection) { return projects::get_project_by_id(connection, id); });
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->name, "new");
    auto other = projects::get_project_by_id(pool(), id);
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(projects::project_error_to_command_error(other.error()).code,
        projects::ProjectCommandErrorCode::NotFound);
}

struct SortCase : palvo::testing::NamedCase<SortCase> {
    std::vector<ProjectId> listed; // in the list's own order
    std::vector<ProjectId> order;
    std::vector<ProjectId> sorted;
};

class SortProjects : public ::testing::TestWithParam<SortCase> { };

// With 1, 2, 3 listed and the order 3, 99, 1, 3, the result starts with 3, skips the unknown 99,
// takes 1, ignores the second 3, and ends with 2, which the order does not name.
TEST_P(SortProjects, TakesTheOrderFirstThenTheRestInListOrder)
{
    std::vector<Project> projects;
    for (auto id : GetParam().listed)
        projects.push_back(Project { .id = id, .name = "p" + std::to_string(id) });

    auto sorted = projects::sort_projects_by_order(projects, GetParam().order);

    EXPECT_EQ(ids_of(sorted), GetParam().sorted);
    // Each name was built from its id, so this shows that whole projects move and not just their
    // ids.
    for (auto const& project : sorted)
        EXPECT_EQ(project.name, "p" + std::to_string(project.id));
}

INSTANTIATE_TEST_SUITE_P(Projects, SortProjects,
    ::testing::Values(SortCase { "StaleOrderWithRepeats", { 1, 2, 3 }, { 3, 99, 1, 3 }, { 3, 1, 2 } },
        SortCase { "EmptyOrder", { 1, 2 }, {}, { 1, 2 } },
        SortCase { "OnlyUnknownIds", { 4, 2 }, { 7, 8 }, { 4, 2 } },
        SortCase { "RepeatsFirstOccurrenceWins", { 1, 2, 3 }, { 2, 1, 2, 1 }, { 2, 1, 3 } },
        SortCase { "DeletedIdSkipped", { 1, 2 }, { 5, 2 }, { 2, 1 } },
        SortCase { "NoProjects", {}, { 1, 2 }, {} },
        SortCase { "ExactOrder", { 1, 2, 3 }, { 3, 2, 1 }, { 3, 2, 1 } }),
    case_name);

} // namespace
} // namespace palvo::testing
