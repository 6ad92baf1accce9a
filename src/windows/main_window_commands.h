#pragma once

#include "base/error.h"

namespace palvo::shell {
class App;
}

// UI thread only. The bodies of the two main-window commands the pages call.
namespace palvo::windows {

// show_main_window: reveals the main window; answers null or the first failure's text.
Expected<void> show_main_window(shell::App&);

// show_my_day_window: reveals the main window and asks its page to open My Day.
Expected<void> show_my_day_window(shell::App&);

} // namespace palvo::windows
