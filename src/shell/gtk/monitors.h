#pragma once

#include "base/error.h"
#include "shell/geometry.h"
#include "shell/window.h"

#include <gdk/gdk.h>

#include <optional>
#include <vector>

namespace palvo::shell::gtk {

// UI thread only. GDK's monitors in physical pixels (logical geometry times the
// monitor's scale factor); the name is the RandR output name GDK reports, if any.
Monitor describe_monitor(GdkMonitor* monitor);
std::vector<Monitor> list_monitors(GdkDisplay* display);
// The monitor GDK names primary; none when it names none.
std::optional<Monitor> primary_monitor_of(GdkDisplay* display);
// Both from one pass over GDK's list: the primary is described once, as its entry.
MonitorLayout monitor_layout_of(GdkDisplay* display);

} // namespace palvo::shell::gtk
