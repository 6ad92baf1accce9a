// Monitors as GDK sees them, turned into the shell's physical-pixel records.
#include "shell/gtk/monitors.h"

#include "base/saturate.h"

#include <fmt/format.h>

namespace palvo::shell::gtk {

std::int32_t logical_to_physical(std::int64_t logical, int scale)
{
    return saturate_i32(logical * scale);
}

PhysicalRect physical_rect(GdkRectangle const& rect, int scale)
{
    return PhysicalRect {
        .position = { logical_to_physical(rect.x, scale), logical_to_physical(rect.y, scale) },
        .size = { static_cast<std::uint32_t>(logical_to_physical(std::max(rect.width, 0), scale)),
            static_cast<std::uint32_t>(logical_to_physical(std::max(rect.height, 0), scale)) },
    };
}

Monitor describe_monitor(GdkMonitor* monitor)
{
    int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
    GdkRectangle geometry {};
    GdkRectangle work_area {};
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work_area);
    char const* model = gdk_monitor_get_model(monitor);
    return Monitor {
        .name = model && *model ? std::optional<std::string>(model) : std::nullopt,
        .bounds = physical_rect(geometry, scale),
        .work_area = physical_rect(work_area, scale),
        .scale_factor = static_cast<double>(scale),
    };
}

MonitorLayout monitor_layout_of(GdkDisplay* display)
{
    MonitorLayout layout;
    auto* primary = gdk_display_get_primary_monitor(display);
    int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        auto* monitor = gdk_display_get_monitor(display, i);
        if (!monitor)
            continue;
        layout.monitors.push_back(describe_monitor(monitor));
        if (monitor == primary && !layout.primary)
            layout.primary = layout.monitors.back();
    }
    if (primary && !layout.primary) // named primary, though not in the list
        layout.primary = describe_monitor(primary);
    return layout;
}

} // namespace palvo::shell::gtk
