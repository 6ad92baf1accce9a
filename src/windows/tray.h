#pragma once

#include "base/error.h"

#include <string_view>

namespace palvo::shell {
class App;
}

// UI thread only. The notification-area icon and what its menu does.
namespace palvo::windows {

inline constexpr std::string_view tray_id = "main";
inline constexpr std::string_view toggle_main_window_entry = "toggle_main_window";
inline constexpr std::string_view my_day_entry = "my_day";
inline constexpr std::string_view quit_entry = "quit";

// Registers the icon "main" (the default icon, tooltip "Palvo") with its four menu
// entries; the shell's failure is the result.
Expected<void> build_tray(shell::App&);

// Runs the chosen entry's action; a failure is only logged, an unknown entry does nothing.
void handle_tray_menu_event(shell::App&, std::string_view entry_id);

} // namespace palvo::windows
