/*
 * Exercises the project commands against a database, a settings file and a fake application that
 * records events. Tables of cases pair a callable with the expected answer, the stored order and
 * the announced events, and one shared test body checks them against the same seeded rows. A
 * second table repeats the calls with a settings file that cannot be parsed. The separate tests
 * cover what a table cannot show: the SQL statements and their order, the number of settings
 * writes, repeated deletes and a change made in the middle of a listing.
 */
#include "projects/project_commands.h"

#include "db/pool.h"
#include "project_store_test.h"
#include "projects/project_queries.h"
#include "support/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace palvo::testing {
namespace {

using projects::Project;
using projects::ProjectAnswer;
using projects::ProjectCommandError;
using projects::ProjectCommandErrorCode;
using ::testing::ElementsAre;

// What a test expects of an answered project; the instants have tests of their own.
struct Seen {
    ProjectId id;
    std::string name;
    std::optional<std::string> color;
    std::optional<std::string> icon;
    // The defaults from here on keep the cases short: { 4, "Inbox" } stands for an active project
    // without colour or icon that has no tasks.
    bool deleted { false };
    std::int64_t task_count { 0 };
    bool operator==(Seen const&) const = default;
    // GoogleTest finds this friend by argument lookup and uses it to print readable values when a
    // comparison fails.
    friend void PrintTo(Seen const& s, std::ostream* out)
    {
        *out << "{ " << s.id << " " << s.name << " " << s.color.value_or("null") << " "
             << s.icon.value_or("null") << (s.deleted ? " deleted" : " active") << " count " << s.task_count
             << " }";
    }
};

std::vector<Seen> seen(std::vector<Project> const& projects)
{
    std::vector<Seen> out;
    // Only whether a project is deleted is kept, not when, because the instants depend on the
    // clock.
    for (auto const& p : projects)
        out.push_back({ p.id, p.name, p.color, p.icon, p.deleted_at.has_value(), p.task_count });
    return out;
}

ProjectCommandError error(ProjectCommandErrorCode code, std::string message)
{
    return { code, std::move(message) };
}

// What a case's call may reach.
struct Store {
    // These are references into the fixture, so a Store must not outlive the test that made it.
    shell::fake::FakeApp& app;
    db::Pool& pool;
    settings::SettingsService& settings;
};

using ListAnswer = ProjectAnswer<std::vector<Project>>;
using Call = std::function<ListAnswer(Store&)>;

// A command that answers one project, as a list of one.
template<typename F> Call one(F f)
{
    // The command's error is passed on as it is. Wrapping a single project in a list lets one case
    // type and one test body serve both kinds of command.
    return [f](Store& store) -> ListAnswer {
        auto project = f(store);
        if (!project)
            return std::unexpected(project.error());
        return std::vector<Project> { std::move(*project) };
    };
}

// Projects 1 "Home" (created at 100; an active, a completed and a deleted member task),
// 2 "Work" (created at 200; the completed task is in it too) and 3 "Old" (created at 50,
// deleted at 300); the stored order is 2, 1.
class ProjectCommandsTest : public ProjectStoreTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, since the statements below need its pool.
        ProjectStoreTest::SetUp();
        // Rows are inserted directly and not through the commands, which gives them known ids and
        // instants and announces nothing.
        exec(db::Query { "INSERT INTO projects (id, name, color, icon, created_at, updated_at) VALUES "
                         "(1, 'Home', '#27a7a1', 'house', 100, 100), (2, 'Work', NULL, NULL, 200, 200)" });
        exec(db::Query { "INSERT INTO projects (id, name, created_at, updated_at, deleted_at) VALUES "
                         "(3, 'Old', 50, 300, 300)" });
        exec(db::Query { "INSERT INTO tasks (id, title, completed_at, deleted_at, updated_at) VALUES "
                         "(1, 'open', NULL, NULL, 7), (2, 'done', 5, NULL, 7), (3, 'gone', NULL, 6, 7)" });
        // Project 1 gets three memberships, but its task count is 2: tasks 1 and 2 count, while
        // the deleted task 3 does not. Project 2 shares task 2 and counts 1.
        exec(db::Query {
            "INSERT INTO task_projects (task_id, project_id) VALUES (1, 1), (2, 1), (2, 2), (3, 1)" });
        store_order({ 2, 1 });
        // Drops the statements of the seeding, so that a test reads just its own from the journal.
        journal().clear();
    }

    // Every project row in both lists and the membership count: what a failure must keep.
    std::pair<std::vector<Project>, std::int64_t> rows()
    {
        auto active = projects::query_projects(pool(), projects::Deleted::No);
        auto deleted = projects::query_projects(pool(), projects::Deleted::Yes);
        // A failed query is reported here, and the empty lists below then stand in for its result
        // so that the helper can still return.
        EXPECT_TRUE(active && deleted);
        auto all = active.value_or(std::vector<Project> {});
        for (auto& project : deleted.value_or(std::vector<Project> {}))
            all.push_back(std::move(project));
        return { all, count_rows("task_projects") };
    }

    // The pool exists only once SetUp has run.
    Store store() { return { app, pool(), settings() }; }
};

