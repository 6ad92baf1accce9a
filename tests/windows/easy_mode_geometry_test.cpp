/*
 * Checks the arithmetic that places the easy-mode window: snapping to an edge, collapsing to a tab
 * and back, clamping into the work area and scaling to pixels. Settlements hold logical positions
 * counted from the work area's corner, while monitors and window bounds are in physical pixels.
 * The functions are called directly with plain values, with no shell or file behind them. The
 * tables put ordinary cases next to extremes such as 32-bit limits, monitors smaller than the
 * window and unusable scales.
 */
#include "support/case_name.h"
#include "windows/easy_mode_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using palvo::settings::EasyModeEdge;
using palvo::settings::EasyModeLogicalPoint;
using palvo::settings::EasyModePhysicalPoint;
using palvo::settings::EasyModeSettlement;
using palvo::settings::EasyModeSizeState;
using palvo::windows::MonitorDescription;
using palvo::windows::WindowBounds;

constexpr auto i32_min = std::numeric_limits<std::int32_t>::min();
constexpr auto i32_max = std::numeric_limits<std::int32_t>::max();
constexpr auto Expanded = EasyModeSizeState::Expanded;
constexpr auto Collapsed = EasyModeSizeState::Collapsed;
constexpr std::optional<EasyModeEdge> none;
constexpr auto left = EasyModeEdge::Left;
constexpr auto top = EasyModeEdge::Top;
constexpr auto right = EasyModeEdge::Right;
constexpr auto bottom = EasyModeEdge::Bottom;

MonitorDescription monitor(
    std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, double scale)
{
    return {
        .key = "m", .name = std::nullopt, .x = x, .y = y, .width = width, .height = height, .scale = scale
    };
}

// At scale 1 the expanded window can go as far as (1560, 400), a 72 x 8 top or bottom tab as far
// as (1848, 1032) and an 8 x 72 side tab as far as (1912, 968).
MonitorDescription const desk = monitor(0, 0, 1920, 1040, 1.0);

// The key defaults to the one the monitor helper gives; a case passes another to see it replaced.
EasyModeSettlement settlement(std::int32_t x, std::int32_t y, std::optional<EasyModeEdge> edge,
    EasyModeSizeState state = Expanded, std::string key = "m")
{
    return {
        .clipped_edge = edge, .logical_position = { x, y }, .monitor_key = std::move(key), .size_state = state
    };
}

struct SnapCase : palvo::testing::NamedCase<SnapCase> {
    MonitorDescription monitor;
    // Physical, unlike the logical position in expected.
    EasyModePhysicalPoint position;
    EasyModeSettlement expected;
};

class Snap : public testing::TestWithParam<SnapCase> { };

TEST_P(Snap, PutsTheWindowAgainstTheNearestEdgeWithin32)
{
    EXPECT_EQ(palvo::windows::nearest_settlement_edge(GetParam().monitor, GetParam().position),
        GetParam().expected);
}

// Distances are taken from the raw position before it is pinned, and a position past the limit
// weighs zero. On a monitor 300 wide the limit is 0, so x 100 is 100 from the left but past the
// right, and right wins. Ties go to left, top, right, bottom in that order. With the area at -1920
// and scale 1.5, x -1620 and y 15 become 200 and 10, which snaps to the top.
INSTANTIATE_TEST_SUITE_P(Geometry, Snap,
    testing::Values(SnapCase { "NearLeft", desk, { 10, 100 }, settlement(0, 100, left) },
        SnapCase { "NearTop", desk, { 20, 10 }, settlement(20, 0, top) },
        SnapCase { "LeftWinsATieWithTop", desk, { 16, 16 }, settlement(0, 16, left) },
        SnapCase { "ExactlyThirtyTwoCounts", desk, { 32, 200 }, settlement(0, 200, left) },
        SnapCase { "PastTheBottomWeighsZero", desk, { 32, 500 }, settlement(32, 400, bottom) },
        SnapCase { "NothingWithin32", desk, { 33, 200 }, settlement(33, 200, none) },
        SnapCase { "AboveAndLeftOfTheCorner", desk, { -50, -20 }, settlement(0, 0, left) },
        SnapCase { "PastTheRight", desk, { 1580, 100 }, settlement(1560, 100, right) },
        SnapCase { "NarrowMonitorAlwaysSnaps", monitor(0, 0, 300, 1040, 1.0), { 100, 200 },
            settlement(0, 200, right) },
        SnapCase { "WorkAreaOffsetAndScale", monitor(-1920, 0, 2560, 1400, 1.5), { -1920 + 300, 15 },
            settlement(200, 0, top) },
        SnapCase { "UnusableScaleIsOne", monitor(0, 0, 1920, 1040, std::nan("")), { 10, 100 },
            settlement(0, 100, left) },
        SnapCase { "CursorAtTheI32MaxDocksRight", monitor(-1920, 0, 1920, 1080, 1.0), { i32_max, 100 },
            settlement(1560, 100, right) },
        SnapCase { "CursorAtTheI32MinDocksLeft", monitor(-1920, 0, 1920, 1080, 1.0), { i32_min, 100 },
            settlement(0, 100, left) },
        SnapCase { "BothLimitsOnAHugeArea", monitor(i32_min, i32_min, i32_max, i32_max, 1.0),
            { i32_max, i32_max }, settlement(i32_max - 360, i32_max - 640, right) }),
    palvo::testing::case_name);

