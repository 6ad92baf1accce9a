/*
 * Runs the windows set-up step against the fake shell and checks what it builds, in what order,
 * and which error ends it. The failure tests fix the order by looking at what already exists when
 * the step stops: the tray comes before the main window is looked up, the easy-mode window after
 * that, and the layout hook last. Failures and desktop settings are applied inside the set-up
 * callback, because start_with builds a new shell and the fake application can't be reached before
 * then. The journal has to be read in the callback too, since start_with clears it before
 * returning.
 */
#include "config/app_configuration.h"
#include "support/case_name.h"
#include "windows/setup_windows.h"
#include "windows/windows_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using palvo::testing::WindowsTest;

using SetupWindows = WindowsTest;

TEST_F(SetupWindows, FailsWithoutAMainWindowAfterBuildingTheTray)
{
    auto windows = palvo::config::app_configuration().windows;
    // The first configured window is the main one; with create off it is defined but not made, so
    // the lookup in the step finds nothing.
    windows.front().create = false;

    auto started = start_with(windows, palvo::windows::setup_windows);

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "main window not found during setup");
    EXPECT_NE(shell->tray("main"), nullptr);
    // The step stops at the missing main window, before it gets to the easy-mode window.
    EXPECT_EQ(app().window("easy-mode"), nullptr);
}

TEST_F(SetupWindows, FailsWithTheShellsTextWhenTheTrayCannotBeMade)
{
    // No windows are configured here, yet the expected error is the tray's: the tray is made
    // before the main window is looked up.
    auto started = start_with({}, [](palvo::shell::App& app) {
        static_cast<palvo::shell::fake::FakeApp&>(app).fail("create_tray", "no notification area");
        return palvo::windows::setup_windows(app);
    });

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "no notification area");
    EXPECT_EQ(shell->tray("main"), nullptr);
}

TEST_F(SetupWindows, LeavesTheMainWindowHiddenAndShowsTheEasyModeWindow)
{
    start();

    EXPECT_FALSE(main().record().visible);
    // Both windows exist, so the main window is hidden rather than missing.
    EXPECT_EQ(app().windows().size(), 2u);
    auto const* easy = shell->window("easy-mode");
    ASSERT_NE(easy, nullptr);
    EXPECT_TRUE(easy->record().visible);
    // The easy-mode window is shown without taking the focus.
    EXPECT_FALSE(easy->record().focused);
}

TEST_F(SetupWindows, AMalformedSettingsFileEndsTheStep)
{
    // Must be the same path that start_with gives the settings service, or the step would not see
    // this file.
    auto file = config_home / "ca.brenic.palvo/settings.yaml";
    std::filesystem::create_directories(file.parent_path());
    // The bracket is never closed, so the text is not valid YAML.
    palvo::testing::write_file(file, "theme: [\n");

    auto started = start_with(palvo::config::app_configuration().windows, palvo::windows::setup_windows);

    ASSERT_FALSE(started);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // What the parser adds after the colon is left open.
    EXPECT_EQ(started.error().message.rfind("failed to parse " + file.string() + ": ", 0), 0u)
        << started.error().message;
    // The broken file is left as it was and not replaced with defaults, so the user's text
    // survives the failed start.
    EXPECT_EQ(palvo::testing::read_file(file), "theme: [\n");
}

TEST_F(SetupWindows, AFailedSnapshotAnnouncementEndsTheStep)
{
    auto started = start_with(palvo::config::app_configuration().windows, [](palvo::shell::App& app) {
        // Names one event, so the failure is tied to the snapshot announcement.
        static_cast<palvo::shell::fake::FakeApp&>(app).fail(
            "emit palvo/easy-mode/controller-snapshot", "no pages");
        return palvo::windows::setup_windows(app);
    });

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "no pages");
}

struct BackgroundCase : palvo::testing::NamedCase<BackgroundCase> {
    std::optional<std::string> settings; // settings.yaml, none: no file
    bool desktop_prefers_dark;
    std::string background; // the main window's, as the fake journals it
};

class MainWindowBackground : public WindowsTest, public testing::WithParamInterface<BackgroundCase> { };

