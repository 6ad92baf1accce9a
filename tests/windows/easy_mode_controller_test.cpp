/*
 * Checks the easy-mode controller against a fake shell and a real settings file, comparing what an
 * operation returns, where the window ends up and what the file holds. One table runs a single
 * operation per case; the other runs a sequence of steps to follow the visibility mode through
 * fallbacks and recoveries. Operations are stored as functions over a controller, so a table can
 * name them before the fixture has built one. A controller is built anew for each call, which
 * leaves the app, the window and the file to carry state over. The tests at the end add faults, a
 * broken file and a competing write.
 */
#include "support/case_name.h"
#include "windows/easy_mode_fixture.h"

#include "base/try.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace {

using palvo::Expected;
using palvo::log::Level;
using palvo::settings::EasyModeEdge;
using palvo::settings::EasyModeSettings;
using palvo::settings::EasyModeSettlement;
using palvo::settings::EasyModeSizeState;
using palvo::settings::EasyModeVisibilityMode;
using palvo::shell::Monitor;
using palvo::shell::PhysicalRect;
using palvo::testing::area_key;
using palvo::testing::EasyModeTest;
using palvo::testing::LogRecord;
using palvo::testing::monitor;
using palvo::windows::EasyModeController;
using palvo::windows::EasyModeControllerSnapshot;

constexpr auto Expanded = EasyModeSizeState::Expanded;
constexpr auto Collapsed = EasyModeSizeState::Collapsed;
constexpr auto Attached = EasyModeVisibilityMode::DesktopAttached;
constexpr auto OnTop = EasyModeVisibilityMode::StuckToTop;
constexpr std::optional<EasyModeEdge> none;

// These keys must agree with the rectangles below, since settlements are found by key. Another x,
// size, scale or primary flag gives another key, and the stored settlement would then count as one
// for a missing monitor.
std::string const k0 = area_key(0, true);
std::string const k1 = area_key(1920, false);
// With the 360 x 640 window at scale 1, the far corner is 1920 - 360 = 1560 and 1040 - 640 = 400,
// the limits behind many expected positions.
std::vector<Monitor> const one { monitor("DP-1", 0, 0, 1920, 1040) };
std::vector<Monitor> const two { monitor("DP-1", 0, 0, 1920, 1040), monitor("DP-2", 1920, 0, 1920, 1040) };
std::vector<Monitor> const no_monitors {};
char const* const no_progman = "desktop Progman window not found";

// Positions are logical and count from the work area's own corner, so x 1560 on the monitor at
// 1920 stands for physical 3480 at scale 1.
EasyModeSettlement at(std::string key, std::int32_t x, std::int32_t y, std::optional<EasyModeEdge> edge,
    EasyModeSizeState state = Expanded)
{
    return {
        .clipped_edge = edge, .logical_position = { x, y }, .monitor_key = std::move(key), .size_state = state
    };
}

// Recency and settlements are given apart, so a case can hold a settlement that recency does not
// name, as RestoreAnExpandedOnePlacesItAgain does.
EasyModeSettings settings_of(std::vector<std::string> recency, std::vector<EasyModeSettlement> settlements,
    EasyModeVisibilityMode mode = OnTop)
{
    EasyModeSettings settings { .easy_mode_monitor_recency = std::move(recency),
        .easy_mode_monitor_settlements = {},
        .easy_mode_visibility_mode = mode };
    for (auto& settlement : settlements)
        settings.easy_mode_monitor_settlements.emplace(settlement.monitor_key, settlement);
    return settings;
}

// A snapshot with the configured mode in force and no fallback.
EasyModeControllerSnapshot plain(std::optional<std::string> key, std::optional<EasyModeEdge> edge,
    EasyModeSizeState state = Expanded, EasyModeVisibilityMode mode = OnTop)
{
    // By position: key, edge, configured mode, effective mode, fallback flag, last error, size
    // state.
    return { key, edge, mode, mode, false, std::nullopt, state };
}

// A snapshot after the desktop attachment fell back to stuck-to-top.
EasyModeControllerSnapshot fell_back(std::optional<std::string> key, std::optional<EasyModeEdge> edge)
{
    // Attached stays the configured mode while OnTop is in effect, so the user's choice survives a
    // failed attachment.
    return { key, edge, Attached, OnTop, true, no_progman, Expanded };
}

