#pragma once

#include "base/error.h"
#include "settings/easy_mode_settlement.h"
#include "shell/geometry.h"
#include "windows/monitor_description.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace palvo::shell {
class Desktop;
class Window;
} // namespace palvo::shell

// UI thread only. The shell's monitors as the easy-mode controller sees them, each
// with its key, and the current monitor a remembered settlement belongs to.
namespace palvo::windows {

// The monitors of the window's display, the primary one first when it can be found;
// a shell error is the result. An empty list is no error.
Expected<std::vector<MonitorDescription>> list_monitors(shell::Window&, shell::Desktop&);

MonitorDescription describe_monitor(shell::Desktop&, shell::Monitor const&, bool is_primary);

// The first usable display-device id of the named monitor, an active one preferred.
std::optional<std::string> monitor_hardware_id(shell::Desktop&, std::string_view device_name);

struct LocatedSettlement {
    MonitorDescription monitor;
    settings::EasyModeSettlement settlement; // keyed to the monitor, clamped to it
};

// The first monitor the settlement belongs to, with the settlement moved onto it.
std::optional<LocatedSettlement> find_matching_monitor(
    std::vector<MonitorDescription> const&, settings::EasyModeSettlement const&);

// The first monitor whose work area holds the point.
std::optional<MonitorDescription> monitor_holding(
    std::vector<MonitorDescription> const&, settings::EasyModePhysicalPoint);

} // namespace palvo::windows
