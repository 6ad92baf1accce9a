#pragma once

#include "base/error.h"

namespace palvo::shell {
class App;
}

namespace palvo::windows {

// UI thread only. The windows step of the set-up: the tray, the main window's close
// handler, the easy-mode window shown, then the display-change hook on the main window.
// The first failure ends it ("main window not found during setup" when the main window
// is missing, "failed to register monitor layout change handler").
Expected<void> setup_windows(shell::App&);

} // namespace palvo::windows