struct RuleCase : palvo::testing::NamedCase<RuleCase> {
    MonitorDescription monitor;
    EasyModeSettlement given;
    std::optional<EasyModeSettlement> collapsed; // the collapse rule's result
    // Not looked at when collapsed is none, as the restore step is then skipped.
    EasyModeSettlement restored; // the restore rule on that result
};

class CollapseAndRestore : public testing::TestWithParam<RuleCase> { };

TEST_P(CollapseAndRestore, MakeTheTabAndGiveTheWindowBack)
{
    // The actual result is fed to the restore rule below, so the pair is tested as a round trip.
    auto collapsed = palvo::windows::collapse_settlement(GetParam().monitor, GetParam().given);
    EXPECT_EQ(collapsed, GetParam().collapsed);
    if (collapsed) {
        EXPECT_EQ(palvo::windows::restore_settlement(GetParam().monitor, *collapsed), GetParam().restored);
    }
}

// Top and bottom tabs are centred on the window, 100 + (360 - 72) / 2 = 244, and restoring takes
// the 144 off again; side tabs keep the window's y. Clamping makes the round trip inexact: a left
// window at y 1000 gives a tab at 1040 - 72 = 968, which restores to 400. From x 1800 the tab
// would sit at 1944 and is held at 1848; 1848 - 144 = 1704 is then clamped to 1560.
INSTANTIATE_TEST_SUITE_P(Geometry, CollapseAndRestore,
    testing::Values(RuleCase { "Top", desk, settlement(100, 0, top), settlement(244, 0, top, Collapsed),
                        settlement(100, 0, top) },
        RuleCase { "Right", desk, settlement(1560, 200, right), settlement(1912, 200, right, Collapsed),
            settlement(1560, 200, right) },
        RuleCase { "Left", desk, settlement(0, 1000, left), settlement(0, 968, left, Collapsed),
            settlement(0, 400, left) },
        RuleCase { "Bottom", desk, settlement(40, 400, bottom), settlement(184, 1032, bottom, Collapsed),
            settlement(40, 400, bottom) },
        RuleCase { "TopPastTheRightIsClamped", desk, settlement(1800, 0, top),
            settlement(1848, 0, top, Collapsed), settlement(1560, 0, top) },
        RuleCase { "NoEdgeHasNoTab", desk, settlement(5, 5, none), std::nullopt, settlement(5, 5, none) },
        RuleCase { "AtTheI32MinIsClamped", desk, settlement(i32_min, i32_min, top),
            settlement(0, 0, top, Collapsed), settlement(0, 0, top) },
        RuleCase { "AtTheI32MaxIsClamped", desk, settlement(i32_max, i32_max, bottom),
            settlement(1848, 1032, bottom, Collapsed), settlement(1560, 400, bottom) }),
    palvo::testing::case_name);

struct ClampCase : palvo::testing::NamedCase<ClampCase> {
    MonitorDescription monitor;
    EasyModeSettlement given;
    EasyModeSettlement expected;
};

class Clamp : public testing::TestWithParam<ClampCase> { };

TEST_P(Clamp, FitsTheSettlementIntoTheWorkAreaUnderTheMonitorsKey)
{
    EXPECT_EQ(palvo::windows::clamp_settlement(GetParam().monitor, GetParam().given), GetParam().expected);
}

