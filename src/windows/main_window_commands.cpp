// The main-window commands: thin bodies over the main window's operations.
#include "windows/main_window_commands.h"

#include "base/try.h"
#include "windows/main_window.h"

namespace palvo::windows {

Expected<void> show_main_window(shell::App& app)
{
    TRY(reveal_main_window(app));
    return {};
}

Expected<void> show_my_day_window(shell::App& app)
{
    return navigate_to_my_day(app);
}

} // namespace palvo::windows