using Operation = std::function<Expected<EasyModeControllerSnapshot>(EasyModeController&)>;
using Reply = std::variant<std::string, EasyModeControllerSnapshot>;

// Applies the configured mode as well as placing the window, so without a desktop to attach to it
// reports the fallback even when there is no monitor.
Operation show = [](EasyModeController& c) { return c.show(); };
// Reads without side effects: with a settlement only for the missing k1 it reports k0 and no edge,
// yet leaves the window and the file alone.
Operation snapshot = [](EasyModeController& c) { return c.snapshot(); };
// Needs a clipped edge. A window at x 100 on the top edge becomes a 72 x 8 tab at 100 + (360 - 72)
// / 2 = 244. Collapsing that tab again must give 244, not 388, so that repeating it does not walk
// the tab sideways.
Operation collapse = [](EasyModeController& c) { return c.collapse(); };
// Turns a tab back into the window: the right-hand tab at x 1912 returns to 1920 - 360 = 1560. An
// expanded settlement is clamped and placed again, so x 9000 also becomes 1560.
Operation restore = [](EasyModeController& c) { return c.restore(); };
// Places the window without applying the mode, which is why a refresh with no file reports
// Attached and no fallback. With k1 gone, its x 1700 on the right edge becomes 1560 on k0, saved
// beside k1's entry and put first in recency.
Operation refresh = [](EasyModeController& c) { return c.refresh_placement(); };

// The point is the window's physical top left corner and also picks the monitor, so (100, -50)
// lies on none and is refused. An x of 10 is within the snap range of 32 and docks left at 0; 3500
// is 1580 on the second monitor, past its limit, and docks right at 1560.
Operation settle(std::int32_t x, std::int32_t y)
{
    return [=](EasyModeController& c) { return c.settle({ x, y }); };
}

// The window's corner is the cursor minus the offset, but the cursor picks the monitor. Cursor
// (100, 10) with offset (100, 60) puts the corner at (0, -50), above the monitor, and it still
// settles at (0, 0).
Operation settle_for_drag(std::int32_t cx, std::int32_t cy, std::int32_t ox, std::int32_t oy)
{
    return [=](EasyModeController& c) { return c.settle_for_drag({ cx, cy }, { ox, oy }); };
}

// Takes the same cursor and offset as settle_for_drag and shows the snapped place without saving
// it: cursor (20, 300) with no offset puts the window at x 0 on the left edge.
Operation move_for_drag(std::int32_t cx, std::int32_t cy, std::int32_t ox, std::int32_t oy)
{
    return [=](EasyModeController& c) { return c.move_for_drag({ cx, cy }, { ox, oy }); };
}

// Stores the mode along with the place. Without a remembered settlement the window's present
// position is snapped and kept, so (0, 0) becomes a left settlement; without monitors just the
// mode is written.
Operation set_mode(EasyModeVisibilityMode mode)
{
    return [=](EasyModeController& c) { return c.set_visibility_mode(mode); };
}

// The values are given by position after the name, so a new field belongs at the end, or the
// existing cases shift.
struct ControllerCase : palvo::testing::NamedCase<ControllerCase> {
    std::vector<Monitor> monitors;
    // With no file the configured mode is DesktopAttached, as the cases that pass none expect.
    std::optional<EasyModeSettings> before; // none: no file
    Operation operation;
    // A string is the exact message of an expected error; a snapshot means success.
    Reply reply;
    std::optional<PhysicalRect> bounds; // none: where the window was made
    std::optional<EasyModeSettings> after; // none: the file's bytes unchanged
};

// EasyModeTest is a plain fixture, so the parameter comes in through WithParamInterface. Each case
// gets its own fixture, and with it a fresh folder and shell.
class Controller : public EasyModeTest, public testing::WithParamInterface<ControllerCase> { };

