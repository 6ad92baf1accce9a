/*
 * Starts the application's configuration on a fake shell and checks how the main window is
 * handled: hidden after the start, then revealed by a second launch or by a command from the page.
 * Each test calls start() first, which creates the shell and clears the events of the start, so
 * that later checks see just what the test caused. Failures are planted in the fake under names
 * such as "main.show" to see how an error is reported.
 */
#include "base/log.h"
#include "lib/run.h"
#include "lib/second_instance.h"
#include "shell/fake/fake_shell.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using palvo::shell::fake::FakeShell;
using palvo::testing::read_file;

// palvo's own shell configuration on the fake shell, in fresh folders.
class WindowsStep : public testing::Test {
protected:
    void TearDown() override { palvo::log::set_sink(nullptr); }

    // Returns the setup's result instead of asserting it, so that a test can expect a failure. The
    // shell stays available in both cases.
    palvo::Expected<void> start(bool with_main_window = true)
    {
        auto config = palvo::build_shell_config({});
        // The first configured window is the main one. Its entry stays in the configuration, but
        // the window is not created, which is how the setup comes to miss it.
        config.windows.front().create = with_main_window;
        shell = std::make_unique<FakeShell>(std::move(config));
        shell->app().set_environment("XDG_DATA_HOME", (dir / "data").string());
        shell->app().set_environment("XDG_CONFIG_HOME", (dir / "config").string());
        shell->app().set_environment("XDG_RUNTIME_DIR", dir.path().string());
        auto started = shell->start();
        shell->app().clear_emitted(); // the easy-mode snapshot of the start
        return started;
    }

    std::string log_text() const { return read_file(dir / "data/ca.brenic.palvo/logs/Palvo.log"); }

    palvo::testing::TempDir dir;
    // Null until start() has run. Declared after dir, so it is destroyed first, while the folder
    // still exists.
    std::unique_ptr<FakeShell> shell;
};

TEST_F(WindowsStep, BuildsTheTrayAndLeavesTheMainWindowHidden)
{
    ASSERT_TRUE(start());

    EXPECT_NE(shell->tray("main"), nullptr);
    EXPECT_FALSE(shell->window("main")->record().visible);
}

TEST_F(WindowsStep, FailsTheSetupWithoutTheMainWindow)
{
    auto started = start(false);

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "main window not found during setup");
    // The tray is there despite the error, so it is built before the main window is looked up.
    EXPECT_NE(shell->tray("main"), nullptr);
}

TEST_F(WindowsStep, ASecondLaunchRevealsTheHiddenMainWindowIgnoringItsArguments)
{
    ASSERT_TRUE(start());
    // The window is now both hidden and minimized, so the reveal has to undo two states and then
    // take the focus.
    shell->window("main")->simulate_minimize(true);

    palvo::on_second_instance(shell->app(), { "/usr/bin/palvo", "/home/user/notes.txt" }, "/home/user");

    auto const& main = shell->window("main")->record();
    EXPECT_TRUE(main.visible);
    EXPECT_FALSE(main.minimized);
    EXPECT_TRUE(main.focused);
    // The count is unchanged, so the file path among the arguments opened no window.
    EXPECT_EQ(shell->app().windows().size(), 2u); // main and easy-mode
}

TEST_F(WindowsStep, ASecondLaunchThatCannotRevealOnlyWarns)
{
    ASSERT_TRUE(start());
    shell->app().fail("main.unminimize", "the window manager refused");

    palvo::on_second_instance(shell->app(), { "/usr/bin/palvo" }, "/");

    EXPECT_NE(log_text().find("[palvo_lib][WARN] Failed to show main window after single-instance request: "
                              "the window manager refused\n"),
        std::string::npos)
        << log_text();
    // A failed reveal is logged and nothing more: the running application is not asked to exit.
    EXPECT_EQ(shell->app().exit_status(), std::nullopt);
}

TEST_F(WindowsStep, ThePageShowsTheMainWindowThroughItsCommand)
{
    ASSERT_TRUE(start());

    EXPECT_EQ(shell->invoke("show_main_window"), palvo::shell::fake::resolved("null"));

    EXPECT_TRUE(shell->window("main")->record().visible);
    // Showing the window emits nothing, unlike the My Day command in the next test, which also
    // sends a navigation event.
    EXPECT_TRUE(shell->app().emitted().empty());
}

TEST_F(WindowsStep, ThePageOpensMyDayThroughItsCommand)
{
    ASSERT_TRUE(start());

    EXPECT_EQ(shell->invoke("show_my_day_window"), palvo::shell::fake::resolved("null"));

    EXPECT_TRUE(shell->window("main")->record().visible);
    EXPECT_EQ(shell->app().emitted(),
        (std::vector<palvo::shell::fake::EmittedEvent> {
            { "palvo/main-window/navigate-to-my-day", "null" } }));
}

TEST_F(WindowsStep, TheMainWindowCommandAnswersTheShellsTextWhenShowingFails)
{
    ASSERT_TRUE(start());
    shell->app().fail("main.show", "the window manager refused");

    // The shell's message is passed on unchanged as a JSON string, hence the quotes inside the raw
    // literal.
    EXPECT_EQ(
        shell->invoke("show_main_window"), palvo::shell::fake::rejected(R"("the window manager refused")"));
}

} // namespace
