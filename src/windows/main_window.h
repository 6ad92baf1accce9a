#pragma once

#include "base/error.h"

#include <string_view>

namespace palvo::shell {
class App;
class Window;
struct WindowEvent;
} // namespace palvo::shell

// UI thread only. The main window's operations: revealing it, toggling it, hiding it.
namespace palvo::windows {

inline constexpr std::string_view main_window_label = "main";

// Restores the main window's saved state, then shows, unminimises and focuses it.
// Fails with "main window not found" when there is no main window.
Expected<shell::Window*> reveal_main_window(shell::App&);

// Restores the window through the window-state store with all six flags (a failure
// there is only logged), then shows, unminimises and focuses it, in this order; the
// first failing request ends it with the shell's text.
Expected<void> restore_main_window_state(shell::App&, shell::Window& main);

// Reveals the main window, then broadcasts the navigate-to-My-Day event (payload null).
// A failed broadcast is the result, not logged.
Expected<void> navigate_to_my_day(shell::App&);

// Hides the main window when it is visible and not minimised, else reveals it.
Expected<void> toggle_main_window_visibility(shell::App&);

Expected<void> hide_window(shell::Window&);

// The main window's event handler: a close request is prevented and hides the
// window instead, while a tray host shows the tray's menu; with none, the menu's
// Quit is out of reach, so closing quits as Quit does. Every other event is ignored.
void hide_main_window_on_close(shell::App&, shell::Window& main, shell::WindowEvent const&);

} // namespace palvo::windows
