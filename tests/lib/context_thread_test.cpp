/*
 * Runs small jobs through run_on_context_thread to check the stack they get and how a returned
 * error, an exception and a failed thread creation each reach the caller as an Expected.
 */
#include "lib/context_thread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <stdexcept>

namespace {

using palvo::Error;
using palvo::Expected;

TEST(ContextThread, HasAnEightMebibyteStack)
{
    std::size_t stack = 0;
    auto result = palvo::run_on_context_thread([&]() -> Expected<void> {
        pthread_attr_t attributes;
        // Asks the running thread for its actual attributes, so the job measures the stack it is
        // on.
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &stack);
        pthread_attr_destroy(&attributes);
        return {};
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_GE(stack, 8u * 1024 * 1024);
}

TEST(ContextThread, ReportsAFailedOrThrowingJob)
{
    auto failed = palvo::run_on_context_thread(
        []() -> Expected<void> { return std::unexpected(Error { "bad icon" }); });
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().message, "bad icon");

    // The exception comes back as an error with a prefix, while a returned error keeps its message
    // unchanged.
    auto thrown = palvo::run_on_context_thread([]() -> Expected<void> { throw std::runtime_error("boom"); });
    ASSERT_FALSE(thrown.has_value());
    EXPECT_EQ(thrown.error().message, "building the application context failed: boom");
}

TEST(ContextThread, ReportsAThreadThatCannotBeCreated)
{
    auto result = palvo::run_on_context_thread([]() -> Expected<void> { return {}; }, 1);
    ASSERT_FALSE(result.has_value());
    // Searching from position 0 matches only a prefix, leaving the text after the colon unchecked.
    EXPECT_EQ(result.error().message.rfind("unable to create thread with 8MiB stack: ", 0), 0u);
}

} // namespace
