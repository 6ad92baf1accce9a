#include "projects/project_commands.h"

#include "db/pool.h"
#include "project_store_test.h"
#include "settings/settings.h"
#include "tasks/task_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace palvo::testing {
namespace {

using projects::ProjectCommandErrorCode;

// Runs the bodies on threads of their own and waits for all of them. A run that does
// not end within the bound is a deadlock: it is reported and the process stops rather
// than hang on the joins.
void run_bounded(std::vector<std::function<void()>> bodies, std::chrono::seconds bound)
{
    std::mutex mutex;
    std::condition_variable all_done;
    std::size_t finished = 0;
    std::vector<std::jthread> threads;
    for (auto& body : bodies)
        threads.emplace_back([&, body = std::move(body)] {
            body();
            std::lock_guard lock { mutex };
            ++finished;
            all_done.notify_all();
        });
    std::unique_lock lock { mutex };
    if (!all_done.wait_for(lock, bound, [&] { return finished == threads.size(); })) {
        ADD_FAILURE() << "the threads did not finish within " << bound.count() << " s";
        std::fflush(nullptr);
        std::abort();
    }
    lock.unlock();
    threads.clear();
}

constexpr auto bound = std::chrono::seconds(120);

TEST_F(ProjectStoreTest, EightThreadsCreatingTwentyProjectsEachPutEveryIdInTheOrderOnce)
{
    std::atomic<int> failures { 0 };
    std::vector<std::function<void()>> bodies;
    for (int t = 0; t < 8; ++t)
        bodies.push_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                auto created = projects::create_project(
                    app, pool(), settings(), { "project " + std::to_string(i) + " of " + std::to_string(t) });
                if (!created) {
                    ADD_FAILURE() << created.error();
                    ++failures;
                }
            }
        });
    // Beside them, other settings changes; none of them may be lost, nor may they
    // make an id go missing.
    std::atomic<int> last_opacity { 0 };
    bodies.push_back([&] {
        for (int opacity = 20; opacity <= 100; ++opacity) {
            settings::SettingsUpdate update;
            update.easy_mode_opacity = static_cast<std::uint8_t>(opacity);
            update.theme = opacity % 2 ? settings::Theme::Dark : settings::Theme::Light;
            auto updated = settings().update(update);
            if (!updated) {
                ADD_FAILURE() << updated.error().message();
                continue;
            }
            last_opacity = opacity;
        }
    });
    run_bounded(std::move(bodies), bound);

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(count_rows("projects"), 160);
    auto order = stored_order();
    ASSERT_EQ(order.size(), 160u);
    std::set<ProjectId> distinct(order.begin(), order.end());
    EXPECT_EQ(distinct.size(), 160u);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 160);
    auto stored = settings().load();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->easy_mode_opacity, 100);
    EXPECT_EQ(last_opacity, 100);
    EXPECT_EQ(stored->theme, settings::Theme::Light);
    EXPECT_LE(pool().status().open, 5u);
}

// A restore of an active project rewrites the order it read inside the same hold, so a
// reorder that lands meanwhile is never written over with the older order.
TEST_F(ProjectStoreTest, ReordersAmongRestoresOfAnActiveProjectAreNeverUndone)
{
    for (int i = 0; i < 4; ++i)
        seed_project("p" + std::to_string(i), 10 + i);
    store_order({ 1, 2, 3, 4 });
    std::atomic<bool> reordering { true };
    std::atomic<int> undone { 0 };

    run_bounded({
                    [&] {
                        std::vector<ProjectId> order { 1, 2, 3, 4 };
                        for (int i = 0; i < 40; ++i) {
                            std::next_permutation(order.begin(), order.end());
                            auto sorted = projects::reorder_projects(app, pool(), settings(), { order });
                            ASSERT_TRUE(sorted.has_value()) << sorted.error();
                            // Only restores ran beside it: whatever they wrote keeps this order.
                            if (stored_order() != order)
                                ++undone;
                        }
                        reordering = false;
                    },
                    [&] {
                        while (reordering) {
                            auto restored = projects::restore_project(app, pool(), settings(), 2);
                            ASSERT_TRUE(restored.has_value()) << restored.error();
                        }
                    },
                },
        bound);

    EXPECT_EQ(undone, 0);
}

