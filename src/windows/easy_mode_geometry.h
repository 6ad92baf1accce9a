#pragma once

#include "settings/easy_mode_settlement.h"
#include "windows/monitor_description.h"

#include <cstdint>
#include <optional>

// The placement rules of the easy-mode window on one monitor: pure functions of a
// monitor and a settlement or a point. Settlements are logical pixels from the work
// area's top-left corner; work areas, points and bounds are physical pixels.
namespace palvo::windows {

using settings::EasyModeEdge;
using settings::EasyModeLogicalPoint;
using settings::EasyModePhysicalPoint;
using settings::EasyModeSettlement;
using settings::EasyModeSizeState;

struct LogicalSize {
    std::int32_t width { 0 };
    std::int32_t height { 0 };
    bool operator==(LogicalSize const&) const = default;
};

inline constexpr LogicalSize expanded_window_size { 360, 640 };
inline constexpr std::int64_t snap_threshold = 32;

// The physical rectangle the window is given: position and size.
struct WindowBounds {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    std::uint32_t width { 1 };
    std::uint32_t height { 1 };
    bool operator==(WindowBounds const&) const = default;
};

// The scale when positive and finite, else 1.0.
double usable_scale(double);

// The tab of an edge (72 by 8 with no edge), and a settlement's window size.
LogicalSize tab_size(std::optional<EasyModeEdge>);
LogicalSize settlement_size(EasyModeSettlement const&);

// Snap: the expanded settlement for a window whose physical top-left corner is at the
// point, flush against the nearest edge within 32 logical pixels, if any.
EasyModeSettlement nearest_settlement_edge(MonitorDescription const&, EasyModePhysicalPoint window_position);
// The tab of an expanded settlement; none when it has no edge.
std::optional<EasyModeSettlement> collapse_settlement(MonitorDescription const&, EasyModeSettlement const&);
// The expanded window of a collapsed settlement with an edge.
EasyModeSettlement restore_settlement(MonitorDescription const&, EasyModeSettlement const&);
// The settlement keyed to the monitor and fitted into its work area.
EasyModeSettlement clamp_settlement(MonitorDescription const&, EasyModeSettlement);
// The physical rectangle of a settlement on the monitor, each side at least 1.
WindowBounds window_bounds(MonitorDescription const&, EasyModeSettlement const&);

// Whether the monitor's work area holds the point: x <= px < x + width, likewise y.
bool holds(MonitorDescription const&, EasyModePhysicalPoint);

} // namespace palvo::windows