TEST_P(Controller, PlacesRemembersAndReports)
{
    auto const& c = GetParam();
    app().set_monitors(c.monitors);
    if (c.before)
        store(*c.before);
    // Asking for the bounds builds the window, so this must come before the operation to give the
    // place the window had beforehand.
    auto made = easy_bounds();
    // Read after the store above. It is none when no file exists, so the comparison at the end
    // also catches an operation that creates one.
    auto bytes_before = file_bytes();

    // The operation takes a non-const reference, which a controller returned by value cannot bind
    // to; the unique_ptr gives an object that lives until the call is done.
    auto result = c.operation(*std::make_unique<EasyModeController>(controller()));

    if (auto const* text = std::get_if<std::string>(&c.reply)) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message, *text);
    } else {
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(*result, std::get<EasyModeControllerSnapshot>(c.reply));
    }
    // Checked after expected errors too: with no bounds in the case, the window must still be
    // where it was made.
    EXPECT_EQ(easy_bounds(), c.bounds.value_or(made));
    // A changed file is compared by its loaded settings, so its layout does not matter; an
    // unchanged one is compared byte by byte.
    if (c.after)
        EXPECT_EQ(stored(), *c.after);
    else
        EXPECT_EQ(file_bytes(), bytes_before);
}

// In SettleForDragAtTheI32Limits the offset's lowest x drives the corner past the right end and
// its highest y far above the top; both sides then weigh zero, and top beats right in the tie, at
// (1560, 0). RememberedMonitorIsReclamped places k0 alone: k1's entry at 5000 stays in the file as
// it was, so refreshing one monitor must not rewrite another's settlement.
INSTANTIATE_TEST_SUITE_P(EasyMode, Controller,
    testing::Values(
        ControllerCase { "FirstShowAtTheWorkAreaCorner", one, std::nullopt, show, fell_back(k0, none),
            PhysicalRect { { 0, 0 }, { 360, 640 } }, settings_of({ k0 }, { at(k0, 0, 0, none) }, Attached) },
        ControllerCase { "ShowWithoutMonitorsSavesNothing", no_monitors, std::nullopt, show,
            fell_back(std::nullopt, none), std::nullopt, std::nullopt },
        ControllerCase { "RefreshWithoutMonitors", no_monitors, std::nullopt, refresh,
            plain(std::nullopt, none, Expanded, Attached), std::nullopt, std::nullopt },
        ControllerCase { "CollapseWithoutMonitors", no_monitors, std::nullopt, collapse,
            "Easy mode has no remembered monitor settlement", std::nullopt, std::nullopt },
        ControllerCase { "RestoreWithoutMonitors", no_monitors, std::nullopt, restore,
            "Easy mode has no remembered monitor settlement", std::nullopt, std::nullopt },
        ControllerCase { "MoveWithoutMonitors", no_monitors, std::nullopt, move_for_drag(5, 5, 0, 0),
            "Easy mode drag requires an active monitor", std::nullopt, std::nullopt },
        ControllerCase { "SettleWithoutMonitors", no_monitors, std::nullopt, settle(5, 5),
            "Easy mode settlement requires an active monitor", std::nullopt, std::nullopt },
        ControllerCase { "GoneMonitorFallsBackOntoThePrimary", one,
            settings_of({ k1 }, { at(k1, 1700, 300, EasyModeEdge::Right) }), refresh,
            plain(k0, EasyModeEdge::Right), PhysicalRect { { 1560, 300 }, { 360, 640 } },
            settings_of({ k0, k1 },
                { at(k1, 1700, 300, EasyModeEdge::Right), at(k0, 1560, 300, EasyModeEdge::Right) }) },
        ControllerCase { "RememberedMonitorIsReclamped", two,
            settings_of(
                { k0 }, { at(k0, 10, 20, none), at(k1, 5000, 5000, EasyModeEdge::Bottom, Collapsed) }),
            refresh, plain(k0, none), PhysicalRect { { 10, 20 }, { 360, 640 } },
            settings_of(
                { k0 }, { at(k0, 10, 20, none), at(k1, 5000, 5000, EasyModeEdge::Bottom, Collapsed) }) },
        ControllerCase { "SnapshotNeverMovesOrSaves", one,
            settings_of({ k1 }, { at(k1, 5, 5, none) }, Attached), snapshot,
            plain(k0, none, Expanded, Attached), std::nullopt, std::nullopt },
        ControllerCase { "SettleSnapsLeftAndRemembers", two, settings_of({ k1 }, { at(k1, 0, 0, none) }),
            settle(10, 100), plain(k0, EasyModeEdge::Left), PhysicalRect { { 0, 100 }, { 360, 640 } },
            settings_of({ k0, k1 }, { at(k1, 0, 0, none), at(k0, 0, 100, EasyModeEdge::Left) }) },
        ControllerCase { "SettleOnTheSecondMonitor", two, settings_of({ k0 }, { at(k0, 0, 0, none) }),
            settle(1920 + 1580, 100), plain(k1, EasyModeEdge::Right),
            PhysicalRect { { 1920 + 1560, 100 }, { 360, 640 } },
            settings_of({ k1, k0 }, { at(k0, 0, 0, none), at(k1, 1560, 100, EasyModeEdge::Right) }) },
        ControllerCase { "SettleAboveEveryMonitor", one, std::nullopt, settle(100, -50),
            "Easy mode settlement requires an active monitor", std::nullopt, std::nullopt },
        ControllerCase { "SettleForDragPinsIntoTheCursorsMonitor", one, std::nullopt,
            settle_for_drag(100, 10, 100, 60), plain(k0, EasyModeEdge::Left, Expanded, Attached),
            PhysicalRect { { 0, 0 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 0, 0, EasyModeEdge::Left) }, Attached) },
        ControllerCase { "SettleForDragAtTheI32Limits", one, std::nullopt,
            settle_for_drag(100, 10, -2147483647 - 1, 2147483647),
            plain(k0, EasyModeEdge::Top, Expanded, Attached), PhysicalRect { { 1560, 0 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 1560, 0, EasyModeEdge::Top) }, Attached) },
        ControllerCase { "MoveForDragShowsTheEdgeAndSavesNothing", one, std::nullopt,
            move_for_drag(20, 300, 0, 0), plain(k0, EasyModeEdge::Left, Expanded, Attached),
            PhysicalRect { { 0, 300 }, { 360, 640 } }, std::nullopt },
        ControllerCase { "CollapseATopSettlement", one,
            settings_of({ k0 }, { at(k0, 100, 0, EasyModeEdge::Top) }), collapse,
            plain(k0, EasyModeEdge::Top, Collapsed), PhysicalRect { { 244, 0 }, { 72, 8 } },
            settings_of({ k0 }, { at(k0, 244, 0, EasyModeEdge::Top, Collapsed) }) },
        ControllerCase { "CollapseATabAgainGivesTheSameTab", one,
            settings_of({ k0 }, { at(k0, 244, 0, EasyModeEdge::Top, Collapsed) }), collapse,
            plain(k0, EasyModeEdge::Top, Collapsed), PhysicalRect { { 244, 0 }, { 72, 8 } },
            settings_of({ k0 }, { at(k0, 244, 0, EasyModeEdge::Top, Collapsed) }) },
        ControllerCase { "RestoreATab", one,
            settings_of({ k0 }, { at(k0, 1912, 200, EasyModeEdge::Right, Collapsed) }), restore,
            plain(k0, EasyModeEdge::Right), PhysicalRect { { 1560, 200 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 1560, 200, EasyModeEdge::Right) }) },
        ControllerCase { "RestoreAnExpandedOnePlacesItAgain", one, settings_of({}, { at(k0, 9000, 7, none) }),
            restore, plain(k0, none), PhysicalRect { { 1560, 7 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 1560, 7, none) }) },
        ControllerCase { "CollapseWithoutAnEdge", one, settings_of({ k0 }, { at(k0, 5, 5, none) }), collapse,
            "Easy mode collapse requires a clipped expanded settlement", std::nullopt, std::nullopt },
        ControllerCase { "CollapseACollapsedOneWithoutAnEdge", one,
            settings_of({ k0 }, { at(k0, 5, 5, none, Collapsed) }), collapse,
            "Easy mode collapsed settlement could not be restored", std::nullopt, std::nullopt },
        ControllerCase { "RestoreACollapsedOneWithoutAnEdge", one,
            settings_of({ k0 }, { at(k0, 5, 5, none, Collapsed) }), restore,
            "Easy mode collapsed settlement could not be restored", std::nullopt, std::nullopt },
        ControllerCase { "StickToTopKeepsTheRememberedPlace", one,
            settings_of({ k0 }, { at(k0, 50, 60, none) }, Attached), set_mode(OnTop), plain(k0, none),
            PhysicalRect { { 50, 60 }, { 360, 640 } }, settings_of({ k0 }, { at(k0, 50, 60, none) }, OnTop) },
        ControllerCase { "DesktopAttachedFallsBackAndStoresTheMode", one,
            settings_of({ k0 }, { at(k0, 50, 60, none) }), set_mode(Attached), fell_back(k0, none),
            PhysicalRect { { 50, 60 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 50, 60, none) }, Attached) },
        ControllerCase { "SetModeSnapsTheWindowWhereItIs", one, std::nullopt, set_mode(OnTop),
            plain(k0, EasyModeEdge::Left), PhysicalRect { { 0, 0 }, { 360, 640 } },
            settings_of({ k0 }, { at(k0, 0, 0, EasyModeEdge::Left) }, OnTop) },
        ControllerCase { "SetModeWithoutMonitorsStoresOnlyTheMode", no_monitors, std::nullopt,
            set_mode(OnTop), plain(std::nullopt, none), std::nullopt, settings_of({}, {}, OnTop) }),
    palvo::testing::case_name);

