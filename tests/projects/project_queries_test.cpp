#include "projects/project_queries.h"

#include "db/pool.h"
#include "db/write_transaction.h"
#include "project_store_test.h"
#include "projects/project_error.h"
#include "support/case_name.h"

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

std::vector<Project> listed(db::Pool& pool, Deleted deleted)
{
    auto projects = projects::query_projects(pool, deleted);
    EXPECT_TRUE(projects.has_value()) << projects.error().message;
    return projects.value_or(std::vector<Project> {});
}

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
    journal().clear();
    listed(pool(), Deleted::No);
    listed(pool(), Deleted::Yes);
    ASSERT_TRUE(projects::get_project_by_id(pool(), 1).has_value());

    std::string const head
        = "\n            SELECT\n                p.id,\n                p.name,\n"
          "                p.color,\n                p.icon,\n                p.deleted_at,\n"
          "                p.created_at,\n                p.updated_at,\n"
          "                COALESCE(SUM(CASE WHEN t.id IS NULL THEN 0 ELSE 1 END), 0) AS "
          "task_count\n            FROM projects p\n"
          "            LEFT JOIN task_projects tp ON tp.project_id = p.id\n"
          "            LEFT JOIN tasks t ON t.id = tp.task_id AND t.deleted_at IS NULL\n"
          "            WHERE p.";
    EXPECT_THAT(journal().statements(),
        ElementsAre(
            head + "deleted_at IS NULL\n            GROUP BY p.id\n            ORDER BY p.created_at, p.id",
            head
                + "deleted_at IS NOT NULL\n            GROUP BY p.id\n            ORDER BY p.created_at, "
                  "p.id",
            head + "id = ?\n            GROUP BY p.id\n            "));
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

struct SortCase {
    std::string name;
    std::vector<ProjectId> listed; // in the list's own order
    std::vector<ProjectId> order;
    std::vector<ProjectId> sorted;
};

class SortProjects : public ::testing::TestWithParam<SortCase> { };

TEST_P(SortProjects, TakesTheOrderFirstThenTheRestInListOrder)
{
    std::vector<Project> projects;
    for (auto id : GetParam().listed)
        projects.push_back(Project { .id = id, .name = "p" + std::to_string(id) });

    auto sorted = projects::sort_projects_by_order(projects, GetParam().order);

    EXPECT_EQ(ids_of(sorted), GetParam().sorted);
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
