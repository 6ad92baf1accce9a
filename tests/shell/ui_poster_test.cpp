/*
 * Checks that UiPoster passes tasks on while open, and that closing it both refuses new ones and
 * disarms those already queued.
 */
#include "shell/ui_poster.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using palvo::shell::UiPoster;
using palvo::shell::UiTask;

// A poster over a queue this test runs by hand, as the loop would.
class Poster : public testing::Test {
protected:
    void run_queued()
    {
        while (!queued.empty()) {
            // Taken off the queue before it runs, so a task may post another one.
            auto task = std::move(queued.front());
            queued.pop_front();
            task();
        }
    }

    std::deque<UiTask> queued;
    UiPoster poster { [this](UiTask task) { queued.push_back(std::move(task)); } };
    int ran { 0 };
};

TEST_F(Poster, PostsWhileTheLoopRuns)
{
    ASSERT_TRUE(poster.post([&] { ++ran; }));
    ASSERT_TRUE(poster.post([&] { ++ran; }));

    run_queued();

    EXPECT_EQ(ran, 2);
}

TEST_F(Poster, RefusesOnceTheLoopHasEndedAndDropsWhatWasQueued)
{
    ASSERT_TRUE(poster.post([&] { ++ran; }));

    poster.close();
    auto refused = poster.post([&] { ++ran; });
    // The poster can only add to this queue, so the earlier task is still in it and must do
    // nothing when run.
    run_queued();

    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "the event loop has ended");
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(queued.empty());
}

} // namespace
