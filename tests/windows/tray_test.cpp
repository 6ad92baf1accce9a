/*
 * Drives the tray icon's menu through the fake shell and checks the effect on the main window, the
 * events, the log and the exit status. The tests begin with the fixture's normal start, which
 * leaves the main window hidden and the journal and events empty, so what they find afterwards
 * comes from the activated entry. Failures are switched on after the start, so that they hit the
 * tray action and not the set-up. A failing action is expected to end in one warning, with the
 * application still running.
 */
#include "config/default_icon.h"
#include "shell/window_state.h"
#include "support/case_name.h"
#include "windows/windows_fixture.h"

#include <gtest/gtest.h>

namespace {

using palvo::log::Level;
using palvo::shell::TrayMenuEntry;
using palvo::testing::LogRecord;
using palvo::testing::WindowsTest;

using Tray = WindowsTest;

TEST_F(Tray, IsTheMainIconWithTheDefaultImageTooltipAndFourEntries)
{
    start();

    auto const* tray = shell->tray("main");

    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->tooltip(), "Palvo");
    ASSERT_TRUE(tray->icon().has_value());
    EXPECT_EQ(tray->icon()->width, 32u);
    EXPECT_EQ(tray->icon()->height, 32u);
    auto const& rgba = palvo::config::default_icon_rgba();
    // The default pixels are copied into a vector so that the two can be compared as a whole, size
    // included.
    EXPECT_EQ(tray->icon()->rgba, std::vector<std::uint8_t>(rgba.begin(), rgba.end()));
    // The first text of an entry is the id that activate takes in the tests below, so changing an
    // id means changing those calls too.
    EXPECT_EQ(tray->menu(),
        (std::vector<TrayMenuEntry> {
            { "toggle_main_window", "Show / Hide Palvo", false },
            { "my_day", "My Day", false },
            { "", "", true },
            { "quit", "Quit", false },
        }));
}

struct ToggleCase : palvo::testing::NamedCase<ToggleCase> {
    bool visible;
    bool minimized;
    bool visible_after;
    bool focused_after;
};

class TrayToggle : public WindowsTest, public testing::WithParamInterface<ToggleCase> { };

TEST_P(TrayToggle, HidesAShownWindowAndRevealsAnyOther)
{
    start();
    // The start leaves the window hidden, so only the cases that begin visible need a call.
    if (GetParam().visible) {
        ASSERT_TRUE(main().show());
    }
    main().simulate_minimize(GetParam().minimized);

    shell->tray()->activate("toggle_main_window");

    EXPECT_EQ(main().record().visible, GetParam().visible_after);
    // Holds in all four cases: the hidden window was not minimised to begin with, and revealing a
    // minimised one restores it.
    EXPECT_FALSE(main().record().minimized);
    EXPECT_EQ(main().record().focused, GetParam().focused_after);
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

// Visible and minimised are separate states. The "Minimised" case is both, and it is revealed
// rather than hidden: the toggle hides a window only when it is visible and not minimised.
INSTANTIATE_TEST_SUITE_P(States, TrayToggle,
    testing::Values(ToggleCase { "Visible", true, false, false, false },
        ToggleCase { "Hidden", false, false, true, true }, ToggleCase { "Minimised", true, true, true, true },
        ToggleCase { "HiddenAndMinimised", false, true, true, true }),
    palvo::testing::case_name);

struct TrayFailureCase : palvo::testing::NamedCase<TrayFailureCase> {
    std::string entry;
    std::string failing;
    std::string warning;
};

class TrayActionFails : public WindowsTest, public testing::WithParamInterface<TrayFailureCase> { };

TEST_P(TrayActionFails, OnlyWarnsNamingTheEntry)
{
    start();
    // Must come after the start, because the set-up step itself emits an event and a refused
    // "emit" could stop it.
    app().fail(GetParam().failing, "refused");

    shell->tray()->activate(GetParam().entry);

    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows::tray", GetParam().warning } }));
    // No exit was requested, so a failed tray action does not end the application.
    EXPECT_EQ(app().exit_status(), std::nullopt);
}

// The warning names the entry, not the call that failed, so the three toggle cases share one text.
// In "ToggleShow" the window is still hidden from the start, so the toggle takes the reveal path,
// and "MyDayReveal" fails on the same call.
INSTANTIATE_TEST_SUITE_P(Entries, TrayActionFails,
    testing::Values(TrayFailureCase { "ToggleVisibleQuery", "toggle_main_window", "main.is_visible",
                        "Failed to handle tray action toggle_main_window: refused" },
        TrayFailureCase { "ToggleMinimisedQuery", "toggle_main_window", "main.is_minimized",
            "Failed to handle tray action toggle_main_window: refused" },
        TrayFailureCase { "ToggleShow", "toggle_main_window", "main.unminimize",
            "Failed to handle tray action toggle_main_window: refused" },
        TrayFailureCase {
            "MyDayBroadcast", "my_day", "emit", "Failed to handle tray action my_day: refused" },
        TrayFailureCase {
            "MyDayReveal", "my_day", "main.unminimize", "Failed to handle tray action my_day: refused" }),
    palvo::testing::case_name);

TEST_F(Tray, MyDayRevealsTheMainWindowThenBroadcastsNull)
{
    start();

    shell->tray()->activate("my_day");

    EXPECT_TRUE(main().record().visible);
    EXPECT_TRUE(main().record().focused);
    // The whole list is compared, so exactly one event goes out; its payload is the text "null".
    EXPECT_EQ(app().emitted(),
        (std::vector<palvo::shell::fake::EmittedEvent> {
            { "palvo/main-window/navigate-to-my-day", "null" } }));
}

TEST_F(Tray, AnUnknownEntryDoesNothing)
{
    start();

    shell->tray()->activate("settings");
    shell->tray()->activate("");

    EXPECT_EQ(app().journal(), std::vector<std::string> {});
    // The start does not clear the log, so this also requires that the start itself logged
    // nothing.
    EXPECT_EQ(logs.records(), std::vector<LogRecord> {});
    EXPECT_EQ(app().exit_status(), std::nullopt);
}

TEST_F(Tray, QuitExitsWithStatusZeroAndSavesTheWindowState)
{
    start();
    // The window is hidden after the start, so this toggle reveals it before it is moved.
    shell->tray()->activate("toggle_main_window");
    main().simulate_move({ 300, 200 });

    shell->tray()->activate("quit");

    EXPECT_EQ(app().exit_status(), 0);
    // Read straight after the entry returns, without waiting, so the state must already be on disk
    // by then. The position has to be the moved one, 300 and 200.
    auto saved = palvo::shell::parse_window_states(palvo::testing::read_file(state_file()));
    ASSERT_TRUE(saved.contains("main"));
    EXPECT_EQ(saved.at("main").x, 300);
    EXPECT_EQ(saved.at("main").y, 200);
}

} // namespace
