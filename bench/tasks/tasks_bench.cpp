// The task commands through the dispatcher, as a page sends them (argument reading, the
// async runtime, the store and the JSON reply), on files holding 1,000 to 1,000,000
// tasks, each beside the floor of bench/baseline (the same statements on the bare SQLite
// C API, written as the same JSON text by a plain writer), alternated within each
// iteration and printed as the "palvo/floor" counter, palvo's time over the floor's
// (--benchmark_repetitions=5 adds its median):
//   ListTasks/tasks_page, ListTasks/my_day   list_tasks with the Tasks page's filter and
//                                            with My Day's; before timing, the reply must
//                                            be the floor's text to the byte
//   CreateTask        create_task of an undated task in one project
//   QuickAdd          what quick add's Enter costs the back end: create_task, then the
//                     re-reads its events start (My Day's list and list_projects), against
//                     the floor's insert and re-list
//   CompleteTask      set_task_completed alone
//   CompleteAndRelist set_task_completed, then the Tasks page's re-read of its list
// The files copy one template per size (50 projects, a quarter of the tasks undated, the
// rest due within 100 hours either side of the day listed by My Day, a fifth completed, a
// third described, six in seven in a project). PALVO_BENCH_MAX_TASKS leaves out the
// larger sizes (say 100000 while iterating).
#include "bench_support.h"
#include "db/open_database.h"
#include "db/pool.h"
#include "floor_store.h"
#include "lib/command_registry.h"
#include "settings/settings_service.h"
#include "shell/fake/fake_app.h"
#include "support/test_identity.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using palvo::bench::alternate;
using palvo::bench::bench_folder;
using palvo::bench::check;
using palvo::bench::dispatch;
using palvo::bench::FloorFilter;
using palvo::bench::FloorStore;
using palvo::bench::open_direct;

// The day My Day lists, and the instants the tasks fall due around it.
constexpr std::int64_t day_start = 1'800'000'000;
constexpr std::int64_t day_end = day_start + 86'400;
constexpr std::int64_t noon = day_start + 43'200;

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
    auto seed = fmt::format(R"(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50)
        INSERT INTO projects (id, name, created_at) SELECT i, 'Project ' || i, 1600000000 + i FROM n;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {0})
        INSERT INTO tasks (id, title, description, priority, due_at, completed_at, created_at, updated_at)
        SELECT i, 'Task ' || i, CASE WHEN i % 3 = 0 THEN 'Notes on task ' || i END, 1 + i % 5,
               CASE WHEN i % 4 = 0 THEN NULL ELSE {1} + ((i % 200) - 100) * 3600 END,
               CASE WHEN i % 5 = 0 THEN {1} END, 1600000000 + i, 1600000000 + i FROM n;
        INSERT INTO task_projects (task_id, project_id) SELECT id, 1 + id % 50 FROM tasks WHERE id % 7 <> 0;
        COMMIT;)",
        count, noon);
    check(sqlite3_exec(connection.get(), seed.c_str(), nullptr, nullptr, nullptr), connection.get());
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

std::size_t size_of(benchmark::State const& state)
{
    return static_cast<std::size_t>(state.range(0));
}

// The application a page's call reaches, on its own copy of the template.
struct Palvo {
    explicit Palvo(std::filesystem::path const& file)
    {
        auto pool = palvo::db::open_database(file);
        if (!pool)
            throw std::runtime_error(pool.error().message);
        app.manage(std::move(*pool));
        app.manage(std::make_shared<palvo::settings::SettingsService>(file.parent_path() / "settings.yaml"));
    }

    std::string call(benchmark::State& state, std::string command, std::string body)
    {
        auto answer = dispatch(registry, app, std::move(command), std::move(body));
        if (answer.starts_with('!'))
            state.SkipWithError(answer.c_str());
        return answer;
    }

    palvo::shell::fake::FakeApp app { palvo::testing::test_identity(), {} };
    palvo::CommandRegistry registry { palvo::register_commands() };
};

constexpr std::string_view tasks_page_filters = R"({"filters":{"deleted":false}})";
std::string const my_day_filters
    = fmt::format(R"({{"filters":{{"deleted":false,"dueAtStart":{},"dueAtEnd":{}}}}})", day_start, day_end);
constexpr FloorFilter tasks_page_floor {};
constexpr FloorFilter my_day_floor { day_start, day_end };

template<typename Subject, typename Floor>
void against_floor(benchmark::State& state, Subject&& subject, Floor&& floor)
{
    alternate(state, std::forward<Subject>(subject), std::forward<Floor>(floor));
    state.counters["palvo/floor"] = state.counters["ratio"];
    state.counters.erase("ratio");
}

void list(benchmark::State& state, std::string_view filters, FloorFilter const& floor_filter)
{
    Palvo palvo { fresh_copy(size_of(state), "list-palvo") };
    FloorStore floor { fresh_copy(size_of(state), "list-floor") };
    if (palvo.call(state, "list_tasks", std::string(filters)) != floor.list_json(floor_filter))
        return state.SkipWithError("the floor's text is not the reply's");
    against_floor(
        state, [&] { benchmark::DoNotOptimize(palvo.call(state, "list_tasks", std::string(filters))); },
        [&] { benchmark::DoNotOptimize(floor.list_json(floor_filter)); });
}

