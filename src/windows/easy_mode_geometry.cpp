// The easy-mode placement rules. Pure functions, any thread. Every scaling and the tab
// centring runs in double and comes back through to_int; differences, sums and clamps
// run in 64-bit and are saturated to i32 where a position is stored or passed on, so a
// point at either end of the i32 range never wraps onto the opposite edge.
#include "windows/easy_mode_geometry.h"

#include "base/saturate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace palvo::windows {

namespace {

constexpr std::int64_t half_expanded_width = 180;

// Indexed by the edge in its declaration order, no edge fifth.
constexpr std::array<LogicalSize, 5> tab_sizes { { { 8, 72 }, { 72, 8 }, { 8, 72 }, { 72, 8 }, { 72, 8 } } };

std::int64_t clamp_to(std::int64_t value, std::int64_t max)
{
    return std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(max, 0));
}

struct LogicalArea {
    std::int64_t width;
    std::int64_t height;
};

LogicalArea logical_area(MonitorDescription const& monitor)
{
    double s = usable_scale(monitor.scale);
    return { round_to_i32(monitor.width / s), round_to_i32(monitor.height / s) };
}

// A window of `size` put against the edge (or left where it is with none), the
// candidate position fitted into the area.
EasyModeLogicalPoint pin(
    LogicalArea area, LogicalSize size, std::int64_t x, std::int64_t y, std::optional<EasyModeEdge> edge)
{
    std::int64_t max_x = std::max<std::int64_t>(area.width - size.width, 0);
    std::int64_t max_y = std::max<std::int64_t>(area.height - size.height, 0);
    std::int64_t px = clamp_to(x, max_x);
    std::int64_t py = clamp_to(y, max_y);
    if (edge == EasyModeEdge::Left)
        px = 0;
    else if (edge == EasyModeEdge::Top)
        py = 0;
    else if (edge == EasyModeEdge::Right)
        px = max_x;
    else if (edge == EasyModeEdge::Bottom)
        py = max_y;
    return { saturate_i32(px), saturate_i32(py) };
}

} // namespace

double usable_scale(double scale)
{
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

LogicalSize tab_size(std::optional<EasyModeEdge> edge)
{
    return tab_sizes[edge ? static_cast<std::size_t>(*edge) : tab_sizes.size() - 1];
}

LogicalSize settlement_size(EasyModeSettlement const& settlement)
{
    if (settlement.size_state == EasyModeSizeState::Expanded)
        return expanded_window_size;
    return tab_size(settlement.clipped_edge);
}

EasyModeSettlement nearest_settlement_edge(MonitorDescription const& monitor, EasyModePhysicalPoint position)
{
    double s = usable_scale(monitor.scale);
    auto area = logical_area(monitor);
    std::int64_t lx = round_to_i32(static_cast<double>(std::int64_t(position.x) - monitor.x) / s);
    std::int64_t ly = round_to_i32(static_cast<double>(std::int64_t(position.y) - monitor.y) / s);
    std::int64_t max_x = area.width - expanded_window_size.width;
    std::int64_t max_y = area.height - expanded_window_size.height;

    // In the order left, top, right, bottom: the first of the smallest weight wins.
    std::array<std::int64_t, 4> distances { lx, ly, max_x - lx, max_y - ly };
    std::optional<EasyModeEdge> edge;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < distances.size(); ++i) {
        if (distances[i] > snap_threshold)
            continue;
        std::int64_t weight = std::max<std::int64_t>(distances[i], 0);
        if (!edge || weight < best) {
            edge = static_cast<EasyModeEdge>(i);
            best = weight;
        }
    }
    return EasyModeSettlement {
        .clipped_edge = edge,
        .logical_position = pin(area, expanded_window_size, lx, ly, edge),
        .monitor_key = monitor.key,
        .size_state = EasyModeSizeState::Expanded,
    };
}

std::optional<EasyModeSettlement> collapse_settlement(
    MonitorDescription const& monitor, EasyModeSettlement const& settlement)
{
    if (!settlement.clipped_edge)
        return std::nullopt;
    auto tab = tab_size(settlement.clipped_edge);
    // The top and bottom tabs centre on the expanded window's horizontal middle.
    std::int64_t cx = round_to_i32(static_cast<double>(settlement.logical_position.x) + half_expanded_width
        - static_cast<double>(tab.width) / 2);
    auto collapsed = settlement;
    collapsed.logical_position
        = pin(logical_area(monitor), tab, cx, settlement.logical_position.y, settlement.clipped_edge);
    collapsed.size_state = EasyModeSizeState::Collapsed;
    return collapsed;
}

EasyModeSettlement restore_settlement(MonitorDescription const& monitor, EasyModeSettlement const& settlement)
{
    // The inverse of the tab centring: tab width / 2 - 180.
    std::int64_t offset = tab_size(settlement.clipped_edge).width / 2 - half_expanded_width;
    auto restored = settlement;
    restored.logical_position = pin(logical_area(monitor), expanded_window_size,
        std::int64_t(settlement.logical_position.x) + offset, settlement.logical_position.y,
        settlement.clipped_edge);
    restored.size_state = EasyModeSizeState::Expanded;
    return restored;
}

EasyModeSettlement clamp_settlement(MonitorDescription const& monitor, EasyModeSettlement settlement)
{
    settlement.logical_position = pin(logical_area(monitor), settlement_size(settlement),
        settlement.logical_position.x, settlement.logical_position.y, settlement.clipped_edge);
    settlement.monitor_key = monitor.key;
    return settlement;
}

WindowBounds window_bounds(MonitorDescription const& monitor, EasyModeSettlement const& settlement)
{
    double s = usable_scale(monitor.scale);
    auto size = settlement_size(settlement);
    auto side = [&](std::int32_t logical) {
        return static_cast<std::uint32_t>(std::max(round_to_i32(logical * s), 1));
    };
    return WindowBounds {
        .x = saturate_i32(std::int64_t(monitor.x) + round_to_i32(settlement.logical_position.x * s)),
        .y = saturate_i32(std::int64_t(monitor.y) + round_to_i32(settlement.logical_position.y * s)),
        .width = side(size.width),
        .height = side(size.height),
    };
}

bool holds(MonitorDescription const& monitor, EasyModePhysicalPoint point)
{
    return monitor.x <= point.x && point.x < std::int64_t(monitor.x) + monitor.width && monitor.y <= point.y
        && point.y < std::int64_t(monitor.y) + monitor.height;
}

} // namespace palvo::windows
