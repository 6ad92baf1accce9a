// list_projects of the active projects and create_project through the dispatcher, as
// a page sends them, on files holding 50, 1,000 and 10,000 projects over 20,000 tasks with
// memberships and a stored order naming every project. Each is timed beside its
// baseline, alternated within each iteration and printed as the "ratio" counter
// (palvo's time over the baseline's):
//   ListProjectsDispatched   the same SELECT prepared once on the SQLite C API, rows
//                            read into the same records, plus SettingsService::load
//                            of the same settings file
//   CreateProjectDispatched  a bare BEGIN IMMEDIATE, INSERT and COMMIT on the C API
//                            plus one settings update with the appended order
#include "bench_support.h"
#include "db/open_database.h"
#include "db/pool.h"
#include "db/sqlite_handles.h"
#include "lib/command_registry.h"
#include "projects/project.h"
#include "projects/project_queries.h"
#include "settings/settings_service.h"
#include "shell/fake/fake_app.h"
#include "support/test_identity.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using palvo::ProjectId;
using palvo::bench::alternate;
using palvo::bench::bench_folder;
using palvo::bench::check;
using palvo::bench::dispatch;
using palvo::bench::open_direct;
using palvo::db::ConnectionHandle;
using palvo::db::StatementHandle;
using palvo::projects::Project;

constexpr std::size_t task_count = 20'000;

// Reads the Arg of the running benchmark, so Arg(50) means files with 50 projects.
std::size_t projects_of(benchmark::State const& state)
{
    return static_cast<std::size_t>(state.range(0));
}

// Counts down to 1, so 3 projects give 3, 2, 1 and 0 give an empty order. It relies on
// template_files numbering the projects from 1 without gaps.
std::vector<ProjectId> reversed_ids(std::size_t projects)
{
    std::vector<ProjectId> order;
    for (auto id = static_cast<ProjectId>(projects); id >= 1; --id)
        order.push_back(id);
    return order;
}

// A migrated file with the projects and 20,000 tasks (every task in one project, every
// fourth in a second one, every tenth deleted), and a settings file whose order names
// the projects from last to first; made once per size, then copied, so that each
// benchmark starts from the same bytes.
struct Template {
    std::filesystem::path database;
    std::filesystem::path settings;
};

