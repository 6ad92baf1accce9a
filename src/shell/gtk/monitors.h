#pragma once

#include "base/error.h"
#include "shell/geometry.h"

#include <gdk/gdk.h>

#include <vector>

namespace palvo::shell::gtk {

// UI thread only. GDK's monitors in physical pixels (logical geometry times the
// monitor's scale factor); the device name is the RandR output name GDK reports.
Monitor describe_monitor(GdkMonitor* monitor, int index);
std::vector<Monitor> list_monitors(GdkDisplay* display);
// The primary monitor, else the first one (Xvfb and some setups name none).
Expected<Monitor> primary_monitor_of(GdkDisplay* display);

} // namespace palvo::shell::gtk