// The mode in force as a snapshot reports it: configured, effective, fallback, error.
struct InForce {
    EasyModeVisibilityMode configured;
    EasyModeVisibilityMode effective;
    bool fallback;
    // The cause of a fallback; it goes back to none once a later application of a mode succeeds.
    std::optional<std::string> last_error;
    // Compares the error text too, so a fallback with another cause fails the step.
    bool operator==(InForce const&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed step prints readable modes in
// place of raw bytes.
void PrintTo(InForce const& in_force, std::ostream* out)
{
    *out << (in_force.configured == Attached ? "attached" : "on top") << " / "
         << (in_force.effective == Attached ? "attached" : "on top")
         << (in_force.fallback ? " fell back" : "") << " / " << in_force.last_error.value_or("no error");
}

// Also expected before anything was applied: with no attempt made yet, the configured mode is
// reported as the one in force.
InForce const attached { Attached, Attached, false, std::nullopt };
InForce const on_top { OnTop, OnTop, false, std::nullopt };
InForce const fallen_back { Attached, OnTop, true, no_progman };

// The recovery's step: the mode applied again over the current snapshot.
Operation reapply = [](EasyModeController& c) -> Expected<EasyModeControllerSnapshot> {
    // TRY hands an error straight back to the caller, so the mode is applied only over a snapshot
    // that could be read.
    auto current = TRY(c.snapshot());
    // Puts the new outcome into current, which is why the same object is returned as the result.
    TRY(c.reapply_visibility_mode(current));
    return current;
};

// What changes on the desktop before a step.
enum class DesktopChange { None, Appears, GoesAway };

struct InForceStep {
    std::string what;
    Operation operation;
    InForce expected;
    // Takes effect before the operation runs; a step that leaves it out changes nothing on the
    // desktop.
    DesktopChange change { DesktopChange::None };
};

// The steps are one history, not separate trials: a later expectation depends on what the earlier
// steps did.
struct InForceCase : palvo::testing::NamedCase<InForceCase> {
    EasyModeVisibilityMode stored;
    bool desktop_at_start;
    std::vector<InForceStep> steps;
};

class ModeInForce : public EasyModeTest, public testing::WithParamInterface<InForceCase> {
protected:
    // The inner call runs first and gives the Progman window under which SHELLDLL_DefView is
    // placed, the pair Windows itself uses for the desktop icons.
    void add_desktop() { desktop().add_window("SHELLDLL_DefView", desktop().add_window("Progman")); }
};

// Each step runs on a controller built anew, as each command builds one; the snapshot
// reports the outcome of the last application of the mode, whichever operation it is.
TEST_P(ModeInForce, EverySnapshotReportsTheLastApplication)
{
    auto const& c = GetParam();
    app().set_monitors(one);
    // The top edge matters: collapse refuses an expanded settlement without a clipped edge, and
    // the cases collapse before another step has docked the window.
    store(settings_of({ k0 }, { at(k0, 100, 0, EasyModeEdge::Top) }, c.stored));
    if (c.desktop_at_start)
        add_desktop();

    // App, window and file carry over from step to step while the controller does not, so an
    // outcome kept inside a controller would be lost by the next step.
    for (auto const& step : c.steps) {
        SCOPED_TRACE(step.what);
        if (step.change == DesktopChange::Appears)
            add_desktop();
        // The lookup is made to fail; the window itself is not removed. The step still expects
        // no_progman, so the injected text must not be the one reported.
        if (step.change == DesktopChange::GoesAway)
            app().fail("desktop.find_window", "no desktop window");
        auto result = step.operation(*std::make_unique<EasyModeController>(controller()));
        // Stops the whole case, as the later steps rest on this one.
        ASSERT_TRUE(result) << result.error().message;
        // Placement and size are left out, since the steps move and collapse the window as they
        // go.
        EXPECT_EQ((InForce { result->configured_visibility_mode, result->effective_visibility_mode,
                      result->is_desktop_attachment_fallback, result->last_error }),
            step.expected);
    }
    // The configured mode stays as the user chose it.
    EXPECT_EQ(stored().easy_mode_visibility_mode, c.steps.back().expected.configured);
}

// In FallbackAtStart the first snapshot says attached although there is no desktop, because
// nothing has been applied; show discovers the fallback, and the steps after it must keep
// reporting it. TheNextApplicationReplacesIt goes the full round: fallen back, on top by choice,
// which clears the error, fallen back again, then attached once the desktop appears and the mode
// is applied anew.
INSTANTIATE_TEST_SUITE_P(EasyMode, ModeInForce,
    testing::Values(
        InForceCase { "FallbackAtStart", Attached, false,
            { { "snapshot before any application", snapshot, attached }, { "show", show, fallen_back },
                { "snapshot", snapshot, fallen_back }, { "collapse", collapse, fallen_back },
                { "restore", restore, fallen_back }, { "settle", settle(10, 100), fallen_back },
                { "move for drag", move_for_drag(900, 500, 10, 10), fallen_back },
                { "settle for drag", settle_for_drag(30, 500, 10, 10), fallen_back },
                { "refresh", refresh, fallen_back }, { "snapshot at the end", snapshot, fallen_back } } },
        InForceCase { "FallbackFromThePin", OnTop, false,
            { { "show", show, on_top }, { "collapse on top", collapse, on_top },
                { "the pin asks for the desktop", set_mode(Attached), fallen_back },
                { "collapse", collapse, fallen_back }, { "snapshot", snapshot, fallen_back },
                { "restore", restore, fallen_back },
                { "move for drag", move_for_drag(20, 300, 0, 0), fallen_back },
                { "settle for drag", settle_for_drag(20, 300, 0, 0), fallen_back },
                { "settle", settle(1900, 300), fallen_back } } },
        InForceCase { "TheNextApplicationReplacesIt", Attached, false,
            { { "show", show, fallen_back }, { "the pin asks for the top", set_mode(OnTop), on_top },
                { "collapse on top", collapse, on_top },
                { "the pin asks for the desktop", set_mode(Attached), fallen_back },
                { "the recovery with a desktop", reapply, attached, DesktopChange::Appears },
                { "collapse attached", collapse, attached }, { "snapshot attached", snapshot, attached } } },
        InForceCase { "TheDesktopGoingAwayIsAFallbackUntilTheNextApplication", Attached, true,
            { { "show", show, attached }, { "collapse attached", collapse, attached },
                { "the recovery without the desktop", reapply, fallen_back, DesktopChange::GoesAway },
                { "restore", restore, fallen_back }, { "snapshot", snapshot, fallen_back } } }),
    palvo::testing::case_name);

using EasyMode = EasyModeTest;

// At 1.5 the 360 x 640 window takes 540 x 960 physical pixels, while the work area's corner at
// -1920 is already physical and is not scaled.
TEST_F(EasyMode, AFractionalScaleSizesTheWindowInPhysicalPixels)
{
    // The key is built from the work area, the scale and the primary flag, so the monitor needs no
    // name. The scale appears in thousandths, 1500 for 1.5.
    app().set_monitors({ monitor(std::nullopt, -1920, 0, 2880, 1560, 1.5) });

    auto shown = controller().refresh_placement();

    ASSERT_TRUE(shown) << shown.error().message;
    EXPECT_EQ(shown->active_monitor_key, "monitor-work-area-x-1920-y0-size-2880x1560-scale-1500-primary-1");
    EXPECT_EQ(easy_bounds(), (PhysicalRect { { -1920, 0 }, { 540, 960 } }));
}

TEST_F(EasyMode, ShowFallsBackToStuckToTopWithTheWarning)
{
    auto shown = controller().show();

    ASSERT_TRUE(shown) << shown.error().message;
    EXPECT_TRUE(easy().record().always_on_top);
    // The full list is compared, so a second warning or a logged error would fail the test too.
    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows",
            "Failed to attach Easy mode to desktop; falling back to stuck-to-top: desktop Progman window not "
            "found" } }));
}

