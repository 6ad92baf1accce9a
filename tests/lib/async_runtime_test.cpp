// The async runtime: a task offered elsewhere first, and a stop that waits for every task
// it took, wherever it runs.
#include "lib/async_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace palvo::testing {
namespace {

using namespace std::chrono_literals;

TEST(AsyncRuntime, StopWaitsForATaskStartedElsewhere)
{
    AsyncRuntime runtime { 1 };
    // Keeps the task unfinished until the test sets it, so stop() has something to wait for.
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> ended { false };
    std::thread elsewhere;
    runtime.post(
        [&] {
            released.wait();
            ended = true;
        },
        [&](AsyncRuntime::Task& task) {
            // Moves the task into a thread the runtime does not own; returning true claims it, so
            // no worker runs it.
            elsewhere = std::thread([task = std::move(task)]() mutable { task(); });
            return true;
        });

    // stop() blocks while the task runs, so it gets its own thread and the test can still release
    // the task.
    auto stopped = std::async(std::launch::async, [&] { runtime.stop(); });
    EXPECT_EQ(stopped.wait_for(50ms), std::future_status::timeout) << "stop() returned while it ran";
    release.set_value();
    stopped.get();
    EXPECT_TRUE(ended);
    elsewhere.join();
}

TEST(AsyncRuntime, ATaskDeclinedElsewhereRunsOnAWorkerAndNoneIsOfferedOnceStopped)
{
    AsyncRuntime runtime { 1 };
    std::promise<std::thread::id> ran;
    int offered = 0;
    auto decline = [&](AsyncRuntime::Task&) {
        ++offered;
        return false;
    };
    runtime.post([&] { ran.set_value(std::this_thread::get_id()); }, decline);
    // Waiting for the id also proves the declined task ran; a differing id shows it was not run
    // inline by post().
    EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());

    runtime.stop();
    bool dropped_ran = false;
    runtime.post([&] { dropped_ran = true; }, decline);
    // The count stays at the first post's 1.
    EXPECT_EQ(offered, 1);
    EXPECT_FALSE(dropped_ran);
}

} // namespace
} // namespace palvo::testing
