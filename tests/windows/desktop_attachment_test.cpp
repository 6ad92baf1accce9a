/*
 * Exercises the placement of the Easy mode window, either as a child of the desktop or kept on
 * top, against a fake desktop that records windows, regions and calls. Attachment fetches the
 * window's handle and offers helpers to lay out a desktop, apply a mode and filter the journal.
 * Failures are injected by call name, so the tests can follow the fallback from desktop to top and
 * the joining of error texts. Other tests cover the arithmetic of radius, region and bounds, and
 * the last two pin the full order of calls for each mode.
 */
#include "support/case_name.h"
#include "windows/desktop_attachment.h"
#include "windows/easy_mode_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using palvo::log::Level;
using palvo::settings::EasyModeVisibilityMode;
using palvo::shell::NativeHandle;
using palvo::shell::fake::RegionRecord;
using palvo::testing::EasyModeTest;
using palvo::testing::LogRecord;
using palvo::windows::AttachmentOutcome;

constexpr auto Attached = EasyModeVisibilityMode::DesktopAttached;
constexpr auto OnTop = EasyModeVisibilityMode::StuckToTop;

class Attachment : public EasyModeTest {
protected:
    Attachment()
    {
        easy();
        handle = easy().handle();
    }

    // Progman, with the icon view under it or under the n-th of `workers` WorkerW windows.
    NativeHandle lay_out_desktop(int workers = 0, std::optional<int> view_under_worker = std::nullopt)
    {
        auto progman = desktop().add_window("Progman");
        // The view goes under Progman only when no workers are asked for. Workers without a chosen
        // one therefore leave a desktop that has no icon view at all.
        if (!view_under_worker && workers == 0)
            desktop().add_window("SHELLDLL_DefView", progman);
        for (int i = 1; i <= workers; ++i) {
            auto worker = desktop().add_window("WorkerW");
            // Workers are numbered from 1, so 3 means the third one created.
            if (view_under_worker == i)
                desktop().add_window("SHELLDLL_DefView", worker);
        }
        // Keeps the layout calls out of the journal that the tests compare. This also drops
        // whatever was journalled before, so set up the desktop before the calls to be checked.
        app().clear_journal();
        return progman;
    }

    palvo::Expected<AttachmentOutcome> apply(EasyModeVisibilityMode mode)
    {
        return palvo::windows::attach_easy_mode_with_fallback(app(), easy(), mode);
    }

    std::vector<std::string> desktop_calls(std::string_view call)
    {
        std::vector<std::string> out;
        // The space after the call name is part of the prefix, so asking for "find_window" does
        // not also collect "find_window_ex" entries.
        for (auto const& entry : app().journal())
            if (entry.starts_with(fmt::format("desktop.{} ", call)))
                out.push_back(entry);
        return out;
    }

    // Key of the Easy mode window in the fake desktop's records, and the number that appears in
    // its journal entries.
    NativeHandle handle { 0 };
};

struct SkipCase : palvo::testing::NamedCase<SkipCase> {
    std::optional<std::string> value;
    bool skips;
};

class SkipSwitch : public Attachment, public testing::WithParamInterface<SkipCase> { };

TEST_P(SkipSwitch, KeepsTheWindowOffTheDesktopOnlyForTheFourWords)
{
    lay_out_desktop();
    // An absent value leaves the variable unset, which is a different case from setting it to an
    // empty text.
    if (GetParam().value)
        app().set_environment("PALVO_SKIP_EASY_MODE_ATTACH", *GetParam().value);

    auto outcome = apply(Attached);

    ASSERT_TRUE(outcome) << outcome.error().message;
    // The outcome is the same whether or not the attachment was skipped, so the parent and the log
    // record below are what tell the two apart.
    EXPECT_EQ(*outcome, (AttachmentOutcome { std::nullopt, Attached, false }));
    EXPECT_EQ(palvo::windows::skip_easy_mode_attach(app()), GetParam().skips);
    EXPECT_EQ(desktop().record(handle)->parent != 0, !GetParam().skips);
    auto skipped = LogRecord { Level::Info, "palvo_lib::windows",
        "Skipping Easy mode attachment because PALVO_SKIP_EASY_MODE_ATTACH is enabled" };
    // The direct query above has already run by now, so a count of 1 also shows that asking about
    // the switch does not log by itself.
    EXPECT_EQ(std::ranges::count(logs.records(), skipped), GetParam().skips ? 1 : 0);
}