struct CommandCase : palvo::testing::NamedCase<CommandCase> {
    Call call;
    std::expected<std::vector<Seen>, ProjectCommandError> answer;
    std::vector<ProjectId> order; // stored afterwards
    std::vector<std::string> events;
};

class ProjectCommand : public ProjectCommandsTest, public ::testing::WithParamInterface<CommandCase> { };

TEST_P(ProjectCommand, AnswersStoresAndAnnouncesOrRefusesAndChangesNothing)
{
    auto before = rows();
    auto const& expected = GetParam();

    // A call takes its Store by reference to non-const, so the value from store() needs a name.
    auto handles = store();
    auto answer = expected.call(handles);

    if (expected.answer) {
        ASSERT_TRUE(answer.has_value()) << answer.error();
        EXPECT_EQ(seen(*answer), *expected.answer);
        // Compares each answered project in full with a fresh read, including the instants that
        // Seen leaves out. The lookup therefore has to find deleted projects too, as the Delete
        // cases show.
        for (auto const& project : *answer)
            EXPECT_EQ(projects::get_project_by_id(pool(), project.id).value(), project);
    } else {
        ASSERT_FALSE(answer.has_value());
        EXPECT_EQ(answer.error(), expected.answer.error());
        // A refusal must leave the projects, with their instants, and the membership count as they
        // were.
        EXPECT_EQ(rows(), before);
    }
    // Order and events are checked after a success and after a refusal alike; a refused case lists
    // the seeded order 2, 1 and no event.
    EXPECT_EQ(stored_order(), expected.order);
    EXPECT_EQ(emitted_names(), expected.events);
}

std::vector<std::string> const projects_event { projects_changed };
// The comparison is ordered: the projects event comes first, then the tasks event.
std::vector<std::string> const both_events { projects_changed, tasks_changed };
std::vector<std::string> const no_event {};

// The seeded projects as the commands should answer them. "Old" has no memberships, hence its
// count of 0.
Seen const home { 1, "Home", "#27a7a1", "house", false, 2 };
Seen const work { 2, "Work", std::nullopt, std::nullopt, false, 1 };
Seen const old { 3, "Old", std::nullopt, std::nullopt, true, 0 };

Call create(std::string name, std::optional<std::string> color = {}, std::optional<std::string> icon = {})
{
    // The arguments are captured by copy because the call runs long after create() has returned.
    return one([=](Store& s) {
        return projects::create_project(s.app, s.pool, s.settings, { name, color, icon });
    });
}

// The new project gets id 4 after the three seeded ones and goes to the end of the order: 2, 1
// becomes 2, 1, 4. Texts are trimmed, and a blank colour or icon is stored as none. U+3000, the
// ideographic space, counts as blank as well. A name that is already taken is accepted.
INSTANTIATE_TEST_SUITE_P(Create, ProjectCommand,
    ::testing::Values(CommandCase { "NameOnly", create("Inbox"), std::vector<Seen> { { 4, "Inbox" } },
                          { 2, 1, 4 }, projects_event },
        CommandCase { "TrimmedWithBlankIcon", create("  Inbox\n", " #fff ", " \t "),
            std::vector<Seen> { { 4, "Inbox", "#fff" } }, { 2, 1, 4 }, projects_event },
        CommandCase { "EmptyColour", create("Inbox", "", "star"),
            std::vector<Seen> { { 4, "Inbox", std::nullopt, "star" } }, { 2, 1, 4 }, projects_event },
        CommandCase { "SameNameAgain", create("Home"), std::vector<Seen> { { 4, "Home" } }, { 2, 1, 4 },
            projects_event },
        CommandCase { "BlankName", create(" \u3000\t", "#fff"),
            std::unexpected(error(ProjectCommandErrorCode::Validation, "Project name is required.")),
            { 2, 1 }, no_event }),
    case_name);

