#include "config/app_configuration.h"
#include "windows/setup_windows.h"
#include "windows/windows_fixture.h"

#include <gtest/gtest.h>

namespace {

using palvo::testing::WindowsTest;

using SetupWindows = WindowsTest;

TEST_F(SetupWindows, FailsWithoutAMainWindowAfterBuildingTheTray)
{
    auto windows = palvo::config::app_configuration().windows;
    windows.front().create = false;

    auto started = start_with(windows, palvo::windows::setup_windows);

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "main window not found during setup");
    EXPECT_NE(shell->tray("main"), nullptr);
    EXPECT_EQ(app().window("easy-mode"), nullptr);
}

TEST_F(SetupWindows, FailsWithTheShellsTextWhenTheTrayCannotBeMade)
{
    auto started = start_with({}, [](palvo::shell::App& app) {
        static_cast<palvo::shell::fake::FakeApp&>(app).fail("create_tray", "no notification area");
        return palvo::windows::setup_windows(app);
    });

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "no notification area");
    EXPECT_EQ(shell->tray("main"), nullptr);
}

TEST_F(SetupWindows, LeavesTheMainWindowHidden)
{
    start();

    EXPECT_FALSE(main().record().visible);
    EXPECT_EQ(app().windows().size(), 1u);
}

} // namespace
