/*
 * Checks that a task whose creation was answered survives the sudden death of the process that
 * created it. A child process creates tasks on a database file and prints each id through a pipe;
 * the parent collects the ids and kills the child at a random moment. After several such rounds on
 * the same file, the test reopens it, runs SQLite's own checks and looks up every collected id.
 */
#include "db/open_database.h"
#include "db/pool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <poll.h>
#include <random>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace palvo::testing {
namespace {

using namespace std::chrono_literals;

// Runs the child on the file, waits for its first answered task, lets it run a random
// while longer, kills it with SIGKILL, and gives the ids of the creates it answered.
std::set<std::int64_t> run_and_kill(std::filesystem::path const& file, std::mt19937& random)
{
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end, and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string program = PALVO_CRASH_CHILD;
    std::string path = file.string();
    char* arguments[] = { program.data(), path.data(), nullptr };
    pid_t child = 0;
    EXPECT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ), 0);
    // The parent then closes its own write end; while it held one, the read below would never
    // reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);

    std::string output;
    std::optional<std::chrono::steady_clock::time_point> kill_at;
    auto give_up = std::chrono::steady_clock::now() + 30s;
    bool killed = false;
    while (true) {
        auto now = std::chrono::steady_clock::now();
        // Kills once, at the chosen moment or after 30 seconds if no answer came. The loop goes on
        // afterwards, to drain what the child left in the pipe.
        if (!killed && ((kill_at && now >= *kill_at) || now >= give_up)) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        pollfd readable { fds[0], POLLIN, 0 };
        // The 5 ms timeout brings the loop back to the kill check even when the child prints
        // nothing.
        if (::poll(&readable, 1, 5) < 0 && errno != EINTR)
            break;
        if (!(readable.revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[4096];
        auto count = ::read(fds[0], buffer, sizeof buffer);
        if (count <= 0)
            break; // the child is gone and everything it wrote is read
        output.append(buffer, static_cast<std::size_t>(count));
        // The countdown of 0 to 150 ms starts at the first complete line, so slow start-up does
        // not use it up.
        if (!kill_at && output.find('\n') != std::string::npos)
            kill_at = now + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 150)(random));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child ended by itself: " << status;

    std::set<std::int64_t> answered;
    // For example, "7\n8\n9" gives 7 and 8.
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        answered.insert(std::stoll(output.substr(start, end - start))); // a cut-off last line is not counted
    return answered;
}

TEST(CrashSafety, TasksAnsweredBeforeASigkillAreStoredAndTheFileStaysSound)
{
    TempDir folder;
    auto file = folder / "palvo.sqlite3";
    {
        auto pool = db::open_database(file);
        ASSERT_TRUE(pool.has_value()) << pool.error().message;
        // The child files each task under project 1, so that row has to exist first. The block
        // then ends, releasing this pool before a child opens the file.
        ASSERT_TRUE((*pool)->execute(db::Query { "INSERT INTO projects (id, name) VALUES (1, 'p')" }));
    }
    std::mt19937 random { std::random_device {}() };
    std::set<std::int64_t> answered;

    // Each later round starts from the file as the previous kill left it, so recovery is exercised
    // too.
    for (int round = 0; round < 5; ++round) {
        auto ids = run_and_kill(file, random);
        EXPECT_FALSE(ids.empty());
        answered.insert(ids.begin(), ids.end());
    }

    auto pool = db::open_database(file);
    ASSERT_TRUE(pool.has_value()) << pool.error().message;
    auto check = (*pool)->fetch_one(db::Query { "PRAGMA integrity_check" });
    ASSERT_TRUE(check.has_value()) << check.error().message;
    EXPECT_EQ(check->get<std::string>(std::size_t { 0 }).value(), "ok");
    auto keys = (*pool)->fetch_all(db::Query { "PRAGMA foreign_key_check" });
    EXPECT_TRUE(keys->empty());
    // Checked in one direction only: a kill between the store and the printed line leaves a task
    // that is stored but not in this set.
    for (auto id : answered) {
        // The join finds a row only if both the task and its project link were stored.
        auto found = (*pool)->fetch_optional(
            db::Query { "SELECT 1 FROM tasks JOIN task_projects ON task_id = id WHERE id = ?", { id } });
        ASSERT_TRUE(found.has_value()) << found.error().message;
        EXPECT_TRUE(found->has_value()) << "task " << id << " was answered but is not stored";
    }
}

} // namespace
} // namespace palvo::testing