Call update(ProjectId id, std::string name, std::optional<std::string> color = {},
    std::optional<std::string> icon = {})
{
    return one([=](Store& s) {
        return projects::update_project(s.app, s.pool, s.settings, id, { name, color, icon });
    });
}

// An update replaces the whole set of fields, so a colour that is left out is cleared and not
// kept. A soft-deleted project is answered as not found. The blank name is sent with the unknown
// id 99 and still answers with the validation error, which shows that the name is checked before
// the project is looked up.
INSTANTIATE_TEST_SUITE_P(Update, ProjectCommand,
    ::testing::Values(
        CommandCase { "EveryField", update(2, " Job ", "red", "briefcase"),
            std::vector<Seen> { { 2, "Job", "red", "briefcase", false, 1 } }, { 2, 1 }, projects_event },
        CommandCase { "ColourAndIconLeftOutAreCleared", update(1, "Home"),
            std::vector<Seen> { { 1, "Home", std::nullopt, std::nullopt, false, 2 } }, { 2, 1 },
            projects_event },
        CommandCase { "SoftDeleted", update(3, "Back"),
            std::unexpected(error(ProjectCommandErrorCode::NotFound, "project 3 was not found")), { 2, 1 },
            no_event },
        CommandCase { "Unknown", update(-4, "x"),
            std::unexpected(error(ProjectCommandErrorCode::NotFound, "project -4 was not found")), { 2, 1 },
            no_event },
        CommandCase { "BlankName", update(99, "  "),
            std::unexpected(error(ProjectCommandErrorCode::Validation, "Project name is required.")),
            { 2, 1 }, no_event }),
    case_name);

Call list(bool deleted)
{
    // No wrapper is needed, as the command answers a list itself. It is not given the application
    // either, in line with the cases below, which expect no event.
    return [=](Store& s) { return projects::list_projects(s.pool, s.settings, { deleted }); };
}

// The stored order 2, 1 puts "Work" before "Home", although "Home" has the lower id and the
// earlier creation instant.
INSTANTIATE_TEST_SUITE_P(List, ProjectCommand,
    ::testing::Values(CommandCase { "ActiveInTheStoredOrder", list(false), std::vector<Seen> { work, home },
                          { 2, 1 }, no_event },
        CommandCase { "Deleted", list(true), std::vector<Seen> { old }, { 2, 1 }, no_event }),
    case_name);

Call remove(ProjectId id)
{
    return one([=](Store& s) { return projects::delete_project(s.app, s.pool, s.settings, id); });
}

// Deleting project 1 takes it out of the order, so 2, 1 becomes 2, and removes its memberships, so
// its count falls to 0. Tasks are announced too because their memberships changed. Deleting a
// project that is already deleted succeeds and announces both events again.
INSTANTIATE_TEST_SUITE_P(Delete, ProjectCommand,
    ::testing::Values(
        CommandCase { "Active", remove(1), std::vector<Seen> { { 1, "Home", "#27a7a1", "house", true, 0 } },
            { 2 }, both_events },
        CommandCase { "AlreadyDeleted", remove(3), std::vector<Seen> { old }, { 2, 1 }, both_events },
        CommandCase { "Unknown", remove(99),
            std::unexpected(error(ProjectCommandErrorCode::NotFound, "project 99 was not found")), { 2, 1 },
            no_event }),
    case_name);

Call restore(ProjectId id)
{
    return one([=](Store& s) { return projects::restore_project(s.app, s.pool, s.settings, id); });
}

// A restored project goes to the end of the order: 2, 1 becomes 2, 1, 3. Restoring one that is
// active succeeds but leaves it where it is, so project 2 stays first.
INSTANTIATE_TEST_SUITE_P(Restore, ProjectCommand,
    ::testing::Values(CommandCase { "Deleted", restore(3), std::vector<Seen> { { 3, "Old" } }, { 2, 1, 3 },
                          projects_event },
        CommandCase {
            "ActiveKeepsItsPlace", restore(2), std::vector<Seen> { work }, { 2, 1 }, projects_event },
        CommandCase { "Unknown", restore(0),
            std::unexpected(error(ProjectCommandErrorCode::NotFound, "project 0 was not found")), { 2, 1 },
            no_event }),
    case_name);

