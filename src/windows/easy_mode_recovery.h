#pragma once

#include "base/error.h"

#include <optional>

namespace palvo::shell {
class App;
}

// UI thread only. Putting the easy-mode window right after the displays, a system
// setting or its scale changed: back on a monitor, in its visibility mode, rounded to
// its new size, and the pages told.
namespace palvo::windows {

// Applies the mode again, places the window at its resolved settlement (saving it),
// announces the snapshot (a failed announcement is the result) and, attached and not
// skipped, re-applies the rounded region at the given scale or else the window's own
// (1.0 when unreadable). Sends no settings event.
Expected<void> apply_easy_mode_placement(shell::App&, std::optional<double> scale);

// The task each recovery post runs; a failure is only logged.
void recover_after_monitor_layout_change(shell::App&);

} // namespace palvo::windows