// A docked side overrides the given coordinate: x 3 on the right edge becomes 1560 while y 7
// stays. A collapsed settlement without an edge is fitted as a 72 x 8 tab and keeps having no
// edge. On a 200 x 300 area the limit would be negative, so it is held at 0.
INSTANTIATE_TEST_SUITE_P(Geometry, Clamp,
    testing::Values(ClampCase { "InsideStays", desk, settlement(10, 20, none, Expanded, "old"),
                        settlement(10, 20, none) },
        ClampCase {
            "PastTheCornerComesBack", desk, settlement(5000, 5000, none), settlement(1560, 400, none) },
        ClampCase { "RightEdgeIsFlush", desk, settlement(3, 7, right), settlement(1560, 7, right) },
        ClampCase { "CollapsedBottomTab", desk, settlement(100, 0, bottom, Collapsed),
            settlement(100, 1032, bottom, Collapsed) },
        ClampCase { "CollapsedWithoutEdgeTakesTheWideTab", desk, settlement(5000, 5000, none, Collapsed),
            settlement(1848, 1032, none, Collapsed) },
        ClampCase { "SmallMonitorPinsToZero", monitor(0, 0, 200, 300, 1.0), settlement(50, 50, none),
            settlement(0, 0, none) },
        ClampCase {
            "NegativeAtTheI32Min", desk, settlement(i32_min, i32_min, none), settlement(0, 0, none) }),
    palvo::testing::case_name);

struct BoundsCase : palvo::testing::NamedCase<BoundsCase> {
    MonitorDescription monitor;
    EasyModeSettlement given;
    WindowBounds expected;
};

class Bounds : public testing::TestWithParam<BoundsCase> { };

TEST_P(Bounds, ScaleTheSettlementIntoPhysicalPixels)
{
    EXPECT_EQ(palvo::windows::window_bounds(GetParam().monitor, GetParam().given), GetParam().expected);
}

// Sizes round to the nearest pixel: at 0.3 a tab's 72 becomes 21.6, so 22, and its 8 becomes 2.4,
// so 2. At 0.05 the 8 gives 0.4 and would vanish, so it is raised to 1. Positions stop at the
// 32-bit limits instead of wrapping, and a size stops at i32_max although its type is unsigned.
INSTANTIATE_TEST_SUITE_P(Geometry, Bounds,
    testing::Values(BoundsCase { "ExpandedAt125", monitor(0, 0, 1920, 1040, 1.25), settlement(0, 0, none),
                        { 0, 0, 450, 800 } },
        BoundsCase { "LeftTabAt125", monitor(0, 0, 1920, 1040, 1.25), settlement(0, 0, left, Collapsed),
            { 0, 0, 10, 90 } },
        BoundsCase { "TopTabAt125", monitor(0, 0, 1920, 1040, 1.25), settlement(0, 0, top, Collapsed),
            { 0, 0, 90, 10 } },
        BoundsCase { "LeftTabAt175", monitor(0, 0, 1920, 1040, 1.75), settlement(0, 0, left, Collapsed),
            { 0, 0, 14, 126 } },
        BoundsCase { "OneLogicalPixelAt15RoundsUp", monitor(0, 0, 1920, 1040, 1.5), settlement(1, 0, none),
            { 2, 0, 540, 960 } },
        BoundsCase {
            "TabAt03", monitor(0, 0, 1920, 1040, 0.3), settlement(0, 0, top, Collapsed), { 0, 0, 22, 2 } },
        BoundsCase { "TabAt005IsRaisedToOne", monitor(0, 0, 1920, 1040, 0.05),
            settlement(0, 0, left, Collapsed), { 0, 0, 1, 4 } },
        BoundsCase { "WorkAreaOffset", monitor(-1920, 40, 1920, 1040, 1.0), settlement(10, 20, none),
            { -1910, 60, 360, 640 } },
        BoundsCase { "NegativeScaleIsOne", monitor(0, 0, 1920, 1040, -2.0), settlement(1, 1, none),
            { 1, 1, 360, 640 } },
        BoundsCase { "SaturatesAtTheI32Max", monitor(i32_max - 10, i32_max - 10, 1920, 1040, 1.0),
            settlement(i32_max, i32_max, none), { i32_max, i32_max, 360, 640 } },
        BoundsCase { "SaturatesAtTheI32Min", monitor(i32_min, i32_min, 1920, 1040, 1.0),
            settlement(i32_min, i32_min, none), { i32_min, i32_min, 360, 640 } },
        BoundsCase { "HugeScaleSaturatesTheSize", monitor(0, 0, 1920, 1040, 1e300), settlement(0, 0, none),
            { 0, 0, static_cast<std::uint32_t>(i32_max), static_cast<std::uint32_t>(i32_max) } }),
    palvo::testing::case_name);

TEST(Geometry, AScaleOf15GivesTheLogicalAreaRounded)
{
    // 2560 x 1400 at 1.5 is 1706.67 x 933.33: 1707 x 933, so the far corner is (1347, 293).
    auto snapped = palvo::windows::nearest_settlement_edge(monitor(0, 0, 2560, 1400, 1.5), { 5000, 5000 });
    // Truncating the width to 1706 would give x 1346, so this check tells rounding from
    // truncation.
    EXPECT_EQ(snapped.logical_position, (EasyModeLogicalPoint { 1347, 293 }));
}

} // namespace