Call reorder(std::vector<ProjectId> ids)
{
    return [=](Store& s) { return projects::reorder_projects(s.app, s.pool, s.settings, { ids }); };
}

ProjectCommandError const duplicates
    = error(ProjectCommandErrorCode::Validation, "Project order contains duplicate project IDs.");
ProjectCommandError const not_exactly_once = error(
    ProjectCommandErrorCode::Validation, "Project order must include each active project exactly once.");

// The ids must be exactly the active projects 1 and 2, each once. The list 2, 2 breaks both rules,
// since it repeats an id and leaves out project 1, and the message about duplicates must win.
// Sending the order that is already stored still succeeds and is announced.
INSTANTIATE_TEST_SUITE_P(Reorder, ProjectCommand,
    ::testing::Values(CommandCase { "NewOrder", reorder({ 1, 2 }), std::vector<Seen> { home, work }, { 1, 2 },
                          projects_event },
        CommandCase {
            "SameOrder", reorder({ 2, 1 }), std::vector<Seen> { work, home }, { 2, 1 }, projects_event },
        CommandCase { "RepeatedId", reorder({ 1, 1, 2 }), std::unexpected(duplicates), { 2, 1 }, no_event },
        CommandCase { "RepeatedIdBeforeTheSetCheck", reorder({ 2, 2 }), std::unexpected(duplicates), { 2, 1 },
            no_event },
        CommandCase {
            "DeletedProject", reorder({ 1, 2, 3 }), std::unexpected(not_exactly_once), { 2, 1 }, no_event },
        CommandCase {
            "ActiveProjectLeftOut", reorder({ 1 }), std::unexpected(not_exactly_once), { 2, 1 }, no_event },
        CommandCase {
            "UnknownInstead", reorder({ 1, 9 }), std::unexpected(not_exactly_once), { 2, 1 }, no_event },
        CommandCase { "Empty", reorder({}), std::unexpected(not_exactly_once), { 2, 1 }, no_event }),
    case_name);

TEST_F(ProjectCommandsTest, CreateReadsBackOnItsTransactionsConnectionBeforeTheCommit)
{
    auto created = projects::create_project(app, pool(), settings(), { "Inbox" });
    ASSERT_TRUE(created.has_value()) << created.error();

    auto const& statements = journal().statements();
    // Four statements and no more: the read-back sits between the insert and the commit, so the
    // answer comes from the same transaction. The size is asserted before the entries are indexed.
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "BEGIN IMMEDIATE");
    EXPECT_EQ(statements[1], "INSERT INTO projects (name, color, icon)\n            VALUES (?, ?, ?)");
    EXPECT_THAT(statements[2], ::testing::EndsWith("WHERE p.id = ?"));
    EXPECT_EQ(statements[3], "COMMIT");
    // The insert names neither instant, so the database fills in both, and they must agree.
    EXPECT_EQ(created->created_at, created->updated_at);
    EXPECT_EQ(created->deleted_at, std::nullopt);
}

TEST_F(ProjectCommandsTest, ABlankNameTouchesNeitherTheDatabaseNorTheSettingsFile)
{
    // The seeding has written this file. With it removed, a command that wrote the settings would
    // show by creating it again.
    std::filesystem::remove(settings_file());

    auto created = projects::create_project(app, pool(), settings(), { "\n" });

    ASSERT_FALSE(created.has_value());
    EXPECT_TRUE(journal().statements().empty());
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    EXPECT_TRUE(app.emitted().empty());
}

TEST_F(ProjectCommandsTest, DeletingKeepsTheTasksAndTheirOtherProjectsAndARestoreBringsNoMembershipBack)
{
    auto deleted = projects::delete_project(app, pool(), settings(), 1);
    ASSERT_TRUE(deleted.has_value()) << deleted.error();

    EXPECT_EQ(memberships_of(1), 0);
    EXPECT_EQ(memberships_of(2), 1);
    // The three tasks were seeded with 7 as their update instant, so a count of 3 shows that the
    // deletion did not touch the task rows.
    EXPECT_EQ(scalar(db::Query { "SELECT COUNT(*) FROM tasks WHERE updated_at = 7" }), 3);
    EXPECT_EQ(count_rows("tasks"), 3);

    auto restored = projects::restore_project(app, pool(), settings(), 1);
    ASSERT_TRUE(restored.has_value()) << restored.error();
    EXPECT_EQ(restored->task_count, 0);
    EXPECT_EQ(restored->deleted_at, std::nullopt);
    // Project 1 left the order and came back at its end: 2, 1 became 2 and then 2, 1. It looks
    // unchanged because project 1 was last before.
    EXPECT_EQ(stored_order(), (std::vector<ProjectId> { 2, 1 }));
}

