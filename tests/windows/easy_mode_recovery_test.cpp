/*
 * Runs the easy-mode recovery against a fake shell and judges it by the traces it leaves: window
 * regions, emitted events, stored settings and logged warnings. Each test calls start() first,
 * which sets up monitors, desktop and settings, brings up the window and then takes a baseline, so
 * region and event checks count only what happened afterwards. Failures are injected by passing an
 * operation's name to app().fail() after start(), so that they hit the recovery and not the setup.
 * The recovery is reached by direct calls or by simulated window events.
 */
#include "support/case_name.h"
#include "windows/easy_mode_fixture.h"
#include "windows/easy_mode_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using palvo::log::Level;
using palvo::settings::EasyModeSettings;
using palvo::settings::EasyModeVisibilityMode;
using palvo::shell::fake::FakeApp;
using palvo::testing::EasyModeTest;
using palvo::testing::LogRecord;
using palvo::testing::monitor;
using palvo::windows::apply_easy_mode_placement;

constexpr auto Attached = EasyModeVisibilityMode::DesktopAttached;
constexpr auto OnTop = EasyModeVisibilityMode::StuckToTop;
constexpr std::string_view snapshot_event = "palvo/easy-mode/controller-snapshot";

// The easy-mode window on a desktop with Progman and its icon view, in the mode given.
class Recovery : public EasyModeTest {
protected:
    // Monitors, desktop windows and settings are put in place before easy() is called, because the
    // window comes up under whatever is there at that moment. The baselines come last: taken any
    // earlier, they would count the setup's own regions and events.
    void start(EasyModeVisibilityMode mode, bool with_desktop = true, double scale = 1.0)
    {
        app().set_monitors({ monitor("DP-1", 0, 0, 1920, 1040, scale) });
        // Leaving Progman out gives the attachment nothing to attach to, which is how a case
        // forces the fallback to stuck-to-top.
        if (with_desktop)
            desktop().add_window("SHELLDLL_DefView", desktop().add_window("Progman"));
        // The recency list starts empty, so a single entry found later must have been saved by the
        // recovery.
        store(EasyModeSettings { .easy_mode_monitor_recency = {},
            .easy_mode_monitor_settlements = {},
            .easy_mode_visibility_mode = mode });
        easy();
        app().clear_emitted();
        regions_before = desktop().regions().size();
    }

    // The ellipse widths of the regions made since start(), in order.
    std::vector<std::int32_t> new_regions()
    {
        std::vector<std::int32_t> out;
        // Skips the older regions by position, not by id, so it relies on regions() iterating in
        // creation order and keeping old entries. With a baseline of 2 and 4 regions now, those at
        // index 2 and 3 are returned.
        std::size_t index = 0;
        for (auto const& [id, region] : desktop().regions())
            if (index++ >= regions_before)
                out.push_back(region.ellipse_width);
        return out;
    }

    std::vector<std::string> emitted_names()
    {
        std::vector<std::string> out;
        for (auto const& event : app().emitted())
            out.push_back(event.event);
        return out;
    }

    std::size_t regions_before { 0 };
};

// One recovery: start() with mode, with_desktop and window_scale, then arrange, then the call with
// scale. An empty regions list means that no region may be made at all.
struct RegionCase : palvo::testing::NamedCase<RegionCase> {
    EasyModeVisibilityMode mode;
    std::optional<double> scale; // the event's, none for a display change
    // Runs after start(), so a failure set here cannot disturb the window's creation.
    std::function<void(FakeApp&)> arrange;
    // Attaching rounds the window at its own scale first; the recovery's region follows.
    std::vector<std::int32_t> regions;
    bool with_desktop { true };
    double window_scale { 1.0 };
};

class RecoveryRegion : public Recovery, public testing::WithParamInterface<RegionCase> { };

// The snapshot event is expected exactly once in every case, including those where a query fails
// or no region is made.
TEST_P(RecoveryRegion, FollowsTheModeAndTheScale)
{
    auto const& c = GetParam();
    start(c.mode, c.with_desktop, c.window_scale);
    // Calling an empty std::function throws, so the cases without an arrangement have to be
    // skipped here.
    if (c.arrange)
        c.arrange(app());

    auto applied = apply_easy_mode_placement(app(), c.scale);

    ASSERT_TRUE(applied) << applied.error().message;
    EXPECT_EQ(new_regions(), c.regions);
    EXPECT_EQ(emitted_names(), std::vector<std::string> { std::string(snapshot_event) });
}

auto const no_arrangement = std::function<void(FakeApp&)> {};

