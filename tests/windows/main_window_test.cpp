/*
 * Checks how the main window is revealed and what happens when it is asked to close. Revealing
 * restores the saved place, then shows, unminimises and focuses the window; a failed restore only
 * warns, while a refused request ends the command with an error. The My Day command does the same
 * reveal and broadcasts its event only once that has succeeded. On close the window is hidden if a
 * tray host exists, and otherwise the app quits.
 */
#include "support/case_name.h"
#include "windows/main_window_commands.h"
#include "windows/windows_fixture.h"

#include <gtest/gtest.h>

namespace {

using palvo::log::Level;
using palvo::shell::PhysicalPosition;
using palvo::shell::PhysicalSize;
using palvo::testing::LogRecord;
using palvo::testing::WindowsTest;
using Strings = std::vector<std::string>;

// The place and size differ from the 0, 0 and 800 x 600 that the window has with nothing saved, so
// a restore that did nothing would be noticed.
constexpr char const* moved_and_resized = R"({
  "main": {
    "width": 1024,
    "height": 700,
    "x": 200,
    "y": 150,
    "prev_x": 0,
    "prev_y": 0,
    "maximized": false,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})";

using ShowMainWindow = WindowsTest;

TEST_F(ShowMainWindow, RestoresTheSavedPlaceThenShowsUnminimisesAndFocuses)
{
    start(moved_and_resized);
    // Minimised beforehand, since the check that it is no longer minimised would otherwise prove
    // nothing.
    main().simulate_minimize(true);

    ASSERT_TRUE(palvo::windows::show_main_window(app()));

    EXPECT_EQ(main().record().position, (PhysicalPosition { 200, 150 }));
    EXPECT_EQ(main().record().inner_size, (PhysicalSize { 1024, 700 }));
    EXPECT_TRUE(main().record().visible);
    EXPECT_FALSE(main().record().minimized);
    EXPECT_TRUE(main().record().focused);
    auto journal = app().journal();
    // Stops the test before the iterator arithmetic below, which would be undefined with fewer
    // than three entries.
    ASSERT_GE(journal.size(), 3u);
    // Only the tail is compared, because the restore writes journal entries of its own before
    // these three.
    EXPECT_EQ(Strings(journal.end() - 3, journal.end()),
        (Strings { "main.show", "main.unminimize", "main.set_focus" }));
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

// The refusal comes from the restore step. Its text ends up in the warning, the command still
// succeeds, and the window is shown and focused all the same.
TEST_F(ShowMainWindow, StillShowsTheWindowWhenTheRestoreFailsAndOnlyWarns)
{
    start(moved_and_resized);
    app().fail("main.set_decorations", "decorations refused");

    ASSERT_TRUE(palvo::windows::show_main_window(app()));

    EXPECT_TRUE(main().record().visible);
    EXPECT_TRUE(main().record().focused);
    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows",
            "Failed to restore main window state: decorations refused" } }));
}

TEST_F(ShowMainWindow, WithNothingSavedShowsTheWindowWhereItIs)
{
    start();

    ASSERT_TRUE(palvo::windows::show_main_window(app()));

    EXPECT_TRUE(main().record().visible);
    EXPECT_EQ(main().record().position, (PhysicalPosition { 0, 0 }));
    EXPECT_EQ(main().record().inner_size, (PhysicalSize { 800, 600 }));
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

// operation is the request's name without the "main." prefix, which the test adds.
struct FailingRequestCase : palvo::testing::NamedCase<FailingRequestCase> {
    std::string operation;
};

class ShowMainWindowStops : public WindowsTest, public testing::WithParamInterface<FailingRequestCase> { };

TEST_P(ShowMainWindowStops, AtTheFirstFailingRequestWithItsText)
{
    start();
    auto failing = "main." + GetParam().operation;
    app().fail(failing, "the window manager refused");

    auto shown = palvo::windows::show_main_window(app());

    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.error().message, "the window manager refused");
    // A refused request is still journalled, so finding it last means that no later one was made.
    // With "unminimize" failing, for example, no "main.set_focus" follows.
    EXPECT_EQ(app().journal().back(), failing);
}

INSTANTIATE_TEST_SUITE_P(Requests, ShowMainWindowStops,
    testing::Values(FailingRequestCase { "Show", "show" }, FailingRequestCase { "Unminimise", "unminimize" },
        FailingRequestCase { "Focus", "set_focus" }),
    palvo::testing::case_name);

using MainWindowCommands = WindowsTest;

