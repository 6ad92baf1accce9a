#pragma once

#include "base/error.h"
#include "shell/geometry.h"
#include "shell/window.h"

#include <gdk/gdk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace palvo::shell::gtk {

// A length or coordinate in GDK's logical pixels times the whole scale factor,
// saturated to the i32 range.
std::int32_t logical_to_physical(std::int64_t logical, int scale);
// The point, the size (a negative extent counts as 0) and the rectangle in physical pixels.
PhysicalPosition physical_position(int x, int y, int scale);
PhysicalSize physical_size(int width, int height, int scale);
PhysicalRect physical_rect(GdkRectangle const& rect, int scale);
// A physical length or coordinate in GDK's logical pixels: divided by the whole scale
// factor, rounded half away from zero, saturated to the i32 range.
std::int32_t physical_to_logical(std::int64_t physical, int scale);

// UI thread only. GDK's monitors in physical pixels (logical geometry times the
// monitor's scale factor); the name is the RandR output name GDK reports, if any.
Monitor describe_monitor(GdkMonitor* monitor);
// GDK's list and the monitor it names primary (none when it names none), from one
// pass: the primary is described once, as its entry.
MonitorLayout monitor_layout_of(GdkDisplay* display);

} // namespace palvo::shell::gtk