// A width is twice the radius, and the radius is 22 times the scale: 1.0 gives 44, 1.5 gives 66
// and 2.0 gives 88. In the first case the attachment cannot read the window's scale and falls back
// to 44, then the event's 1.5 gives 66.
INSTANTIATE_TEST_SUITE_P(Recovery, RecoveryRegion,
    testing::Values(
        // The event's 1.5 gives radius 33 even when the window's own scale cannot be read.
        RegionCase { "TheEventsScaleWithoutAQuery", Attached, 1.5,
            [](FakeApp& app) { app.fail("easy-mode.scale_factor", "no scale"); }, { 44, 66 } },
        RegionCase {
            "TheWindowsScaleWithoutAnEvent", Attached, std::nullopt, no_arrangement, { 88, 88 }, true, 2.0 },
        RegionCase { "AFailedScaleQueryGives22", Attached, std::nullopt,
            [](FakeApp& app) { app.fail("easy-mode.scale_factor", "no scale"); }, { 44, 44 } },
        RegionCase { "AFailedOnTopQueryCountsAsNotOnTop", Attached, std::nullopt,
            [](FakeApp& app) { app.fail("easy-mode.is_always_on_top", "no answer"); }, { 44, 44 } },
        RegionCase { "NoneWhenStuckToTop", OnTop, 1.5, no_arrangement, {} },
        RegionCase { "NoneAfterAFallbackToStuckToTop", Attached, 1.5, no_arrangement, {}, false },
        RegionCase { "NoneWithTheSkipSwitch", Attached, 1.5,
            [](FakeApp& app) { app.set_environment("PALVO_SKIP_EASY_MODE_ATTACH", "yes"); }, {} }),
    palvo::testing::case_name);

TEST_F(Recovery, WithoutMonitorsStillAppliesTheModeAndAnnouncesNoMonitor)
{
    start(OnTop);
    app().set_monitors({});
    // start() already ran in stuck-to-top mode, so the journal is emptied to make sure the entry
    // found below comes from the recovery.
    app().clear_journal();

    ASSERT_TRUE(apply_easy_mode_placement(app(), std::nullopt));

    auto journal = app().journal();
    EXPECT_NE(std::ranges::find(journal, "easy-mode.set_always_on_top true"), journal.end());
    ASSERT_EQ(app().emitted().size(), 1u);
    EXPECT_NE(app().emitted().front().payload_json.find("\"activeMonitorKey\":null"), std::string::npos)
        << app().emitted().front().payload_json;
}

TEST_F(Recovery, BringsTheWindowBackOntoAMonitorAndSavesWithoutASettingsEvent)
{
    start(OnTop);
    // The only monitor now spans x 1920 to 3200, so a window left on the old one would fail the
    // bounds checks below.
    app().set_monitors({ monitor("DP-2", 1920, 0, 1280, 1024) });

    ASSERT_TRUE(apply_easy_mode_placement(app(), std::nullopt));

    auto bounds = easy_bounds();
    EXPECT_GE(bounds.position.x, 1920);
    EXPECT_LE(bounds.position.x + static_cast<std::int32_t>(bounds.size.width), 1920 + 1280);
    auto saved = stored();
    EXPECT_EQ(saved.easy_mode_monitor_recency.size(), 1u);
    // The exact list matters: a settings event sent along with the save would show up here as a
    // second name.
    EXPECT_EQ(emitted_names(), std::vector<std::string> { std::string(snapshot_event) });
}

// The event's scale of 1.5 would add a region of width 66. Its absence shows that the announcement
// comes before that region and that its failure ends the recovery.
TEST_F(Recovery, AFailedAnnouncementIsTheErrorAndSkipsTheRegion)
{
    start(Attached);
    app().fail("emit palvo/easy-mode/controller-snapshot", "no pages");

    auto applied = apply_easy_mode_placement(app(), 1.5);

    ASSERT_FALSE(applied);
    EXPECT_EQ(applied.error().message, "no pages");
    EXPECT_EQ(new_regions(), std::vector<std::int32_t> { 44 }); // the attachment's only
}

TEST_F(Recovery, AFailedRecoveryAfterALayoutChangeIsOnlyLogged)
{
    start(OnTop);
    app().fail("emit palvo/easy-mode/controller-snapshot", "no pages");

    palvo::windows::recover_after_monitor_layout_change(app());

    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> { { Level::Warn, "palvo_lib::windows",
            "Failed to recover Easy mode after monitor layout change: no pages" } }));
}

TEST_F(Recovery, AScaleChangeOfTheWindowRecoversAtTheNewScale)
{
    start(Attached);

    // The attachment's region is 66 as well, not 44, because the window already reports the new
    // scale when the recovery runs.
    easy().simulate_scale_factor(1.5);

    EXPECT_EQ(new_regions(), (std::vector<std::int32_t> { 66, 66 }));
    EXPECT_EQ(emitted_names(), std::vector<std::string> { std::string(snapshot_event) });
}

TEST_F(Recovery, AFailedScaleRecoveryIsOnlyLoggedAndOtherEventsAreIgnored)
{
    start(Attached);
    // The failure stays armed through all the events below. A move, resize or focus that started a
    // recovery would therefore log a warning, and the scale change at the end proves that the
    // failure was in force.
    app().fail("emit palvo/easy-mode/controller-snapshot", "no pages");

    easy().simulate_move({ 40, 40 });
    easy().simulate_resize({ 300, 300 });
    easy().simulate_focus(true);
    EXPECT_TRUE(warnings().empty());
    easy().simulate_scale_factor(2.0);

    EXPECT_EQ(warnings(),
        (std::vector<LogRecord> {
            { Level::Warn, "palvo_lib::windows", "Failed to recover Easy mode geometry: no pages" } }));
}

} // namespace
