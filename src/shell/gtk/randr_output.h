#pragma once

#include "shell/desktop.h"

#include <optional>
#include <string>

namespace palvo::shell::gtk {

// UI thread only. The display device of the RandR output of this name on GDK's
// display: its EDID id (none without a valid EDID) and whether it is connected and
// driven by a CRTC. None when no output has the name or the display is not X11.
// Read with XRRGetScreenResourcesCurrent, which never probes the hardware.
std::optional<DisplayDevice> read_output_device(std::string const& name);

} // namespace palvo::shell::gtk