// Every kind of change at once, the task updates filing tasks under projects that are
// being deleted. The task commands check the active projects inside their own BEGIN
// IMMEDIATE, so the write lock orders each against a delete, and no membership of a
// deleted project survives.
TEST_F(ProjectStoreTest, AMixedSoakEndsWithNoMembershipOfADeletedProjectAndAWholeOrder)
{
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(projects::create_project(app, pool(), settings(), { "seed " + std::to_string(i) }));
    std::vector<tasks::TaskId> task_ids;
    for (int i = 0; i < 6; ++i) {
        auto task = tasks::create_task(app, pool(), { .title = "task " + std::to_string(i) });
        ASSERT_TRUE(task.has_value());
        task_ids.push_back(task->id);
    }

    std::atomic<int> unexpected { 0 };
    // Validation answers are what races give (a project deleted under a task update, a
    // reorder from a stale snapshot); anything else is a fault.
    auto check = [&](auto const& answer) {
        if (!answer && answer.error().code != decltype(answer.error().code)::Validation) {
            ADD_FAILURE() << answer.error().message;
            ++unexpected;
        }
    };
    auto random_id
        = [](std::mt19937& random) { return std::uniform_int_distribution<ProjectId>(1, 14)(random); };

    std::vector<std::function<void()>> bodies;
    for (int t = 0; t < 2; ++t)
        bodies.push_back([&, t] { // create and delete
            std::mt19937 random(t);
            for (int i = 0; i < 15; ++i) {
                check(projects::create_project(app, pool(), settings(), { "soak" }));
                auto id = random_id(random);
                auto deleted = projects::delete_project(app, pool(), settings(), id);
                if (!deleted && deleted.error().code != ProjectCommandErrorCode::NotFound)
                    check(deleted);
            }
        });
    bodies.push_back([&] { // restore, list and reorder
        std::mt19937 random(7);
        for (int i = 0; i < 25; ++i) {
            auto restored = projects::restore_project(app, pool(), settings(), random_id(random));
            if (!restored && restored.error().code != ProjectCommandErrorCode::NotFound)
                check(restored);
            auto listed = projects::list_projects(pool(), settings(), { false });
            check(listed);
            if (!listed)
                continue;
            std::vector<ProjectId> order;
            for (auto const& project : *listed)
                order.push_back(project.id);
            std::reverse(order.begin(), order.end());
            check(projects::reorder_projects(app, pool(), settings(), { order }));
        }
    });
    bodies.push_back([&] { // settings changes beside the order changes
        for (int i = 0; i < 40; ++i) {
            settings::SettingsUpdate update;
            update.easy_mode_opacity = static_cast<std::uint8_t>(20 + i);
            if (auto updated = settings().update(update); !updated) {
                ADD_FAILURE() << updated.error().message();
                ++unexpected;
            }
        }
    });
    for (int t = 0; t < 2; ++t)
        bodies.push_back([&, t] { // task updates filing tasks under projects, some being deleted
            std::mt19937 random(100 + t);
            for (int i = 0; i < 30; ++i) {
                auto task_id = task_ids[static_cast<std::size_t>(i + t) % task_ids.size()];
                auto first = random_id(random);
                auto second = first % 14 + 1;
                check(tasks::update_task(app, pool(), task_id,
                    { .title = "filed",
                        .priority = 3,
                        .completed = false,
                        .project_ids = { first, second } }));
            }
        });
    run_bounded(std::move(bodies), bound);

    EXPECT_EQ(unexpected, 0);
    EXPECT_EQ(
        scalar(db::Query { "SELECT COUNT(*) FROM task_projects tp JOIN projects p ON p.id = tp.project_id "
                           "WHERE p.deleted_at IS NOT NULL" }),
        0);
    // One more list repairs whatever a failed or raced step left: the order then names
    // each active project once.
    auto listed = projects::list_projects(pool(), settings(), { false });
    ASSERT_TRUE(listed.has_value()) << listed.error();
    auto order = stored_order();
    std::vector<ProjectId> active;
    for (auto const& project : *listed)
        active.push_back(project.id);
    EXPECT_EQ(order, active);
    EXPECT_EQ(static_cast<std::int64_t>(active.size()),
        scalar(db::Query { "SELECT COUNT(*) FROM projects WHERE deleted_at IS NULL" }));
}

} // namespace
} // namespace palvo::testing
