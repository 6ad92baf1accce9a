#pragma once

#include "base/error.h"

namespace palvo::shell {
class App;
}

namespace palvo::windows {

// UI thread only. The windows step of the set-up: the tray, the main window's background
// for the stored theme and its close handler, then the easy-mode window shown. The first failure ends it
// ("main window not found during setup" when the main window is missing).
Expected<void> setup_windows(shell::App&);

} // namespace palvo::windows
