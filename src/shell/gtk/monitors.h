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
// GDK's list and the monitor it names primary (none when it names none), from one
// pass: the primary is described once, as its entry.
MonitorLayout monitor_layout_of(GdkDisplay* display);

} // namespace palvo::shell::gtk
