/*
 * Runs recording steps through run_setup_steps and checks that they run in the given order, that
 * the first error ends the run and that the caller gets that error back.
 */
#include "lib/setup_app.h"
#include "shell/fake/fake_shell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using palvo::Error;
using palvo::Expected;

TEST(SetupSteps, RunInOrderAndStopAtTheFirstError)
{
    std::vector<std::string> ran;
    auto step = [&](std::string name, bool fails) {
        // The list is captured by reference because it outlives the steps; name and fails are
        // copied, since they are gone once this lambda returns.
        return palvo::SetupStep([&ran, name, fails](palvo::shell::App&) -> Expected<void> {
            ran.push_back(name);
            if (fails)
                return std::unexpected(Error { name + " failed" });
            return {};
        });
    };
    std::vector<palvo::SetupStep> steps { step("database", false), step("settings", true),
        step("windows", false) };
    palvo::shell::fake::FakeShell shell { palvo::shell::AppConfig {} };
    auto result = palvo::run_setup_steps(shell.app(), steps);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message, "settings failed");
    EXPECT_EQ(ran, (std::vector<std::string> { "database", "settings" }));
}

} // namespace
