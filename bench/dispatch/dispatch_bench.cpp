// What the dispatcher adds to a call. The baseline does the unavoidable work of any
// call by hand (parse the body, run the body, write and send the answer); each
// dispatcher case is reported as a ratio to it, so the figures hold on any machine.
#include "db/pool.h"
#include "lib/async_runtime.h"
#include "lib/dispatcher.h"
#include "lib/greet.h"
#include "settings/settings_service.h"
#include "shell/invocation.h"
#include "support/temp_dir.h"
#include "support/test_app.h"
#include "wire/json.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace palvo;

std::string const greet_body = R"({"name":"Ada"})";

class CountingSink final : public shell::ReplySink {
public:
    explicit CountingSink(std::atomic<int>& answers)
        : m_answers(answers)
    { }
    void resolve(std::string json) override { finish(json); }
    void reject(std::string json) override { finish(json); }

private:
    void finish(std::string const& json)
    {
        benchmark::DoNotOptimize(json.data());
        m_answers.fetch_add(1, std::memory_order_release);
    }
    std::atomic<int>& m_answers;
};

struct Bench {
    Bench()
    {
        if (auto pool = db::Pool::connect(database_folder / "palvo.sqlite3"))
            app.manage(std::move(*pool));
        app.manage(std::make_shared<settings::SettingsService>("/nonexistent/settings.yaml"));
        CommandBodies all;
        all.greet = greet;
        all.list_tasks
            = [](db::Pool&, tasks::TaskFilters) -> CommandBodies::TaskAnswer<std::vector<tasks::Task>> {
            return std::vector<tasks::Task> {};
        };
        bodies = std::make_shared<CommandBodies const>(std::move(all));
    }

    shell::Invocation invocation(std::string command, std::string body)
    {
        return { std::move(command), std::move(body), &app, nullptr,
            shell::Reply { std::make_unique<CountingSink>(answers) } };
    }

    testing::TempDir database_folder; // outlives the app, whose pool has a file in it
    testing::TestApp app;
    std::shared_ptr<CommandBodies const> bodies;
    std::atomic<int> answers { 0 };
    AsyncRuntime runtime { runtime_workers() }; // its workers end before the app goes
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

void baseline_by_hand(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state) {
        auto call = b.invocation("greet", greet_body);
        auto body = wire::parse_body(call.body);
        auto text = greet((*body)["name"].get<std::string>());
        call.reply.resolve(*wire::dump_compact(wire::ReplyJson(text)));
    }
}

void sync_command(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state) {
        auto call = b.invocation("greet", greet_body);
        benchmark::DoNotOptimize(handle_invoke(b.bodies, b.runtime, call));
    }
}

void rejected_argument(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state) {
        auto call = b.invocation("greet", R"({"name":5})");
        benchmark::DoNotOptimize(handle_invoke(b.bodies, b.runtime, call));
    }
}

void unknown_name(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state) {
        auto call = b.invocation("settle_easy_mode_window_for_drug", greet_body);
        benchmark::DoNotOptimize(handle_invoke(b.bodies, b.runtime, call));
        call.reply.resolve("null"); // the shell's own answer
    }
}

void async_round_trip(benchmark::State& state)
{
    auto& b = bench();
    for (auto _ : state) {
        int before = b.answers.load(std::memory_order_acquire);
        auto call = b.invocation("list_tasks", R"({"filters":{}})");
        handle_invoke(b.bodies, b.runtime, call);
        while (b.answers.load(std::memory_order_acquire) == before) { }
    }
}

// Prints each case's time as a multiple of the baseline's, after the usual table.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    // Plain text: the output usually goes to a log, not a terminal.
    RatioReporter()
        : ConsoleReporter(OO_Tabular)
    { }

    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        double baseline = m_times["baseline_by_hand"];
        std::printf("\nratio to baseline_by_hand (one call parsed, run and answered by hand)\n");
        for (auto const& [name, time] : m_times)
            std::printf("  %-24s %6.2f\n", name.c_str(), baseline > 0 ? time / baseline : 0.0);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

BENCHMARK(baseline_by_hand);
BENCHMARK(sync_command);
BENCHMARK(rejected_argument);
BENCHMARK(unknown_name);
BENCHMARK(async_round_trip)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
