/*
 * Checks the rules a task must pass before it is written: a trimmed, non-empty title, a priority
 * from 1 to 5, and distinct project ids that refer to active projects. The title and priority
 * checks are called directly, without a database. The project checks run on a pooled connection
 * against the fixture's projects, and the statement journal shows whether a query was needed at
 * all. The last test covers the step after validation, where the memberships of a task are
 * replaced.
 */
#include "tasks/task_validation.h"

#include "db/pool.h"
#include "support/case_name.h"
#include "support/white_space_cases.h"
#include "task_store_test.h"
#include "tasks/task_memberships.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace palvo::testing {
namespace {

using ::testing::ElementsAre;

struct TitleCase : palvo::testing::NamedCase<TitleCase> {
    std::string title;
    std::optional<std::string> normalized; // empty: refused
};

class TaskTitle : public ::testing::TestWithParam<TitleCase> { };

TEST_P(TaskTitle, IsTrimmedOfWhiteSpaceOrRefused)
{
    auto result = tasks::normalize_task_title(GetParam().title);

    if (GetParam().normalized) {
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, *GetParam().normalized);
    } else {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), tasks::TaskError::validation("Task title is required."));
    }
}

// Trimming goes by Unicode white space, so U+00A0 and U+3000 are removed at the ends while U+200B
// stays. Inner runs are left as they are. A byte that is not valid UTF-8 counts as content: " \xff
// " loses its blanks and keeps the byte.
INSTANTIATE_TEST_SUITE_P(Validation, TaskTitle,
    ::testing::Values(TitleCase { "Empty", "", std::nullopt },
        TitleCase { "SpacesTabsAndLineBreaks", " \t\r\n\v\f ", std::nullopt },
        TitleCase { "IdeographicSpaces", "\u3000\u3000", std::nullopt },
        TitleCase { "EveryWhiteSpaceCharacter", every_white_space_character(), std::nullopt },
        TitleCase { "LeadingAndTrailing", "  Buy milk \n", "Buy milk" },
        TitleCase { "InnerRunsKept", "Buy  \n milk", "Buy  \n milk" },
        TitleCase { "NoBreakSpacesAround", "\u00a0Tee\u3000", "Tee" },
        TitleCase { "ZeroWidthSpaceIsNotWhiteSpace", "\u200bx\u200b", "\u200bx\u200b" },
        TitleCase { "InvalidUtf8ByteIsKept", " \xff ", "\xff" },
        TitleCase { "AccentedLetters", " café ", "café" }),
    case_name);

TEST(TaskPriority, AcceptsOneToFiveAndRefusesTheRest)
{
    for (std::int32_t priority : { 1, 2, 3, 4, 5 })
        EXPECT_TRUE(tasks::validate_task_priority(priority).has_value()) << priority;
    // 0 and 6 sit just outside the range; the negative value and the largest 32-bit value cover
    // the far ends.
    for (std::int32_t priority : { 0, 6, -1, 2147483647 }) {
        auto refused = tasks::validate_task_priority(priority);
        ASSERT_FALSE(refused.has_value()) << priority;
        EXPECT_EQ(refused.error(), tasks::TaskError::validation("Task priority must be between 1 and 5."));
    }
}

struct ProjectIdsCase : palvo::testing::NamedCase<ProjectIdsCase> {
    std::vector<ProjectId> ids;
    std::optional<std::string> refusal;
    bool counts; // whether the COUNT statement is sent
};

class TaskProjectIds : public TaskStoreTest, public ::testing::WithParamInterface<ProjectIdsCase> { };

TEST_P(TaskProjectIds, PassOnlyDistinctActiveProjects)
{
    // Acquiring the connection and entering run() add no journal entries, so the count at the end
    // belongs to the validation alone.
    auto connection = pool().acquire();
    ASSERT_TRUE(connection.has_value());

    auto result = connection->run(
        [&](db::Connection& open) { return tasks::validate_task_project_ids(open, GetParam().ids); });

    if (GetParam().refusal) {
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error(), tasks::TaskError::validation(*GetParam().refusal));
    } else {
        EXPECT_TRUE(result.has_value());
    }
    // An empty list and a repeated id are settled without SQL, so neither may reach the database.
    EXPECT_EQ(journal().statements().size(), GetParam().counts ? 1u : 0u);
}

// Projects 1 to 5 are active and 6 is soft-deleted. For { 3, 99 } and { 3, 6 } the query counts 1
// row for 2 ids, which leads to the refusal. { 3, 3 } would also count 1 for 2, so duplicates are
// looked for first and get their own message.
INSTANTIATE_TEST_SUITE_P(Validation, TaskProjectIds,
    ::testing::Values(ProjectIdsCase { "None", {}, std::nullopt, false },
        ProjectIdsCase { "Active", { 3, 1 }, std::nullopt, true },
        ProjectIdsCase {
            "Repeated", { 3, 3 }, "Task project memberships contain duplicate project IDs.", false },
        ProjectIdsCase { "NoSuchProject", { 3, 99 }, "Task projects must reference active projects.", true },
        ProjectIdsCase { "SoftDeleted", { 3, 6 }, "Task projects must reference active projects.", true }),
    case_name);

// Three ids must give three placeholders in a single statement, with no id written into the text.
TEST_F(TaskStoreTest, TheProjectCountBindsEachIdInOneStatement)
{
    auto connection = pool().acquire();
    ASSERT_TRUE(connection.has_value());

    ASSERT_TRUE(connection->run([](db::Connection& open) {
        return tasks::validate_task_project_ids(open, std::vector<ProjectId> { 5, 1, 2 });
    }));

    EXPECT_THAT(journal().statements(),
        ElementsAre("SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id IN (?, ?, ?)"));
}

TEST_F(TaskStoreTest, ReplacingMembershipsRewritesThemWhole)
{
    exec(db::Query { "INSERT INTO tasks (id, title) VALUES (1, 'a')" });
    // created_at is set to 0 so that a row surviving the replacement can be told from a fresh one.
    exec(db::Query {
        "INSERT INTO task_projects (task_id, project_id, created_at) VALUES (1, 2, 0), (1, 5, 0)" });
    // The two inserts above are journalled as well and would otherwise come before the DELETE in
    // the expected list.
    journal().clear();
    auto connection = pool().acquire();
    ASSERT_TRUE(connection.has_value());

    ASSERT_TRUE(connection->run([](db::Connection& open) {
        return tasks::replace_task_projects(open, 1, std::vector<ProjectId> { 5, 1 });
    }));

    EXPECT_THAT(journal().statements(),
        ElementsAre("DELETE FROM task_projects WHERE task_id = ?",
            "INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)",
            "INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)"));
    // Reading the task sends statements of its own, so it has to follow the journal check. The ids
    // were given as 5, 1 and are read back in ascending order.
    EXPECT_EQ(task(1).project_ids, (std::vector<ProjectId> { 1, 5 }));
    // Project 5 is in both the old and the new set. A minimum above 0 shows that its row was
    // deleted and inserted again, not kept.
    EXPECT_EQ(scalar(db::Query { "SELECT MIN(created_at) > 0 FROM task_projects" }), 1);
}

} // namespace
} // namespace palvo::testing