// The schema comes from open_database, the rows go in over a direct connection, and the order is
// written through SettingsService, so both files have the form the application reads. Later calls
// for the same size return at the existence check.
Template template_files(std::size_t projects)
{
    Template files { bench_folder() / fmt::format("template-{}.sqlite3", projects),
        bench_folder() / fmt::format("template-{}.yaml", projects) };
    if (std::filesystem::exists(files.database))
        return files;
    {
        // open_direct does not create a missing file, so the pool has to make the database first.
        // The pool is gone at the end of this block, before the direct connection opens.
        auto pool = palvo::db::open_database(files.database);
        if (!pool)
            throw std::runtime_error(pool.error().message);
    }
    auto connection = open_direct(files.database);
    auto* db = connection.get();
    // One transaction holds all the rows; without it every INSERT would be a commit of its own,
    // more than 20,000 of them.
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    // The ids are given explicitly because the memberships below and reversed_ids compute them
    // instead of reading them back.
    for (std::size_t project = 1; project <= projects; ++project)
        check(
            sqlite3_exec(db,
                fmt::format("INSERT INTO projects (id, name, color, created_at) VALUES ({0}, 'project {0}', "
                            "'#27a7a1', {1})",
                    project, 1'600'000'000 + project)
                    .c_str(),
                nullptr, nullptr, nullptr),
            db);
    sqlite3_stmt* raw = nullptr;
    check(
        sqlite3_prepare_v2(db, "INSERT INTO tasks (title, deleted_at) VALUES (?, ?)", -1, &raw, nullptr), db);
    // The handle takes over the statement before raw is reused for the second one.
    StatementHandle insert { raw };
    check(sqlite3_prepare_v2(
              db, "INSERT INTO task_projects (task_id, project_id) VALUES (?, ?)", -1, &raw, nullptr),
        db);
    StatementHandle member { raw };
    // The reset after each step is needed because SQLite refuses new bindings on a statement that
    // has been stepped and not reset.
    auto add_member = [&](sqlite3_int64 task, std::size_t project) {
        sqlite3_bind_int64(member.get(), 1, task);
        sqlite3_bind_int64(member.get(), 2, static_cast<sqlite3_int64>(project));
        check(sqlite3_step(member.get()), db);
        sqlite3_reset(member.get());
    };
    // With 50 projects, i = 4 becomes an open task in projects 5 and 6, and i = 10 a deleted one
    // in project 11 alone.
    for (std::size_t i = 0; i < task_count; ++i) {
        auto title = fmt::format("task {}", i);
        sqlite3_bind_text(insert.get(), 1, title.c_str(), -1, SQLITE_TRANSIENT);
        // Both branches must bind, since a reset keeps the old bindings: without the null, task 1
        // would inherit the deletion time of task 0.
        if (i % 10 == 0)
            sqlite3_bind_int64(insert.get(), 2, 1'700'000'000);
        else
            sqlite3_bind_null(insert.get(), 2);
        check(sqlite3_step(insert.get()), db);
        sqlite3_reset(insert.get());
        // Read before add_member runs, because its INSERT on the same connection can replace the
        // last rowid.
        auto task = sqlite3_last_insert_rowid(db);
        add_member(task, 1 + i % projects);
        // With a single project both formulas give 1, and the task would get the same membership
        // twice.
        if (i % 4 == 0 && projects > 1)
            add_member(task, 1 + (i + 1) % projects);
    }
    insert.reset();
    member.reset();
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);

    palvo::settings::SettingsService service { files.settings };
    palvo::settings::SettingsUpdate update;
    update.project_order = reversed_ids(projects);
    if (auto written = service.update(update); !written)
        throw std::runtime_error(written.error().message());
    return files; // closing the connection folds the WAL into the file
}

// Each side of a benchmark passes its own name, so palvo's writes and the baseline's never meet in
// one file. A repeated call with the same name and size discards the earlier copy and its changes.
Template fresh_copy(std::size_t projects, std::string const& name)
{
    auto files = template_files(projects);
    Template copy { bench_folder() / fmt::format("{}-{}.sqlite3", name, projects),
        bench_folder() / fmt::format("{}-{}.yaml", name, projects) };
    // A WAL left from an earlier copy does not belong to the new database and must not lie beside
    // it when it is opened. Removing a file that does not exist is no error.
    for (auto suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(copy.database.string() + suffix);
    std::filesystem::remove(copy.settings);
    // copy_file fails if the target exists, hence the removals above. Copying the main file is
    // enough because the template's WAL has been folded into it.
    std::filesystem::copy_file(files.database, copy.database);
    std::filesystem::copy_file(files.settings, copy.settings);
    return copy;
}

// The baselines' statements, prepared once on one connection.
class DirectProjects {
public:
    // The initializers after the first call prepare, which uses m_connection, so the connection
    // must stay the first member. The list statement's text comes from the application's own query
    // code, which keeps the two sides on the same SQL.
    explicit DirectProjects(std::filesystem::path const& file)
        : m_connection(open_direct(file))
        , m_list(prepare(palvo::projects::project_list_statement(palvo::projects::Deleted::No)))
        , m_begin(prepare("BEGIN IMMEDIATE"))
        , m_insert(prepare("INSERT INTO projects (name, color, icon)\n            VALUES (?, ?, ?)"))
        , m_commit(prepare("COMMIT"))
    { }

    // The column numbers follow the order of the SELECT in project_list_statement; a change to its
    // columns must be repeated here.
    std::vector<Project> list()
    {
        std::vector<Project> projects;
        auto* row = m_list.get();
        while (step(row)) {
            Project project;
            project.id = sqlite3_column_int64(row, 0);
            project.name = reinterpret_cast<char const*>(sqlite3_column_text(row, 1));
            // sqlite3_column_text returns a null pointer for NULL, which must not be read as a C
            // string.
            if (sqlite3_column_type(row, 2) != SQLITE_NULL)
                project.color = reinterpret_cast<char const*>(sqlite3_column_text(row, 2));
            if (sqlite3_column_type(row, 3) != SQLITE_NULL)
                project.icon = reinterpret_cast<char const*>(sqlite3_column_text(row, 3));
            // A NULL integer column reads as 0, so without this test a project that is not deleted
            // would carry a deletion time of 0.
            if (sqlite3_column_type(row, 4) != SQLITE_NULL)
                project.deleted_at = sqlite3_column_int64(row, 4);
            project.created_at = sqlite3_column_int64(row, 5);
            project.updated_at = sqlite3_column_int64(row, 6);
            project.task_count = sqlite3_column_int64(row, 7);
            projects.push_back(std::move(project));
        }
        // Ends the read and makes the statement ready for the next iteration; until then it would
        // hold its snapshot of the database.
        sqlite3_reset(row);
        return projects;
    }

    // Leaves color and icon NULL, matching a create_project call that sends just a name, and
    // returns the new rowid for the caller to append to the order.
    ProjectId create(std::string const& name)
    {
        // IMMEDIATE takes the write lock here instead of at the INSERT.
        run(m_begin.get());
        sqlite3_bind_text(m_insert.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(m_insert.get(), 2);
        sqlite3_bind_null(m_insert.get(), 3);
        run(m_insert.get());
        auto id = sqlite3_last_insert_rowid(m_connection.get());
        run(m_commit.get());
        return id;
    }

private:
    // The length is passed because a string_view need not end in a zero byte. The persistent flag
    // tells SQLite that the statement will be kept and reused for long.
    StatementHandle prepare(std::string_view sql)
    {
        sqlite3_stmt* raw = nullptr;
        check(sqlite3_prepare_v3(m_connection.get(), sql.data(), static_cast<int>(sql.size()),
                  SQLITE_PREPARE_PERSISTENT, &raw, nullptr),
            m_connection.get());
        return StatementHandle { raw };
    }

    // True while there is a row to read, false once the statement is done; any error throws
    // through check.
    bool step(sqlite3_stmt* prepared)
    {
        int status = sqlite3_step(prepared);
        check(status, m_connection.get());
        return status == SQLITE_ROW;
    }

    // For statements whose rows do not matter; the reset lets the next iteration bind and run them
    // again.
    void run(sqlite3_stmt* prepared)
    {
        step(prepared);
        sqlite3_reset(prepared);
    }

    ConnectionHandle m_connection;
    StatementHandle m_list; // the statements after the connection: finalized first
    StatementHandle m_begin;
    StatementHandle m_insert;
    StatementHandle m_commit;
};

// The application a page's call reaches: the pool and the settings service as shared state.
struct Palvo {
    // The members app and registry are declared below but are initialized before this body runs,
    // so app can already take the pool and the service.
    explicit Palvo(Template const& files)
    {
        auto pool = palvo::db::open_database(files.database);
        if (!pool)
            throw std::runtime_error(pool.error().message);
        app.manage(std::move(*pool));
        app.manage(std::make_shared<palvo::settings::SettingsService>(files.settings));
    }
    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    palvo::CommandRegistry registry { palvo::register_commands() };
};

void ListProjectsDispatched(benchmark::State& state)
{
    Palvo palvo { fresh_copy(projects_of(state), "list-palvo") };
    auto direct_files = fresh_copy(projects_of(state), "list-direct");
    DirectProjects direct { direct_files.database };
    palvo::settings::SettingsService direct_settings { direct_files.settings };
    auto expected = projects_of(state);
    alternate(
        state,
        [&] {
            auto answer = dispatch(palvo.registry, palvo.app, "list_projects", R"({"input":{}})");
            // dispatch marks a rejected or unhandled call with this character.
            if (answer.starts_with('!'))
                state.SkipWithError(answer.c_str());
            benchmark::DoNotOptimize(answer);
        },
        [&] {
            auto projects = direct.list();
            auto settings = direct_settings.load();
            // The template deletes tasks but no projects, and its order names each project, so
            // both counts must equal the benchmark's size.
            if (projects.size() != expected || !settings || settings->project_order.size() != expected)
                state.SkipWithError("the baseline did not read every project");
            benchmark::DoNotOptimize(projects);
            benchmark::DoNotOptimize(settings);
        });
}

// Both sides add one project per iteration, so their files grow in step. Every run of this
// function starts again from fresh copies.
void CreateProjectDispatched(benchmark::State& state)
{
    Palvo palvo { fresh_copy(projects_of(state), "create-palvo") };
    auto direct_files = fresh_copy(projects_of(state), "create-direct");
    DirectProjects direct { direct_files.database };
    palvo::settings::SettingsService direct_settings { direct_files.settings };
    // Starts equal to the order stored in the copied settings file: for 50 projects it runs from
    // 50 to 1, and the first new project appends 51.
    auto order = reversed_ids(projects_of(state));
    // Shared by both lambdas but raised in the second alone, so within an iteration palvo and the
    // baseline create the same name.
    int i = 0;
    alternate(
        state,
        [&] {
            auto answer = dispatch(palvo.registry, palvo.app, "create_project",
                fmt::format(R"({{"input":{{"name":"new {}"}}}})", i));
            if (answer.starts_with('!'))
                state.SkipWithError(answer.c_str());
            benchmark::DoNotOptimize(answer);
        },
        [&] {
            order.push_back(direct.create(fmt::format("new {}", i++)));
            palvo::settings::SettingsUpdate update;
            // A copy, since order must survive to take the next id; the update itself can then be
            // moved away.
            update.project_order = order;
            auto settings = direct_settings.update(std::move(update));
            if (!settings)
                state.SkipWithError(settings.error().message().c_str());
            benchmark::DoNotOptimize(settings);
        });
}

// Manual time makes the report use what alternate sets for each iteration, the subject's time;
// otherwise the baseline's would be counted in it.
BENCHMARK(ListProjectsDispatched)
    ->Arg(50)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CreateProjectDispatched)
    ->Arg(50)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