// The accepted words are 1, true, yes and on, without regard to case or to white space around
// them, U+3000 included. In "NotUtf8" the literal is split because "\xff1" would be read as one
// longer hex escape.
INSTANTIATE_TEST_SUITE_P(EasyMode, SkipSwitch,
    testing::Values(SkipCase { "TrueWithBlanks", " TRUE ", true }, SkipCase { "Yes", "Yes", true },
        SkipCase { "On", "on", true }, SkipCase { "One", "1", true },
        SkipCase { "IdeographicSpace", "\u3000yes\n", true }, SkipCase { "Two", "2", false },
        SkipCase { "Y", "y", false }, SkipCase { "Enabled", "enabled", false },
        SkipCase { "Empty", "", false },
        SkipCase { "NotUtf8",
            "\xff"
            "1",
            false },
        SkipCase { "Absent", std::nullopt, false }),
    palvo::testing::case_name);

// What stays untouched is the parent and the region. The always-on-top flag set beforehand is
// still cleared, because the requested mode is not the stuck-to-top one.
TEST_F(Attachment, TheSkipSwitchLeavesTheWindowAsItIs)
{
    app().set_environment("PALVO_SKIP_EASY_MODE_ATTACH", "1");
    ASSERT_TRUE(easy().set_always_on_top(true));
    app().clear_journal();

    ASSERT_TRUE(apply(Attached));

    EXPECT_FALSE(easy().record().always_on_top);
    EXPECT_EQ(desktop_calls("set_parent"), std::vector<std::string> {});
    EXPECT_EQ(desktop_calls("set_window_region"), std::vector<std::string> {});
}

TEST_F(Attachment, WithoutADesktopWindowFallsBackToStuckToTop)
{
    // No desktop was laid out, so the search for Progman fails. The call still succeeds: the
    // outcome carries the reason, the mode really applied and the fallback flag, and the same
    // reason goes into a single warning.
    auto outcome = apply(Attached);

    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(*outcome, (AttachmentOutcome { "desktop Progman window not found", OnTop, true }));
    EXPECT_TRUE(easy().record().always_on_top);
    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows",
            "Failed to attach Easy mode to desktop; falling back to stuck-to-top: desktop Progman window not "
            "found" } }));
}

// Stuck-to-top is itself the fallback, so when it was the mode asked for there is nothing further
// to try and the error is returned as it is, without a warning.
TEST_F(Attachment, AStuckToTopFailureIsTheErrorWithoutFallback)
{
    app().fail("easy-mode.set_always_on_top", "refused");

    auto outcome = apply(OnTop);

    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message, "refused");
    EXPECT_EQ(warnings(), std::vector<LogRecord> {});
}

struct ParentCase : palvo::testing::NamedCase<ParentCase> {
    int workers;
    std::optional<int> view_under_worker; // none: under Progman (or nowhere with workers)
    std::optional<int> parent_worker; // none: Progman
    std::size_t workers_searched;
};

// The parent must be the window that holds the icon view; Progman is taken when no examined worker
// has it.
class ParentChoice : public Attachment, public testing::WithParamInterface<ParentCase> { };

TEST_P(ParentChoice, IsTheWindowThatHoldsTheIconView)
{
    auto progman = lay_out_desktop(GetParam().workers, GetParam().view_under_worker);

    ASSERT_TRUE(palvo::windows::attach_to_desktop(app(), easy()));

    // The workers come right after Progman in the model, one handle each (and the view after its worker).
    auto parent = desktop().record(handle)->parent;
    // A set parent_worker asks for a parent of class WorkerW, and an empty one for exactly the
    // Progman handle.
    if (GetParam().parent_worker)
        EXPECT_EQ(desktop().record(parent)->class_name, "WorkerW");
    else
        EXPECT_EQ(parent, progman);
    auto searches = desktop_calls("find_window_ex");
    // The same call also looks for the icon view, so the entries are narrowed to those that end in
    // the worker class.
    auto worker_searches
        = std::ranges::count_if(searches, [](auto const& e) { return e.ends_with(" WorkerW"); });
    EXPECT_EQ(static_cast<std::size_t>(worker_searches), GetParam().workers_searched);
    EXPECT_EQ(desktop().record(handle)->style, palvo::shell::window_style_child);
}