TEST_F(MainWindowCommands, FailWithoutAMainWindowAndSendNothing)
{
    // Starts the app without a main window, so both commands fail at their lookup, before any
    // broadcast.
    ASSERT_TRUE(start_with({}, nullptr));

    auto shown = palvo::windows::show_main_window(app());
    auto my_day = palvo::windows::show_my_day_window(app());

    ASSERT_FALSE(shown);
    EXPECT_EQ(shown.error().message, "main window not found");
    ASSERT_FALSE(my_day);
    EXPECT_EQ(my_day.error().message, "main window not found");
    EXPECT_TRUE(app().emitted().empty());
}

TEST_F(MainWindowCommands, MyDayRevealsTheWindowThenBroadcastsNull)
{
    start();

    ASSERT_TRUE(palvo::windows::show_my_day_window(app()));

    EXPECT_TRUE(main().record().visible);
    auto journal = app().journal();
    ASSERT_GE(journal.size(), 2u);
    // The broadcast comes directly after the focus request, so the pages are told to navigate when
    // the window is already up.
    EXPECT_EQ(Strings(journal.end() - 2, journal.end()),
        (Strings { "main.set_focus", "emit palvo/main-window/navigate-to-my-day null" }));
}

// The reveal is not undone when the broadcast fails, so the window stays visible. The caller
// receives the error text, and nothing is logged in addition.
TEST_F(MainWindowCommands, MyDayAnswersAFailedBroadcastWithItsTextAndLogsNothing)
{
    start();
    app().fail("emit", "the pages are gone");

    auto my_day = palvo::windows::show_my_day_window(app());

    ASSERT_FALSE(my_day);
    EXPECT_EQ(my_day.error().message, "the pages are gone");
    EXPECT_TRUE(main().record().visible);
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

// The navigation event must not go out for a window that could not be shown.
TEST_F(MainWindowCommands, MyDaySendsNothingWhenTheRevealFails)
{
    start();
    app().fail("main.show", "show refused");

    auto my_day = palvo::windows::show_my_day_window(app());

    ASSERT_FALSE(my_day);
    EXPECT_EQ(my_day.error().message, "show refused");
    EXPECT_TRUE(app().emitted().empty());
}

using MainWindowClose = WindowsTest;

TEST_F(MainWindowClose, HidesTheWindowInsteadOfClosingIt)
{
    start();
    // The window is made visible first, so that its hidden state below can only come from the
    // close.
    ASSERT_TRUE(palvo::windows::show_main_window(app()));

    // The answer false keeps the shell from closing the window, which therefore still exists
    // below. An empty exit status means that no exit was asked for.
    EXPECT_FALSE(app().close_requested("main"));

    ASSERT_NE(shell->window("main"), nullptr);
    EXPECT_FALSE(main().record().visible);
    EXPECT_NE(shell->tray(), nullptr);
    EXPECT_EQ(app().exit_status(), std::nullopt);
}

// A desktop without a tray host shows no tray menu, so its Quit is out of reach.
TEST_F(MainWindowClose, WithoutATrayHostQuitsAsQuitDoes)
{
    start();
    ASSERT_TRUE(palvo::windows::show_main_window(app()));
    app().set_tray_host(false);

    EXPECT_FALSE(app().close_requested("main"));

    EXPECT_EQ(app().exit_status(), 0);
    ASSERT_NE(shell->window("main"), nullptr);
    // The window is still visible, so the close took the quitting path instead of hiding it first.
    EXPECT_TRUE(main().record().visible);
}

// The tray host's state at the moment of closing decides; its earlier absence leaves nothing
// behind.
TEST_F(MainWindowClose, HidesAgainOnceATrayHostIsBack)
{
    start();
    ASSERT_TRUE(palvo::windows::show_main_window(app()));
    app().set_tray_host(false);
    app().set_tray_host(true);

    EXPECT_FALSE(app().close_requested("main"));

    EXPECT_FALSE(main().record().visible);
    EXPECT_EQ(app().exit_status(), std::nullopt);
}

// A close request has no caller to hand an error to, so the failed hide becomes a warning. The
// answer is still false, and the window stays open and visible.
TEST_F(MainWindowClose, KeepsTheWindowOpenAndWarnsWhenHidingFails)
{
    start();
    ASSERT_TRUE(palvo::windows::show_main_window(app()));
    app().fail("main.hide", "hide refused");

    EXPECT_FALSE(app().close_requested("main"));

    EXPECT_TRUE(main().record().visible);
    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> {
            { Level::Warn, "palvo_lib::windows", "Failed to hide main window on close: hide refused" } }));
}

} // namespace