TEST_F(ProjectCommandsTest, ASecondDeleteKeepsTheFirstInstantAndRenewsTheUpdate)
{
    auto deleted = projects::delete_project(app, pool(), settings(), 3);
    ASSERT_TRUE(deleted.has_value()) << deleted.error();
    // Project 3 was seeded as deleted at 300, and a repeated delete must keep that instant while
    // the update instant moves on to the present.
    EXPECT_EQ(deleted->deleted_at, 300);
    EXPECT_GT(deleted->updated_at, 300);

    auto first = projects::delete_project(app, pool(), settings(), 2);
    ASSERT_TRUE(first.has_value()) << first.error();
    auto again = projects::delete_project(app, pool(), settings(), 2);
    ASSERT_TRUE(again.has_value()) << again.error();
    // The same rule for a project whose first deletion was also made by the command and not by the
    // seeding.
    EXPECT_EQ(again->deleted_at, first->deleted_at);
    // Three deletes, three pairs of events: the repeated ones are announced like the first.
    EXPECT_EQ(emitted_names(),
        (std::vector<std::string> { projects_changed, tasks_changed, projects_changed, tasks_changed,
            projects_changed, tasks_changed }));
}

TEST_F(ProjectCommandsTest, AStaleOrderIsRepairedOnceAndThenLeftAlone)
{
    // Four entries with three faults: 3 is deleted and listed twice, and 99 does not exist.
    // Project 2 is missing. The repair keeps 1 and appends 2, which gives 1, 2.
    store_order({ 3, 99, 1, 3 });
    auto writes = settings().write_count();

    auto first = projects::list_projects(pool(), settings(), { false });
    ASSERT_TRUE(first.has_value()) << first.error();
    EXPECT_EQ(seen(*first), (std::vector<Seen> { home, work }));
    EXPECT_EQ(stored_order(), (std::vector<ProjectId> { 1, 2 }));
    EXPECT_EQ(settings().write_count(), writes + 1);

    auto second = projects::list_projects(pool(), settings(), { false });
    ASSERT_TRUE(second.has_value()) << second.error();
    EXPECT_EQ(*second, *first);
    // The order is now correct, so the second listing must not write the file again.
    EXPECT_EQ(settings().write_count(), writes + 1);
    // A repair made while listing is not announced to the pages.
    EXPECT_TRUE(app.emitted().empty());
}

TEST_F(ProjectCommandsTest, AReorderIsWhatTheNextListAnswersWithoutARewrite)
{
    ASSERT_TRUE(projects::reorder_projects(app, pool(), settings(), { { 1, 2 } }).has_value());
    // Counted after the reorder, so that its own write is not mistaken for a repair by the
    // listing.
    auto writes = settings().write_count();

    auto listed = projects::list_projects(pool(), settings(), { false });

    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(seen(*listed), (std::vector<Seen> { home, work }));
    EXPECT_EQ(settings().write_count(), writes);
}

TEST_F(ProjectCommandsTest, WithNoActiveProjectsAnEmptyReorderStoresAnEmptyOrder)
{
    // Marks the seeded projects as deleted behind the commands' back, so the stored order still
    // holds 2, 1 when the reorder begins.
    exec(db::Query { "UPDATE projects SET deleted_at = 1" });

    // An empty list is valid here because it matches the empty set of active projects. The "Empty"
    // case above is refused because two projects are active.
    auto sorted = projects::reorder_projects(app, pool(), settings(), { {} });

    ASSERT_TRUE(sorted.has_value()) << sorted.error();
    EXPECT_TRUE(sorted->empty());
    EXPECT_TRUE(stored_order().empty());
    EXPECT_EQ(emitted_names(), projects_event);
}