// With the view under the third of five workers, the search stops after 3 lookups. With three
// workers and no view there are 4, the last one finding no further worker. With seventy the search
// gives up after 64, and in both of these cases the parent is Progman.
INSTANTIATE_TEST_SUITE_P(EasyMode, ParentChoice,
    testing::Values(ParentCase { "ViewUnderProgman", 0, std::nullopt, std::nullopt, 0 },
        ParentCase { "ViewUnderTheThirdWorker", 5, 3, 3, 3 },
        ParentCase { "NoViewAmongThreeWorkers", 3, std::nullopt, std::nullopt, 4 },
        ParentCase { "SeventyWorkersOnly64Examined", 70, std::nullopt, std::nullopt, 64 }),
    palvo::testing::case_name);

TEST_F(Attachment, ASetParentThatDoesNothingFailsTheCheckAndFallsBack)
{
    lay_out_desktop();
    // Makes the fake accept set_parent without changing anything, so only reading the parent back
    // can reveal that the window was not attached.
    app().fail("desktop.set_parent ignored", "");

    auto outcome = apply(Attached);

    ASSERT_TRUE(outcome) << outcome.error().message;
    EXPECT_EQ(*outcome, (AttachmentOutcome { "Easy mode parent verification failed", OnTop, true }));
    EXPECT_EQ(desktop().record(handle)->parent, 0u);
    // The child style is written before set_parent is called, so ending with the popup style shows
    // that the fallback undid it.
    EXPECT_EQ(desktop().record(handle)->style, palvo::shell::window_style_popup);
}

TEST_F(Attachment, WritesTheStyleOnlyWhenItChanges)
{
    lay_out_desktop();
    ASSERT_TRUE(palvo::windows::stick_to_top(app(), easy()));
    EXPECT_EQ(desktop_calls("set_window_style"), std::vector<std::string> {});

    // The style becomes 0x50000000. Sticking to top swaps the child bit 0x40000000 for the popup
    // bit 0x80000000 and must keep the unrelated bit, which gives 0x90000000.
    desktop().set_style(handle, palvo::shell::window_style_child | 0x10000000);
    ASSERT_TRUE(palvo::windows::stick_to_top(app(), easy()));
    EXPECT_EQ(desktop_calls("set_window_style"),
        std::vector<std::string> { fmt::format("desktop.set_window_style {:#x} 0x90000000", handle) });
}

struct RadiusCase : palvo::testing::NamedCase<RadiusCase> {
    double scale;
    std::int32_t radius;
};

class Radius : public testing::TestWithParam<RadiusCase> { };

TEST_P(Radius, IsTheScaleTimes22Rounded)
{
    EXPECT_EQ(palvo::windows::corner_radius(GetParam().scale), GetParam().radius);
}

// 1.25 * 22 is 27.5 and rounds up to 28, while 1.5 * 22 is exactly 33. NaN gives 0, and values
// beyond 32 bits stop at the nearest limit. The lowest one is written as -2147483647 - 1 because
// 2147483648 does not fit an int literal.
INSTANTIATE_TEST_SUITE_P(EasyMode, Radius,
    testing::Values(RadiusCase { "One", 1.0, 22 }, RadiusCase { "OneAndAQuarter", 1.25, 28 },
        RadiusCase { "OneAndAHalf", 1.5, 33 }, RadiusCase { "NaN", std::nan(""), 0 },
        RadiusCase { "Huge", 1e300, 2147483647 }, RadiusCase { "MinusInfinity", -HUGE_VAL, -2147483647 - 1 }),
    palvo::testing::case_name);