// The main window's web view gets the stored theme's page background at start, before
// its page is shown; the easy-mode window keeps its transparent one.
TEST_P(MainWindowBackground, FollowsTheStoredTheme)
{
    if (GetParam().settings) {
        auto file = config_home / "ca.brenic.palvo/settings.yaml";
        std::filesystem::create_directories(file.parent_path());
        palvo::testing::write_file(file, *GetParam().settings);
    }
    std::vector<std::string> journal;
    auto started = start_with(palvo::config::app_configuration().windows, [&](palvo::shell::App& app) {
        auto& fake = static_cast<palvo::shell::fake::FakeApp&>(app);
        // Set before the step runs, because the step picks the background from it when the theme
        // is "system".
        fake.set_desktop_prefers_dark(GetParam().desktop_prefers_dark);
        auto result = palvo::windows::setup_windows(app);
        // Copied here because start_with clears the journal once the start is over.
        journal = fake.journal();
        return result;
    });

    ASSERT_TRUE(started);
    // Keeps the entries that mention a background. Comparing the whole remaining list with a
    // single entry then shows that the colour is set once, and for the main window alone.
    std::erase_if(journal, [](std::string const& entry) { return !entry.contains("background"); });
    EXPECT_EQ(journal, std::vector<std::string> { "main.set_background_color " + GetParam().background });
    EXPECT_FALSE(main().record().visible);
    EXPECT_EQ(shell->window("easy-mode")->record().background, std::nullopt);
}

// In the Dark and Light cases the desktop prefers the opposite, so they pass only if the stored
// theme wins: "theme: light" on a dark desktop gives #ffffff. The two "system" cases differ only
// in the desktop and get different colours, and a missing file on a dark desktop gives #0a0a0a,
// just as "system" does.
INSTANTIATE_TEST_SUITE_P(SetupWindows, MainWindowBackground,
    testing::Values(BackgroundCase { "Dark", "theme: dark\n", false, "#0a0a0a" },
        BackgroundCase { "Light", "theme: light\n", true, "#ffffff" },
        BackgroundCase { "SystemOnADarkDesktop", "theme: system\n", true, "#0a0a0a" },
        BackgroundCase { "SystemOnALightDesktop", "theme: system\n", false, "#ffffff" },
        BackgroundCase { "NoFileIsSystem", std::nullopt, true, "#0a0a0a" }),
    palvo::testing::case_name);

// The switch is the name of the fake's call to refuse; the error is the text the whole step must
// then end with.
struct HookFailureCase : palvo::testing::NamedCase<HookFailureCase> {
    std::string switch_name;
    std::string error;
};

class SetupWindowsHook : public WindowsTest, public testing::WithParamInterface<HookFailureCase> { };

// The hook comes last: the easy-mode window is already shown when it fails.
TEST_P(SetupWindowsHook, FailureEndsTheStepWithItsText)
{
    auto const& c = GetParam();
    auto started = start_with(palvo::config::app_configuration().windows, [&](palvo::shell::App& app) {
        // Both cases inject the same text. A refused hook replaces it with its own message, while
        // an unreadable handle passes it through, so the expected errors differ.
        static_cast<palvo::shell::fake::FakeApp&>(app).fail(c.switch_name, "the window has no X11 window");
        return palvo::windows::setup_windows(app);
    });

    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, c.error);
    ASSERT_NE(shell->window("easy-mode"), nullptr);
    EXPECT_TRUE(shell->window("easy-mode")->record().visible);
}

INSTANTIATE_TEST_SUITE_P(SetupWindows, SetupWindowsHook,
    testing::Values(HookFailureCase { "HookRefused", "set_window_subclass",
                        "failed to register monitor layout change handler" },
        HookFailureCase { "MainHandleUnreadable", "main.native_handle", "the window has no X11 window" }),
    palvo::testing::case_name);

TEST_F(SetupWindows, HooksTheMainWindowForDisplayChanges)
{
    auto started = start_with(palvo::config::app_configuration().windows, [](palvo::shell::App& app) {
        auto done = palvo::windows::setup_windows(app);
        auto journal = static_cast<palvo::shell::fake::FakeApp&>(app).journal();
        // Checked inside the callback, before the journal is cleared. Being the last entry shows
        // that no journaled call follows the hook's installation.
        EXPECT_EQ(journal.back(), "set_window_subclass 1836019308");
        return done;
    });

    ASSERT_TRUE(started) << started.error().message;
}

} // namespace