// The race the seam shows: between the active list's query and its hold of the
// settings lock, a project is created and the user puts it first. A repair from the
// older snapshot would drop the new project from the order and undo the reorder.
TEST_F(ProjectCommandsTest, TheListRepairNeverUndoesAnOrderWrittenAfterItsQuery)
{
    ProjectId created = 0;
    // The callback runs after the query and before the settings lock is taken. It calls commands
    // that write the settings themselves, so the lock must not be held while it runs.
    auto listed = projects::list_active_projects(pool(), settings(), [&] {
        auto project = projects::create_project(app, pool(), settings(), { "New" });
        // An assertion in the lambda leaves just the lambda. The test goes on, and the comparisons
        // below fail in their turn.
        ASSERT_TRUE(project.has_value()) << project.error();
        created = project->id;
        ASSERT_TRUE(projects::reorder_projects(app, pool(), settings(), { { created, 2, 1 } }).has_value());
    });

    ASSERT_TRUE(listed.has_value()) << listed.error();
    EXPECT_EQ(seen(*listed), (std::vector<Seen> { work, home })); // its snapshot, sorted
    // The order written by the callback survives, with the new project first, although the
    // listing's own snapshot does not contain that project.
    EXPECT_EQ(stored_order(), (std::vector<ProjectId> { created, 2, 1 }));

    auto writes = settings().write_count();
    auto later = projects::list_projects(pool(), settings(), { false });
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(seen(*later), (std::vector<Seen> { { created, "New" }, work, home }));
    // The stored order already matches the active projects, so this listing has nothing to repair.
    EXPECT_EQ(settings().write_count(), writes);
}

// A settings file that cannot be parsed: the order-touching commands answer "settings"
// and roll their rows back; update and the deleted list keep working; the file keeps
// its bytes.
struct BrokenCase : palvo::testing::NamedCase<BrokenCase> {
    Call call;
    // True for the calls that must succeed although the settings file cannot be parsed.
    bool works;
};

class BrokenSettingsCommand : public ProjectCommandsTest,
                              public ::testing::WithParamInterface<BrokenCase> { };

TEST_P(BrokenSettingsCommand, FailsAsSettingsAndKeepsRowsAndBytes)
{
    // Written after the seeding, which has to store an order in a file that is still readable.
    write_settings(malformed_settings);
    auto before = rows();

    auto handles = store();
    auto answer = GetParam().call(handles);

    // Checked before the branch, so the file's bytes must survive successful and failed calls
    // alike.
    EXPECT_EQ(read_file(settings_file()), malformed_settings);
    if (GetParam().works) {
        EXPECT_TRUE(answer.has_value()) << answer.error();
        // A working call may change rows and announce events, so the checks for a failure do not
        // apply to it.
        return;
    }
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), error(ProjectCommandErrorCode::Settings, malformed_message()));
    // The rows are the same as before the call, so a change made before the settings failed has
    // been rolled back.
    EXPECT_EQ(rows(), before);
    EXPECT_TRUE(app.emitted().empty());
}

// With readable settings these calls succeed in the tables above, so the broken file is what makes
// the failing ones fail.
INSTANTIATE_TEST_SUITE_P(Projects, BrokenSettingsCommand,
    ::testing::Values(BrokenCase { "Create", create("Inbox"), false },
        BrokenCase { "Delete", remove(1), false }, BrokenCase { "Restore", restore(3), false },
        BrokenCase { "Reorder", reorder({ 1, 2 }), false }, BrokenCase { "ListActive", list(false), false },
        BrokenCase { "Update", update(1, "Home"), true }, BrokenCase { "ListDeleted", list(true), true }),
    case_name);

TEST_F(ProjectCommandsTest, ARolledBackCreateLeavesNoRowAndADeleteLeavesTheProjectWithItsMembers)
{
    write_settings(malformed_settings);

    ASSERT_FALSE(projects::create_project(app, pool(), settings(), { "Inbox" }).has_value());
    ASSERT_FALSE(projects::delete_project(app, pool(), settings(), 1).has_value());

    // The three seeded projects and no fourth: the insert was undone when the settings could not
    // be read.
    EXPECT_EQ(count_rows("projects"), 3);
    auto home_now = projects::get_project_by_id(pool(), 1);
    ASSERT_TRUE(home_now.has_value());
    EXPECT_EQ(home_now->deleted_at, std::nullopt);
    // The three memberships include the one of the deleted task, so this is the raw row count and
    // not the task count of 2.
    EXPECT_EQ(memberships_of(1), 3);
}

} // namespace
} // namespace palvo::testing