TEST_F(Attachment, TheRegionSpansTheClientPlusOneWithTheScalesCorners)
{
    lay_out_desktop();
    easy().simulate_scale_factor(1.25); // the window's own recovery rounds it already
    // Changing the scale has already created regions, so the test counts from here to see that
    // attaching adds exactly one.
    auto before = desktop().regions().size();
    ASSERT_TRUE(palvo::windows::attach_to_desktop(app(), easy()));

    auto const& regions = desktop().regions();
    ASSERT_EQ(regions.size(), before + 1);
    // The client is 360 by 640 and the region reaches one further on both axes. The ellipse takes
    // the full width of a corner, twice the radius: 2 * 28 = 56.
    EXPECT_EQ(regions.rbegin()->second, (RegionRecord { { 0, 0, 361, 641 }, 56, 56, false }));
    EXPECT_EQ(desktop().record(handle)->region, regions.rbegin()->first);

    // When the scale cannot be read, 1.0 is used instead and attaching still succeeds: 2 * 22 =
    // 44.
    app().fail("easy-mode.scale_factor", "no scale");
    ASSERT_TRUE(palvo::windows::attach_to_desktop(app(), easy()));
    EXPECT_EQ(desktop().regions().rbegin()->second.ellipse_width, 44);
}

// A window owns its region only after accepting it. After a refusal the region still belongs to
// the caller, who has to delete it, as the final `true` in the record shows.
TEST_F(Attachment, ARegionTheWindowRefusesIsDeleted)
{
    app().fail("desktop.set_window_region", "refused");

    // Doubling a radius of 1 << 30 gives 2147483648, one more than a 32-bit int holds, so the
    // ellipse size stops at 2147483647.
    auto applied = palvo::windows::set_rounded_region(desktop(), handle, 1 << 30);

    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().message, "failed to apply Easy mode rounded region");
    ASSERT_EQ(desktop().regions().size(), 1u);
    EXPECT_EQ(desktop().regions().begin()->second,
        (RegionRecord { { 0, 0, 361, 641 }, 2147483647, 2147483647, true }));
}

TEST_F(Attachment, BoundsAreAtLeastOnePixelAndWidthIsCheckedFirst)
{
    // A width of 0 and a height of -5 are both raised to 1.
    ASSERT_TRUE(palvo::windows::set_bounds_in_parent(desktop(), handle, 5, 6, 0, -5));
    EXPECT_EQ(easy_bounds(), (palvo::shell::PhysicalRect { { 5, 6 }, { 1, 1 } }));

    // 2147483648 is one above the largest signed 32-bit value. Both sizes are too large here, and
    // the message about the width shows which is checked first.
    auto too_wide = palvo::windows::set_window_bounds(app(), easy(), 0, 0, 2147483648u, 2147483648u);
    ASSERT_FALSE(too_wide);
    EXPECT_EQ(too_wide.error().message, "Easy mode width was outside supported bounds");
    auto too_high = palvo::windows::set_window_bounds(app(), easy(), 0, 0, 10, 4294967295u);
    ASSERT_FALSE(too_high);
    EXPECT_EQ(too_high.error().message, "Easy mode height was outside supported bounds");
}

TEST_F(Attachment, BoundsInAParentAreInItsClientCoordinates)
{
    auto parent = desktop().add_window("Progman", 0, { 100, 50, 2000, 1000 });
    (void)desktop().set_parent(handle, parent); // the record's parent is checked next
    ASSERT_EQ(desktop().record(handle)->parent, parent);
    // The parent's client area starts at 100,50 on the screen, and that origin is subtracted. y
    // becomes 60 - 50 = 10, while x is already the lowest 32-bit value and stays there instead of
    // wrapping round to a large positive one.
    ASSERT_TRUE(palvo::windows::set_bounds_in_parent(desktop(), handle, -2147483647 - 1, 60, 10, 10));

    EXPECT_EQ(desktop_calls("set_window_position").back(),
        fmt::format("desktop.set_window_position {:#x} 0x0 -2147483648,10 10x10 0x14", handle));
}

TEST_F(Attachment, BothStepsFailingJoinTheirTexts)
{
    // Clearing always-on-top is among the first steps of attaching, ahead of the search for
    // Progman, so this failure comes up even though no desktop was laid out.
    app().fail("easy-mode.set_always_on_top", "refused");
    // Position calls that end in 0x55 are the ones that put the window back, as the journals below
    // show; failing them makes the restore after the first error fail as well.
    app().fail("desktop.set_window_position 0x55", "no");

    // Calls the function without fallback, since otherwise the joined text would be replaced by a
    // second attempt.
    auto applied = palvo::windows::attach_easy_mode(app(), easy(), Attached);

    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().message,
        "refused; additionally failed to restore Easy mode position: failed to restore Easy mode window "
        "position");
}

