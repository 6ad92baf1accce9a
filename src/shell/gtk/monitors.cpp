// Monitors as GDK sees them, turned into the shell's physical-pixel records.
#include "shell/gtk/monitors.h"

#include "base/saturate.h"
#include "shell/gtk/glib_ptr.h"

#include <fmt/format.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <optional>

namespace palvo::shell::gtk {

std::int32_t logical_to_physical(std::int64_t logical, int scale)
{
    return saturate_i32(logical * scale);
}

PhysicalPosition physical_position(int x, int y, int scale)
{
    return { logical_to_physical(x, scale), logical_to_physical(y, scale) };
}

PhysicalSize physical_size(int width, int height, int scale)
{
    return { static_cast<std::uint32_t>(logical_to_physical(std::max(width, 0), scale)),
        static_cast<std::uint32_t>(logical_to_physical(std::max(height, 0), scale)) };
}

PhysicalRect physical_rect(GdkRectangle const& rect, int scale)
{
    return { physical_position(rect.x, rect.y, scale), physical_size(rect.width, rect.height, scale) };
}

std::int32_t physical_to_logical(std::int64_t physical, int scale)
{
    return round_to_i32(static_cast<double>(physical) / scale);
}

namespace {

// The manager's work area for the workspace the user is on (the root's _NET_WORKAREA), in
// physical pixels; none where it announces none.
std::optional<GdkRectangle> announced_work_area(GdkScreen* screen)
{
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return std::nullopt;
    GdkAtom type = GDK_NONE;
    int format = 0;
    int length = 0;
    guchar* raw = nullptr;
    bool read
        = gdk_property_get(gdk_screen_get_root_window(screen), gdk_atom_intern_static_string("_NET_WORKAREA"),
            gdk_atom_intern_static_string("CARDINAL"), 0, 64 * 1024, FALSE, &type, &format, &length, &raw);
    GCharPtr owned { reinterpret_cast<gchar*>(raw) };
    // Format 32 comes as longs, four a workspace.
    auto count = static_cast<std::size_t>(std::max(length, 0)) / sizeof(long);
    auto desktop = static_cast<std::size_t>(gdk_x11_screen_get_current_desktop(screen));
    if (!read || format != 32 || desktop * 4 + 4 > count)
        return std::nullopt;
    auto const* values = reinterpret_cast<long const*>(raw) + desktop * 4;
    return GdkRectangle { static_cast<int>(values[0]), static_cast<int>(values[1]),
        static_cast<int>(values[2]), static_cast<int>(values[3]) };
}

// GDK takes the manager's work area divided by the scale, each of x, y, width and height
// rounded down: at scale 2 a 27 px panel leaves a logical work area 1 px into the panel and
// 2 px short of the screen's bottom. Where GDK's answer is that work area, it is taken as
// the manager announces it, in physical pixels.
PhysicalRect work_area_of(GdkMonitor* monitor, GdkRectangle const& geometry, int scale)
{
    GdkRectangle logical {};
    gdk_monitor_get_workarea(monitor, &logical);
    auto announced = announced_work_area(gdk_display_get_default_screen(gdk_monitor_get_display(monitor)));
    if (!announced)
        return physical_rect(logical, scale);
    GdkRectangle divided { announced->x / scale, announced->y / scale, announced->width / scale,
        announced->height / scale };
    GdkRectangle derived {};
    GdkRectangle bounds { geometry.x * scale, geometry.y * scale, geometry.width * scale,
        geometry.height * scale };
    GdkRectangle exact {};
    if (!gdk_rectangle_intersect(&geometry, &divided, &derived) || !gdk_rectangle_equal(&derived, &logical)
        || !gdk_rectangle_intersect(&bounds, &*announced, &exact))
        return physical_rect(logical, scale);
    return physical_rect(exact, 1);
}

} // namespace

Monitor describe_monitor(GdkMonitor* monitor)
{
    int scale = std::max(gdk_monitor_get_scale_factor(monitor), 1);
    GdkRectangle geometry {};
    gdk_monitor_get_geometry(monitor, &geometry);
    char const* model = gdk_monitor_get_model(monitor);
    return Monitor {
        .name = model && *model ? std::optional<std::string>(model) : std::nullopt,
        .bounds = physical_rect(geometry, scale),
        .work_area = work_area_of(monitor, geometry, scale),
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
