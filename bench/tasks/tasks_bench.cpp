// create_task and list_tasks on files holding 1,000, 10,000 and 100,000 tasks, each
// beside the same statements run directly on one connection with the SQLite C API
// (prepared once, rows read into the same records), alternated within each iteration
// and printed as ratios: the "ratio" counter is the store's time over the C API's
// (--benchmark_repetitions=5 adds its median). CreateTask and ListTasks call the
// command bodies directly (the pool, its threads and the store's own code); the
// Dispatched variants send the same calls through the dispatcher as a page does,
// argument reading, the async runtime and the JSON reply included; their list baseline
// also writes its rows as the same reply text with a plain appending writer.
#include "bench_support.h"
#include "db/open_database.h"
#include "db/pool.h"
#include "db/sqlite_handles.h"
#include "lib/command_registry.h"
#include "shell/fake/fake_app.h"
#include "support/test_identity.h"
#include "tasks/task_commands.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using palvo::bench::alternate;
using palvo::bench::bench_folder;
using palvo::bench::check;
using palvo::bench::dispatch;
using palvo::bench::open_direct;
using palvo::db::ConnectionHandle;
using palvo::db::StatementHandle;
using palvo::tasks::Task;

// A migrated file with `count` tasks, every third in one of ten projects; made once
// per size, then copied so that each benchmark starts from the same bytes.
std::filesystem::path template_file(std::size_t count)
{
    auto file = bench_folder() / fmt::format("template-{}.sqlite3", count);
    if (std::filesystem::exists(file))
        return file;
    {
        auto pool = palvo::db::open_database(file);
        if (!pool)
            throw std::runtime_error(pool.error().message);
    }
    auto connection = open_direct(file);
    auto* db = connection.get();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    for (int project = 1; project <= 10; ++project)
        check(sqlite3_exec(db,
                  fmt::format("INSERT INTO projects (id, name) VALUES ({0}, 'p{0}')", project).c_str(),
                  nullptr, nullptr, nullptr),
            db);
    sqlite3_stmt* raw = nullptr;
    check(
        sqlite3_prepare_v2(db, "INSERT INTO tasks (title, priority, due_at, created_at) VALUES (?, ?, ?, ?)",
            -1, &raw, nullptr),
        db);
    StatementHandle insert { raw };
    check(sqlite3_prepare_v2(
              db, "INSERT INTO task_projects (task_id, project_id) VALUES (?, ?)", -1, &raw, nullptr),
        db);
    StatementHandle member { raw };
    for (std::size_t i = 0; i < count; ++i) {
        auto title = fmt::format("task {}", i);
        sqlite3_bind_text(insert.get(), 1, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert.get(), 2, static_cast<int>(1 + i % 5));
        if (i % 2 == 0)
            sqlite3_bind_int64(insert.get(), 3, static_cast<sqlite3_int64>(1'700'000'000 + i * 60));
        else
            sqlite3_bind_null(insert.get(), 3);
        sqlite3_bind_int64(insert.get(), 4, static_cast<sqlite3_int64>(1'600'000'000 + i));
        check(sqlite3_step(insert.get()), db);
        sqlite3_reset(insert.get());
        if (i % 3 == 0) {
            sqlite3_bind_int64(member.get(), 1, sqlite3_last_insert_rowid(db));
            sqlite3_bind_int64(member.get(), 2, static_cast<sqlite3_int64>(1 + i % 10));
            check(sqlite3_step(member.get()), db);
            sqlite3_reset(member.get());
        }
    }
    insert.reset();
    member.reset();
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    return file; // closing the connection folds the WAL into the file
}

std::filesystem::path fresh_copy(std::size_t count, std::string const& name)
{
    auto file = bench_folder() / fmt::format("{}-{}.sqlite3", name, count);
    for (auto suffix : { "", "-wal", "-shm" })
        std::filesystem::remove(file.string() + suffix);
    std::filesystem::copy_file(template_file(count), file);
    return file;
}

// The task store's statements, prepared once on one connection.
class DirectStore {
public:
    explicit DirectStore(std::filesystem::path const& file)
        : m_connection(open_direct(file))
    { }

    Task create(std::string const& title, std::int64_t project_id)
    {
        run("BEGIN IMMEDIATE");
        auto* count = statement("SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL AND id IN (?)");
        sqlite3_bind_int64(count, 1, project_id);
        step(count);
        bool active = sqlite3_column_int64(count, 0) == 1;
        sqlite3_reset(count);
        if (!active)
            throw std::runtime_error("inactive project");
        auto* insert
            = statement("INSERT INTO tasks (title, description, due_at, completed_at)\n"
                        "                VALUES (?, ?, ?, CASE WHEN ? THEN unixepoch() ELSE NULL END)");
        sqlite3_bind_text(insert, 1, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_null(insert, 2);
        sqlite3_bind_null(insert, 3);
        sqlite3_bind_int(insert, 4, 0);
        step(insert);
        sqlite3_reset(insert);
        auto id = sqlite3_last_insert_rowid(m_connection.get());
        auto* remove = statement("DELETE FROM task_projects WHERE task_id = ?");
        sqlite3_bind_int64(remove, 1, id);
        step(remove);
        sqlite3_reset(remove);
        auto* member
            = statement("INSERT INTO task_projects (task_id, project_id)\n            VALUES (?, ?)");
        sqlite3_bind_int64(member, 1, id);
        sqlite3_bind_int64(member, 2, project_id);
        step(member);
        sqlite3_reset(member);
        run("COMMIT");

        auto* select = statement("SELECT id, title, description, priority, due_at, completed_at,\n"
                                 "            deleted_at, created_at, updated_at\n"
                                 "        FROM tasks\n"
                                 "        WHERE id = ?");
        sqlite3_bind_int64(select, 1, id);
        step(select);
        Task task = read_task(select);
        sqlite3_reset(select);
        std::vector<std::int64_t> ids { id };
        attach_projects(std::span(&task, 1), ids);
        return task;
    }

    std::vector<Task> list()
    {
        auto* select
            = statement("SELECT id, title, description, priority, due_at, completed_at,\n"
                        "                deleted_at, created_at, updated_at FROM tasks WHERE deleted_at "
                        "IS NULL ORDER BY due_at IS NULL, due_at ASC, created_at ASC, id ASC");
        std::vector<Task> tasks;
        while (step(select))
            tasks.push_back(read_task(select));
        sqlite3_reset(select);
        std::vector<std::int64_t> ids;
        for (auto const& task : tasks)
            ids.push_back(task.id);
        if (!ids.empty())
            attach_projects(tasks, ids);
        return tasks;
    }

private:
    sqlite3_stmt* statement(std::string const& sql)
    {
        auto& slot = m_statements[sql];
        if (!slot) {
            sqlite3_stmt* raw = nullptr;
            check(sqlite3_prepare_v3(
                      m_connection.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr),
                m_connection.get());
            slot.reset(raw);
        }
        return slot.get();
    }

    void run(std::string const& sql)
    {
        auto* prepared = statement(sql);
        step(prepared);
        sqlite3_reset(prepared);
    }

    bool step(sqlite3_stmt* prepared)
    {
        int status = sqlite3_step(prepared);
        check(status, m_connection.get());
        return status == SQLITE_ROW;
    }

    static std::optional<std::int64_t> optional_integer(sqlite3_stmt* row, int column)
    {
        if (sqlite3_column_type(row, column) == SQLITE_NULL)
            return std::nullopt;
        return sqlite3_column_int64(row, column);
    }

    static Task read_task(sqlite3_stmt* row)
    {
        Task task;
        task.id = sqlite3_column_int64(row, 0);
        task.title = reinterpret_cast<char const*>(sqlite3_column_text(row, 1));
        if (sqlite3_column_type(row, 2) != SQLITE_NULL)
            task.description = reinterpret_cast<char const*>(sqlite3_column_text(row, 2));
        task.priority = sqlite3_column_int(row, 3);
        task.due_at = optional_integer(row, 4);
        task.completed_at = optional_integer(row, 5);
        task.deleted_at = optional_integer(row, 6);
        task.created_at = sqlite3_column_int64(row, 7);
        task.updated_at = sqlite3_column_int64(row, 8);
        return task;
    }

    void attach_projects(std::span<Task> tasks, std::vector<std::int64_t> const& ids)
    {
        std::string sql = "SELECT task_id, project_id FROM task_projects WHERE task_id IN (";
        for (std::size_t i = 0; i < ids.size(); ++i)
            sql += i == 0 ? "?" : ", ?";
        sql += ") ORDER BY task_id, project_id";
        auto* select = statement(sql);
        for (std::size_t i = 0; i < ids.size(); ++i)
            sqlite3_bind_int64(select, static_cast<int>(i + 1), ids[i]);
        std::map<std::int64_t, std::vector<std::int64_t>> memberships;
        while (step(select))
            memberships[sqlite3_column_int64(select, 0)].push_back(sqlite3_column_int64(select, 1));
        sqlite3_reset(select);
        sqlite3_clear_bindings(select);
        for (auto& task : tasks)
            if (auto found = memberships.find(task.id); found != memberships.end())
                task.project_ids = std::move(found->second);
    }

    ConnectionHandle m_connection;
    std::map<std::string, StatementHandle> m_statements; // after the connection: finalized first
};

std::size_t size_of(benchmark::State const& state)
{
    return static_cast<std::size_t>(state.range(0));
}

void CreateTask(benchmark::State& state)
{
    auto pool = palvo::db::open_database(fresh_copy(size_of(state), "create-palvo"));
    if (!pool)
        return state.SkipWithError(pool.error().message.c_str());
    DirectStore store { fresh_copy(size_of(state), "create-direct") };
    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    int i = 0;
    alternate(
        state,
        [&] {
            palvo::tasks::CreateTaskInput input;
            input.title = fmt::format("new {}", i);
            input.project_ids = { 3 };
            auto task = palvo::tasks::create_task(app, **pool, std::move(input));
            if (!task)
                state.SkipWithError(task.error().message.c_str());
            benchmark::DoNotOptimize(task);
        },
        [&] {
            auto task = store.create(fmt::format("new {}", i++), 3);
            benchmark::DoNotOptimize(task);
        });
}

void ListTasks(benchmark::State& state)
{
    auto pool = palvo::db::open_database(fresh_copy(size_of(state), "list-palvo"));
    if (!pool)
        return state.SkipWithError(pool.error().message.c_str());
    DirectStore store { fresh_copy(size_of(state), "list-direct") };
    alternate(
        state,
        [&] {
            auto tasks = palvo::tasks::list_tasks(**pool, {});
            if (!tasks || tasks->size() != size_of(state))
                state.SkipWithError("list_tasks did not list every task");
            benchmark::DoNotOptimize(tasks);
        },
        [&] {
            auto tasks = store.list();
            benchmark::DoNotOptimize(tasks);
        });
}

void CreateTaskDispatched(benchmark::State& state)
{
    auto pool = palvo::db::open_database(fresh_copy(size_of(state), "dispatch-create-palvo"));
    if (!pool)
        return state.SkipWithError(pool.error().message.c_str());
    DirectStore store { fresh_copy(size_of(state), "dispatch-create-direct") };
    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    app.manage(std::move(*pool));
    auto registry = palvo::register_commands();
    int i = 0;
    alternate(
        state,
        [&] {
            auto answer = dispatch(registry, app, "create_task",
                fmt::format(R"({{"input":{{"title":"new {}","projectIds":[3]}}}})", i));
            if (answer.starts_with('!'))
                state.SkipWithError(answer.c_str());
            benchmark::DoNotOptimize(answer);
        },
        [&] {
            auto task = store.create(fmt::format("new {}", i++), 3);
            benchmark::DoNotOptimize(task);
        });
}

// The reply text of a task list as a plain writer gives it: every field appended to one
// string in the reply's order, text escaped as JSON wants it.
void append_text(std::string& out, std::string const& text)
{
    out += '"';
    constexpr std::string_view short_escapes = "b\bf\fn\nr\rt\t";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (auto at = short_escapes.find(c); byte < 0x20 && at != std::string_view::npos) {
            out += '\\';
            out += short_escapes[at - 1];
        } else if (byte < 0x20) {
            out += fmt::format("\\u{:04x}", byte);
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_number(std::string& out, std::optional<std::int64_t> value)
{
    if (value)
        fmt::format_to(std::back_inserter(out), "{}", *value);
    else
        out += "null";
}

std::string tasks_text(std::vector<Task> const& tasks)
{
    std::string out = "[";
    for (auto const& task : tasks) {
        if (out.size() > 1)
            out += ',';
        fmt::format_to(std::back_inserter(out), R"({{"id":{},"title":)", task.id);
        append_text(out, task.title);
        out += R"(,"description":)";
        if (task.description)
            append_text(out, *task.description);
        else
            out += "null";
        fmt::format_to(std::back_inserter(out), R"(,"priority":{},"dueAt":)", task.priority);
        append_number(out, task.due_at);
        out += R"(,"completedAt":)";
        append_number(out, task.completed_at);
        out += R"(,"deletedAt":)";
        append_number(out, task.deleted_at);
        fmt::format_to(std::back_inserter(out), R"(,"createdAt":{},"updatedAt":{},"projectIds":[{}]}})",
            task.created_at, task.updated_at, fmt::join(task.project_ids, ","));
    }
    out += ']';
    return out;
}

// The baseline is the C API's list written as that text; before timing, its text must be
// the dispatched reply's to the byte.
void ListTasksDispatched(benchmark::State& state)
{
    auto pool = palvo::db::open_database(fresh_copy(size_of(state), "dispatch-list-palvo"));
    if (!pool)
        return state.SkipWithError(pool.error().message.c_str());
    DirectStore store { fresh_copy(size_of(state), "dispatch-list-direct") };
    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    app.manage(std::move(*pool));
    auto registry = palvo::register_commands();
    if (dispatch(registry, app, "list_tasks", R"({"filters":{}})") != tasks_text(store.list()))
        return state.SkipWithError("the plain writer's text is not the reply's");
    alternate(
        state,
        [&] {
            auto answer = dispatch(registry, app, "list_tasks", R"({"filters":{}})");
            if (answer.starts_with('!'))
                state.SkipWithError(answer.c_str());
            benchmark::DoNotOptimize(answer);
        },
        [&] {
            auto text = tasks_text(store.list());
            benchmark::DoNotOptimize(text);
        });
}

BENCHMARK(CreateTask)->Arg(1'000)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A list of 10,000 takes tens of milliseconds: the short default minimum time gives one or two
// iterations there, too few for a steady ratio.
BENCHMARK(ListTasks)->Arg(1'000)->Arg(10'000)->Arg(100'000)->MinTime(0.5)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(CreateTaskDispatched)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ListTasksDispatched)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->MinTime(0.5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
