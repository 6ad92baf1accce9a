#include "config/app_configuration.h"
#include "lib/second_instance.h"
#include "lib/setup_app.h"
#include "shell/fake/fake_shell.h"
#include "shell/window_state_store.h"
#include "support/log_capture.h"
#include "support/log_record_print.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using palvo::testing::LogCapture;
using palvo::testing::LogRecord;
using namespace palvo::shell;

// palvo's own configuration on the fake shell, with the set-up it runs.
class PalvoStart : public testing::Test {
protected:
    palvo::Expected<void> start(
        std::vector<WindowDefinition> windows = palvo::config::app_configuration().windows)
    {
        AppConfig config;
        config.identity = palvo::config::app_configuration().identity;
        config.windows = std::move(windows);
        config.plugins.push_back(std::make_unique<WindowStatePlugin>(
            StateFlags::All, std::vector<std::string> { "main", "easy-mode" }));
        config.setup = palvo::setup_app;
        shell = std::make_unique<fake::FakeShell>(std::move(config));
        shell->app().set_environment("XDG_CONFIG_HOME", config_home.path().string());
        return shell->start();
    }

    palvo::testing::TempDir config_home;
    LogCapture logs;
    std::unique_ptr<fake::FakeShell> shell;
};

TEST_F(PalvoStart, SetupBuildsTheTrayAndLeavesTheMainWindowHidden)
{
    ASSERT_TRUE(start());

    EXPECT_NE(shell->tray("main"), nullptr);
    EXPECT_FALSE(shell->window("main")->record().visible);
}

TEST_F(PalvoStart, SetupFailsWithoutTheMainWindow)
{
    auto started = start({});

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "main window not found during setup");
}

TEST_F(PalvoStart, ASecondLaunchRevealsTheHiddenMainWindow)
{
    ASSERT_TRUE(start());
    shell->window("main")->simulate_minimize(true);

    palvo::on_second_instance(shell->app(), { "/usr/bin/palvo", "/home/user/notes.txt" }, "/home/user");

    auto const& main = shell->window("main")->record();
    EXPECT_TRUE(main.visible);
    EXPECT_FALSE(main.minimized);
    EXPECT_TRUE(main.focused);
}

TEST_F(PalvoStart, ASecondLaunchThatCannotRevealOnlyWarns)
{
    ASSERT_TRUE(start());
    shell->app().fail("main.unminimize", "the window manager refused");

    palvo::on_second_instance(shell->app(), { "/usr/bin/palvo" }, "/");

    auto records = logs.records();
    std::erase_if(records, [](LogRecord const& record) { return record.level > palvo::log::Level::Warn; });
    EXPECT_EQ(records,
        (std::vector<LogRecord> { { palvo::log::Level::Warn, "palvo_lib",
            "Failed to show main window after single-instance request: the window manager refused" } }));
    EXPECT_EQ(shell->app().exit_status(), std::nullopt);
}

} // namespace