void ListTasks_tasks_page(benchmark::State& state)
{
    list(state, tasks_page_filters, tasks_page_floor);
}

void ListTasks_my_day(benchmark::State& state)
{
    list(state, my_day_filters, my_day_floor);
}

void CreateTask(benchmark::State& state)
{
    Palvo palvo { fresh_copy(size_of(state), "create-palvo") };
    FloorStore floor { fresh_copy(size_of(state), "create-floor") };
    int i = 0;
    against_floor(
        state,
        [&] {
            benchmark::DoNotOptimize(palvo.call(state, "create_task",
                fmt::format(R"({{"input":{{"title":"new {}","projectIds":[3]}}}})", i)));
        },
        [&] { benchmark::DoNotOptimize(floor.create_json(fmt::format("new {}", i++), 3)); });
}

void QuickAdd(benchmark::State& state)
{
    Palvo palvo { fresh_copy(size_of(state), "quick-palvo") };
    FloorStore floor { fresh_copy(size_of(state), "quick-floor") };
    int i = 0;
    against_floor(
        state,
        [&] {
            benchmark::DoNotOptimize(palvo.call(state, "create_task",
                fmt::format(R"({{"input":{{"title":"new {}","dueAt":{},"projectIds":[3]}}}})", i, noon)));
            benchmark::DoNotOptimize(palvo.call(state, "list_tasks", my_day_filters));
            benchmark::DoNotOptimize(palvo.call(state, "list_projects", R"({"input":{}})"));
        },
        [&] {
            benchmark::DoNotOptimize(floor.create_json(fmt::format("new {}", i++), 3, noon));
            benchmark::DoNotOptimize(floor.list_json(my_day_floor));
        });
}

// Completes and reopens by turns, so every call changes the row.
void complete(benchmark::State& state, bool relist)
{
    Palvo palvo { fresh_copy(size_of(state), "complete-palvo") };
    FloorStore floor { fresh_copy(size_of(state), "complete-floor") };
    std::int64_t const id = 2; // open, due, in a project
    bool completed = true;
    against_floor(
        state,
        [&] {
            benchmark::DoNotOptimize(palvo.call(state, "set_task_completed",
                fmt::format(R"({{"id":{},"completed":{}}})", id, completed ? "true" : "false")));
            if (relist)
                benchmark::DoNotOptimize(palvo.call(state, "list_tasks", std::string(tasks_page_filters)));
        },
        [&] {
            benchmark::DoNotOptimize(floor.complete_json(id, completed));
            if (relist)
                benchmark::DoNotOptimize(floor.list_json(tasks_page_floor));
            completed = !completed;
        });
}

void CompleteTask(benchmark::State& state)
{
    complete(state, false);
}

void CompleteAndRelist(benchmark::State& state)
{
    complete(state, true);
}

// The sizes up to PALVO_BENCH_MAX_TASKS (all of them when it is unset).
void sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<std::int64_t> counts)
{
    char const* limit = std::getenv("PALVO_BENCH_MAX_TASKS");
    auto most = limit ? std::strtoll(limit, nullptr, 10) : std::numeric_limits<std::int64_t>::max();
    for (auto count : counts)
        if (count <= most)
            benchmark->Arg(count);
}

// A list of 10,000 takes tens of milliseconds: the short default minimum time would give one
// or two iterations there, too few for a steady ratio.
BENCHMARK(ListTasks_tasks_page)
    ->Apply([](auto* b) {
        sizes(b, { 1'000, 10'000, 100'000, 300'000, 1'000'000 });
    }) -> MinTime(0.5) -> UseManualTime() -> Unit(benchmark::kMillisecond);
BENCHMARK(ListTasks_my_day)->Apply([](auto* b) {
                               sizes(b, { 1'000, 10'000, 100'000, 300'000, 1'000'000 });
                           }) -> MinTime(0.5) -> UseManualTime() -> Unit(benchmark::kMillisecond);
BENCHMARK(CreateTask)->Apply([](auto* b) {
                         sizes(b, { 1'000, 10'000, 100'000 });
                     }) -> UseManualTime() -> Unit(benchmark::kMicrosecond);
BENCHMARK(QuickAdd)->Apply([](auto* b) {
                       sizes(b, { 10'000, 100'000, 300'000, 1'000'000 });
                   }) -> UseManualTime() -> Unit(benchmark::kMillisecond);
BENCHMARK(CompleteTask)->Apply([](auto* b) {
                           sizes(b, { 10'000, 100'000, 300'000, 1'000'000 });
                       }) -> UseManualTime() -> Unit(benchmark::kMicrosecond);
BENCHMARK(CompleteAndRelist)->Apply([](auto* b) {
                                sizes(b, { 10'000, 100'000, 300'000, 1'000'000 });
                            }) -> UseManualTime() -> Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
