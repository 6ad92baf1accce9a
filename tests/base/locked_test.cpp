/*
 * Checks that increments made through with_lock by eight threads at once are not lost.
 */
#include "base/locked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(Locked, SerialisesEveryChange)
{
    palvo::Locked<int> counter { 0 };
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                counter.with_lock([](int& value) { ++value; });
        });
    // Destroying a jthread joins it, so the final read sees finished work.
    threads.clear();
    EXPECT_EQ(counter.with_lock([](int value) { return value; }), 8000);
}

} // namespace
