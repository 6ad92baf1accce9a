#include "tasks/task_commands.h"

#include "db/pool.h"
#include "task_store_test.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace palvo::testing {
namespace {

// Eight writers on five connections: each write waits for the write lock (BEGIN
// IMMEDIATE within the busy timeout) or for a connection, and none fails.
TEST_F(TaskStoreTest, EightThreadsCreatingTwentyTasksEachAllSucceed)
{
    std::atomic<int> failures { 0 };
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto created = tasks::create_task(app, pool(),
                    { .title = fmt::format("task {} of thread {}", i, t),
                        .project_ids = { 1 + t % 5, 1 + (t + 1) % 5 } });
                if (!created) {
                    ADD_FAILURE() << created.error();
                    ++failures;
                }
            }
        });
    threads.clear();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(count_rows("tasks"), 160);
    EXPECT_EQ(count_rows("task_projects"), 320);
    EXPECT_LE(pool().status().open, 5u);
}

} // namespace
} // namespace palvo::testing