TEST_F(Attachment, DetachingAWindowWithoutParentSucceedsAndClearsTheRegion)
{
    // Gives the window a region first, so that the 0 at the end proves it was cleared and was not
    // merely absent from the start.
    auto region = desktop().create_round_rect_region(0, 0, 5, 5, 2, 2);
    ASSERT_TRUE(desktop().set_window_region(handle, region, true));

    ASSERT_TRUE(palvo::windows::detach_from_desktop(desktop(), handle));
    EXPECT_EQ(desktop().record(handle)->region, 0u);
}

TEST_F(Attachment, StuckToTopAsksInItsOrder)
{
    // A position other than 0,0 makes the restoring calls recognisable in the journal; clearing
    // afterwards removes the entry for this move.
    ASSERT_TRUE(easy().set_outer_position({ 30, 40 }));
    app().clear_journal();

    ASSERT_TRUE(palvo::windows::attach_easy_mode(app(), easy(), OnTop));

    auto h = fmt::format("{:#x}", handle);
    // The position is read before anything changes and written back twice, once after the window
    // is detached and once at the very end. set_parent is sent even though there is no parent, and
    // the parent is read afterwards to verify it. The style is read but not written, because it is
    // already right. Always-on-bottom is cleared before always-on-top is set.
    EXPECT_EQ(app().journal(),
        (std::vector<std::string> {
            "desktop.window_rect " + h,
            "desktop.window_rect " + h,
            "desktop.window_style " + h,
            "desktop.set_parent " + h + " 0x0",
            "desktop.parent " + h,
            "desktop.parent " + h,
            "desktop.set_window_position " + h + " 0x0 30,40 0x0 0x55",
            "desktop.set_window_region " + h + " 0 true",
            "desktop.set_window_position " + h + " 0x0 0,0 0x0 0x73",
            "desktop.show_window " + h + " 4",
            "easy-mode.set_always_on_bottom false",
            "easy-mode.set_always_on_top true",
            "desktop.parent " + h,
            "desktop.set_window_position " + h + " 0x0 30,40 0x0 0x55",
        }));
}

TEST_F(Attachment, DesktopAttachedAsksInItsOrder)
{
    // The layout helper clears the journal itself, so the list below starts with the first call of
    // the attachment.
    auto p = fmt::format("{:#x}", lay_out_desktop());
    auto h = fmt::format("{:#x}", handle);

    ASSERT_TRUE(palvo::windows::attach_easy_mode(app(), easy(), Attached));

    // Both stacking flags are cleared before the desktop is searched. The view is found under
    // Progman, so no worker lookup appears. The child style precedes set_parent, and the parent is
    // read back before the position is touched. Positions pass through client_to_screen because a
    // child is placed in its parent's coordinates. The region follows the client rectangle, with
    // corners of 2 * 22 = 44 at scale 1, and the final restore converts the position again.
    EXPECT_EQ(app().journal(),
        (std::vector<std::string> {
            "desktop.window_rect " + h,
            "easy-mode.set_always_on_top false",
            "easy-mode.set_always_on_bottom false",
            "desktop.find_window Progman",
            "desktop.send_message_timeout " + p + " 0x052c 0 0 2 1000",
            "desktop.find_window_ex " + p + " 0x0 SHELLDLL_DefView",
            "desktop.window_rect " + h,
            "desktop.window_style " + h,
            "desktop.set_window_style " + h + " 0x40000000",
            "desktop.set_parent " + h + " " + p,
            "desktop.parent " + h,
            "desktop.parent " + h,
            "desktop.client_to_screen " + p + " 0,0",
            "desktop.set_window_position " + h + " 0x0 0,0 0x0 0x55",
            "desktop.client_rect " + h,
            "desktop.create_round_rect_region 0,0 361,641 44x44",
            "desktop.set_window_region " + h + " 1 true",
            "desktop.set_window_position " + h + " 0x0 0,0 0x0 0x73",
            "desktop.show_window " + h + " 4",
            "desktop.parent " + h,
            "desktop.client_to_screen " + p + " 0,0",
            "desktop.set_window_position " + h + " 0x0 0,0 0x0 0x55",
        }));
}

} // namespace
