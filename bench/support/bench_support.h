#pragma once

#include "db/sqlite_handles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace palvo {
class CommandRegistry;
}
namespace palvo::shell {
class App;
}

// What the store benchmarks share: a throwaway folder, direct SQLite connections for
// the baselines, the alternating timer and a dispatched call that waits for its answer.
namespace palvo::bench {

// A folder for the benchmark's files, removed when the program ends.
std::filesystem::path const& bench_folder();

// Throws SQLite's message unless the status is OK, ROW or DONE.
void check(int status, sqlite3* connection);

// One connection as the pool opens them: read-write, busy timeout, WAL, foreign keys.
db::ConnectionHandle open_direct(std::filesystem::path const& file);

// Sends one call through the registry's dispatcher as a page does and waits for the
// answer's JSON; a rejection comes back with a leading "!".
std::string dispatch(CommandRegistry const& registry, shell::App& app, std::string command, std::string body);

// Runs the subject and its baseline one after the other in every iteration, so both
// meet the same moment of machine load; the iteration time is the subject's, and the
// "ratio" counter is the subject's total time over the baseline's.
template<typename Subject, typename Baseline>
void alternate(benchmark::State& state, Subject&& subject, Baseline&& baseline)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration palvo {};
    Clock::duration direct {};
    for (auto _ : state) {
        auto start = Clock::now();
        subject();
        auto middle = Clock::now();
        baseline();
        auto end = Clock::now();
        palvo += middle - start;
        direct += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["ratio"] = std::chrono::duration<double>(palvo) / std::chrono::duration<double>(direct);
}

} // namespace palvo::bench