// The switch goes in the order mode, move, save. A refused move therefore ends with the window
// already on top while the file still says DesktopAttached.
TEST_F(EasyMode, AFailedMoveAfterTheAttachmentLeavesTheFileAsItWas)
{
    store(settings_of({ k0 }, { at(k0, 50, 60, none) }, Attached));
    auto bytes = file_bytes();
    app().fail("desktop.set_window_position 0x14", "refused");

    auto changed = controller().set_visibility_mode(OnTop);

    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error().message, "failed to restore Easy mode window bounds");
    EXPECT_TRUE(easy().record().always_on_top); // the attachment stays made
    EXPECT_EQ(file_bytes(), bytes);
}

TEST_F(EasyMode, AMalformedFileFailsEveryOperationAndStaysAsItIs)
{
    // The open bracket is never closed, so the file is not valid YAML.
    palvo::testing::write_file(dir / "settings.yaml", "locale: [\n");

    auto shown = controller().show();

    ASSERT_FALSE(shown);
    EXPECT_TRUE(shown.error().message.starts_with("failed to parse ")) << shown.error().message;
    // Rules out that a failed load is answered by saving defaults, which would wipe out the user's
    // file.
    EXPECT_EQ(file_bytes(), "locale: [\n");
}

// Settling must write its own fields into the file's present content. If it saved the whole
// document it had loaded, the order written meanwhile by the handler would be lost.
TEST_F(EasyMode, AProjectOrderWrittenBetweenLoadAndSaveSurvives)
{
    // The window's move comes between the controller's load and its save.
    easy().add_event_handler([&](palvo::shell::WindowEvent const& event) {
        if (event.kind != palvo::shell::WindowEventKind::Moved)
            return;
        palvo::settings::SettingsUpdate update;
        update.project_order = std::vector<std::int64_t> { 3, 1 };
        ASSERT_TRUE(service->update(update));
    });

    // The corner (10, 100) snaps to (0, 100), and that move fires the handler.
    ASSERT_TRUE(controller().settle({ 10, 100 }));

    auto settings = service->load();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->project_order, (std::vector<std::int64_t> { 3, 1 }));
    // Both writes must be there. No monitors are set in this test, so k0 also relies on the fake
    // shell's starting monitor matching that key.
    EXPECT_EQ(settings->easy_mode_monitor_recency, std::vector<std::string> { k0 });
}

// The offset is the cursor minus the window's corner, the value the drag operations later subtract
// from the cursor; with the wrong sign the window would jump when a drag starts.
TEST_F(EasyMode, BeginDragGivesThePointerOffsetOrTheReadError)
{
    ASSERT_TRUE(easy().set_outer_position({ 100, 200 }));

    // 130 - 100 gives 30 and 190 - 200 gives -10: a cursor above the corner is passed on as a
    // negative offset, not refused.
    auto offset = controller().begin_drag({ 130, 190 });
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, (palvo::settings::EasyModePhysicalPoint { 30, -10 }));

    // The x still fits, 2147483647 - 100 = 2147483547, but the lowest y minus 200 does not and
    // must stop at the lowest value instead of wrapping round.
    auto limit = controller().begin_drag({ 2147483647, -2147483647 - 1 });
    ASSERT_TRUE(limit);
    EXPECT_EQ(
        *limit, (palvo::settings::EasyModePhysicalPoint { 2147483547, -2147483647 - 1 })); // y saturated

    // Set after the two successful reads, because from here on reading the rectangle fails.
    app().fail("desktop.window_rect", "gone");
    auto failed = controller().begin_drag({ 0, 0 });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "failed to read Easy mode window position");
}

} // namespace
