// How the cost of a task list grows with its length: list_tasks and its reply text with the
// Tasks page's filter and with My Day's. Ten times the tasks cost about ten times the
// processor time when linear and a hundred when quadratic. The bound of forty leaves room for
// the larger list's cache misses, which a loaded machine makes dearer: one loaded run measured
// 23 times for My Day, whose small list stays in the cache.
#include "support/processor_time.h"
#include "task_store_test.h"
#include "tasks/task_commands.h"
#include "tasks/task_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

namespace palvo::testing {
namespace {

using tasks::TaskFilters;

// The day My Day lists, and noon of it, around which the dated tasks fall due.
constexpr std::int64_t day_start = 1'800'000'000;
constexpr std::int64_t day_end = day_start + 86'400;
constexpr std::int64_t noon = day_start + 43'200;

struct GrowthCase {
    std::string name;
    TaskFilters filters;
    friend void PrintTo(GrowthCase const& c, std::ostream* out) { *out << c.name; }
};

class TaskListGrowth : public TaskStoreTest, public ::testing::WithParamInterface<GrowthCase> {
protected:
    // Tasks up to `count`: a quarter undated, the rest due within 100 hours either side of
    // noon, a fifth completed, a twentieth deleted, a third described, six in seven in one
    // of the active projects 1 to 5.
    void grow_to(std::int64_t count)
    {
        exec(db::Query {
            "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?)\n"
            "INSERT INTO tasks (id, title, description, priority, due_at, completed_at, deleted_at, "
            "created_at)\n"
            "SELECT i, 'Task ' || i, CASE WHEN i % 3 = 0 THEN 'Notes on task ' || i END, 1 + i % 5,\n"
            "    CASE WHEN i % 4 = 0 THEN NULL ELSE ?3 + ((i % 200) - 100) * 3600 END,\n"
            "    CASE WHEN i % 5 = 0 THEN ?3 END, CASE WHEN i % 20 = 1 THEN ?3 END, 1600000000 + i "
            "FROM n",
            { m_count + 1, count, noon } });
        exec(db::Query { "INSERT INTO task_projects (task_id, project_id)\n"
                         "SELECT id, 1 + id % 5 FROM tasks WHERE id > ? AND id % 7 <> 0",
            { m_count } });
        m_count = count;
    }

    // The best of five: the list with its reply text, in processor time.
    std::chrono::nanoseconds list_time(TaskFilters const& filters)
    {
        auto best = std::chrono::nanoseconds::max();
        for (int run = 0; run < 5; ++run) {
            auto started = processor_time();
            auto tasks = tasks::list_tasks(pool(), filters);
            if (!tasks) {
                ADD_FAILURE() << tasks.error().message;
                return best;
            }
            auto listed = tasks->size();
            auto reply = tasks::serialize_task_list_reply(std::move(*tasks));
            best = std::min(best, processor_time() - started);
            EXPECT_TRUE(reply.has_value());
            EXPECT_EQ(listed, expected_count(filters)) << "the list holds every matching task";
        }
        return best;
    }

    std::size_t expected_count(TaskFilters const& filters)
    {
        return static_cast<std::size_t>(scalar(db::Query {
            "SELECT COUNT(*) FROM tasks WHERE deleted_at IS NULL AND (?1 IS NULL OR due_at >= ?1)\n"
            "    AND (?2 IS NULL OR due_at < ?2)",
            { db::optional_value(filters.due_at_start), db::optional_value(filters.due_at_end) } }));
    }

private:
    std::int64_t m_count { 0 };
};

TEST_P(TaskListGrowth, TenTimesTheTasksCostAboutTenTimesTheTime)
{
    grow_to(10'000);
    auto small = list_time(GetParam().filters);
    grow_to(100'000);
    auto large = list_time(GetParam().filters);
    EXPECT_LT(large, small * 40) << "10,000 tasks: " << std::chrono::duration<double>(small).count()
                                 << " s, 100,000: " << std::chrono::duration<double>(large).count() << " s";
}

INSTANTIATE_TEST_SUITE_P(Lists, TaskListGrowth,
    ::testing::Values(GrowthCase { "TasksPage", { .deleted = false } },
        GrowthCase { "MyDay", { .due_at_start = day_start, .due_at_end = day_end, .deleted = false } }),
    [](auto const& info) { return info.param.name; });

} // namespace
} // namespace palvo::testing
