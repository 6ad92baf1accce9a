/*
 * Checks that preparing for exit takes the easy-mode window off the desktop and then asks the app
 * to exit with 0. attach() brings the window into the attached state, the call under test undoes
 * it, and the tests read the result from the desktop's window record, the journal, the exit status
 * and the warnings. A detach step that fails costs one warning and never the exit.
 */
#include "support/case_name.h"
#include "windows/desktop_attachment.h"
#include "windows/easy_mode_fixture.h"
#include "windows/exit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using palvo::log::Level;
using palvo::settings::EasyModeVisibilityMode;
using palvo::testing::EasyModeTest;
using palvo::testing::LogRecord;

class Quit : public EasyModeTest {
protected:
    // The easy-mode window on a desktop whose Progman holds the icon view.
    void attach()
    {
        progman = desktop().add_window("Progman");
        desktop().add_window("SHELLDLL_DefView", progman);
        auto outcome = palvo::windows::attach_easy_mode_with_fallback(
            app(), easy(), EasyModeVisibilityMode::DesktopAttached);
        ASSERT_TRUE(outcome) << outcome.error().message;
        // The attachment may succeed by falling back to stuck-to-top, so success alone does not
        // prove that the window hangs under Progman.
        ASSERT_EQ(desktop().record(easy().handle())->parent, progman);
        // Removes the attachment's own entries, so that the journal shows only what the exit does.
        app().clear_journal();
    }

    palvo::shell::NativeHandle progman { 0 };
};

TEST_F(Quit, TakesTheAttachedWindowOffTheDesktopThenExitsWithZero)
{
    attach();
    // The same pointer is read before and after the call; the nonzero region checked first gives
    // the later 0 its meaning.
    auto const* native = desktop().record(easy().handle());
    ASSERT_NE(native->region, 0u);

    palvo::windows::prepare_windows_for_exit(app());

    EXPECT_EQ(native->parent, 0u);
    EXPECT_EQ(native->style, palvo::shell::window_style_popup);
    EXPECT_EQ(native->region, 0u);
    EXPECT_EQ(app().exit_status(), 0);
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
    // Off the desktop before the exit was asked for.
    auto journal = app().journal();
    auto detach = std::ranges::find(journal, fmt::format("desktop.set_parent {:#x} 0x0", easy().handle()));
    auto exit = std::ranges::find(journal, "exit 0");
    // A missing detach entry is end() and fails this comparison, but a missing exit entry would
    // let it pass, hence the separate check below.
    EXPECT_LT(detach, exit);
    EXPECT_NE(exit, journal.end());
}

TEST_F(Quit, WithoutAnEasyModeWindowOnlyExits)
{
    palvo::windows::prepare_windows_for_exit(app());

    EXPECT_EQ(app().exit_status(), 0);
    // Asks the shell directly, because easy() would bring the window into being.
    EXPECT_EQ(shell->window("easy-mode"), nullptr);
    EXPECT_FALSE(
        std::ranges::any_of(app().journal(), [](auto const& e) { return e.starts_with("desktop."); }));
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

TEST_F(Quit, AStuckToTopWindowStaysATopLevel)
{
    ASSERT_TRUE(
        palvo::windows::attach_easy_mode_with_fallback(app(), easy(), EasyModeVisibilityMode::StuckToTop));

    palvo::windows::prepare_windows_for_exit(app());

    EXPECT_EQ(desktop().record(easy().handle())->parent, 0u);
    EXPECT_EQ(app().exit_status(), 0);
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

// failing is the operation's name as app().fail() takes it, and warning is the whole log message.
struct FailureCase : palvo::testing::NamedCase<FailureCase> {
    std::string failing;
    std::string warning;
};

class QuitDetachFails : public Quit, public testing::WithParamInterface<FailureCase> { };

TEST_P(QuitDetachFails, OnlyWarnsAndStillExitsWithZero)
{
    // The failure is set after attaching, so that it strikes the detach alone.
    attach();
    app().fail(GetParam().failing, "refused");

    palvo::windows::prepare_windows_for_exit(app());

    EXPECT_EQ(app().exit_status(), 0);
    EXPECT_EQ(
        warnings(), (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows", GetParam().warning } }));
}

// Only the native handle's failure passes its own text on; the other steps report a fixed message.
// ParentIgnored shows that the parent is checked after it was set, not taken for granted.
INSTANTIATE_TEST_SUITE_P(Steps, QuitDetachFails,
    testing::Values(FailureCase { "NativeHandle", "easy-mode.native_handle",
                        "Failed to prepare windows for exit: refused" },
        FailureCase { "WindowRect", "desktop.window_rect",
            "Failed to prepare windows for exit: failed to read Easy mode window position" },
        FailureCase { "ParentIgnored", "desktop.set_parent ignored",
            "Failed to prepare windows for exit: Easy mode parent verification failed" },
        FailureCase { "ClearRegion", "desktop.set_window_region",
            "Failed to prepare windows for exit: failed to clear Easy mode rounded region" }),
    palvo::testing::case_name);

} // namespace
